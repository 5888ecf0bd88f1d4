#include "world/ElectionService.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "world/CountryConfig.h"

namespace graft {

int ElectionService::GetRandomizedMonthsBetweenElection() {
  const int n = CountryConfig::MonthsUntilDemocraticCountryChangeLeader();
  return engine::Random::Range(std::max(1, n - 10), n + 1);
}

bool ElectionService::IsElectionDue(Country*) { return false; }
bool ElectionService::ShouldElectNewLeader(Country*) { return false; }
void ElectionService::ElectAndNotify(Country*) {}

}  // namespace graft
