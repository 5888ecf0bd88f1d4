#include "world/WorldService.h"

namespace graft {

Country* WorldService::GetCountry(const std::string&) { return nullptr; }
const std::vector<Country*>& WorldService::GetCountries() {
  static const std::vector<Country*> none;
  return none;
}
void WorldService::IncreaseWorldAggression(Country*, int) {}
int WorldService::FailedBribeAggression() { return 1; }
engine::Task<void> WorldService::BuildCountryModelsAsync() { co_return; }
engine::Task<void> WorldService::GenerateCountriesByBaseDefinition() { co_return; }

}  // namespace graft
