#include "world/WorldService.h"

namespace graft {

Country* WorldService::GetCountry(const std::string&) { return nullptr; }
const std::vector<Country*>& WorldService::GetCountries() {
  static const std::vector<Country*> none;
  return none;
}
void WorldService::IncreaseWorldAggression(Country*, int) {}
int WorldService::GetCorruptedCountriesPercent(bool) { return 0; }
std::vector<std::shared_ptr<CountryData>> WorldService::GetCountryDataList() { return {}; }
std::map<std::string, std::shared_ptr<WorldLeaderData>> WorldService::GetWorldLeaderDataList() { return {}; }
void WorldService::ResetWorld() {}
engine::Task<void> WorldService::BuildCountryModelsAsync() { co_return; }
engine::Task<void> WorldService::GenerateCountriesByBaseDefinition() { co_return; }

}  // namespace graft
