#pragma once
// The world registry. (Stand-in until the world lands: no countries yet.)
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace graft {

class Country;

class WorldService {
 public:
  static Country* GetCountry(const std::string& formatName);
  static const std::vector<Country*>& GetCountries();
  static void IncreaseWorldAggression(Country* country, int amount);
  // WorldLeaderConfig.AggressionIncreaseFailedBribe.
  static int FailedBribeAggression();
  static engine::Task<void> BuildCountryModelsAsync();
  static engine::Task<void> GenerateCountriesByBaseDefinition();
};

}  // namespace graft
