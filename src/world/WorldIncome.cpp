/*
 * Adds up the monthly payments of all countries under a corrupt leader, raising those on
 * continents the player holds by the continent's bonus. Without a player the plain payments are
 * summed.
 */
#include "world/WorldIncome.h"

#include <map>

#include "core/Player.h"
#include "world/ContinentService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {

long long WorldIncome::MonthlyIncome() {
  auto* player = PlayerService::GetPlayer();
  std::map<ContinentNames, float> bonuses;  // one lookup per continent and computation
  long long sum = 0;
  for (Country* country : WorldService::GetCountries()) {
    if (!country->data || !country->HasCorruptLeader()) continue;
    long long p = country->GetPayment();
    const ContinentNames continent = country->data->continent;
    if (player && player->HasContinent(continent)) {
      auto it = bonuses.find(continent);
      if (it == bonuses.end()) it = bonuses.emplace(continent, ContinentService::GetContinent(continent)->bonus).first;
      // Single precision, truncated toward zero: 999 at 1.4 pays 1398.
      p = static_cast<long long>(it->second * static_cast<float>(p));
    }
    // Each payment is truncated before it is added: two of 999 at 1.4 give 2796, not 2797.
    sum += p;
  }
  return sum;
}

}  // namespace graft
