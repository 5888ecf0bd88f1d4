#include "world/PopulationService.h"

#include "engine/core/Random.h"
#include "world/CountrySpecification.h"

namespace graft {

int PopulationService::GetStartPopulation(const CountrySpecification& specification) {
  const int a = specification.startPopulationMillions * 1000;
  return engine::Random::Range(a - a / 10, a + a / 10);
}

int PopulationService::GetPopulationChange(Country*) { return 0; }
bool PopulationService::IsLostPopulation(Country*) { return false; }
void PopulationService::ConvertToLostBecauseOfLackOfPopulation(Country*) {}

}  // namespace graft
