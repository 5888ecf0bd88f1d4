#pragma once
// The world registry. (Stand-in until the world lands: no countries yet.)
#include <string>
#include <vector>

#include <map>
#include <memory>

#include "engine/async/Task.h"
#include "leaders/WorldLeaderData.h"
#include "world/CountryData.h"

namespace graft {

class Country;

class WorldService {
 public:
  static Country* GetCountry(const std::string& formatName);
  static const std::vector<Country*>& GetCountries();
  static void IncreaseWorldAggression(Country* country, int amount);
  static int GetCorruptedCountriesPercent(bool cached = false);
  static std::vector<std::shared_ptr<CountryData>> GetCountryDataList();
  static std::map<std::string, std::shared_ptr<WorldLeaderData>> GetWorldLeaderDataList();
  // The world reset before every start or load.
  static void ResetWorld();
  static engine::Task<void> BuildCountryModelsAsync();
  static engine::Task<void> GenerateCountriesByBaseDefinition();
};

}  // namespace graft
