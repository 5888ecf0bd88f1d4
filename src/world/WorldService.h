#pragma once
// The world registry and its queries, world aggression, the world-wide commands, and the
// world's life: the build of the country objects from the map, the new game, the resume of
// a saved game and the reset before every game.
//
// Registry order is the sibling order of the country objects under "World/Countries" at
// the last rebuild (name order after the build), except that a new game shuffles it (from
// the name order) and a resumed game takes the order of its saved records; either stays
// until the next rebuild. Queries returning several countries return them in registry
// order unless they say otherwise.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/records/SharedTypes.h"
#include "engine/async/Task.h"
#include "engine/core/Random.h"
#include "core/records/WorldLeaderData.h"
#include "core/records/CountryData.h"
#include "core/records/CountrySpecification.h"

namespace engine {
class GameObject;
}

namespace graft {

class Country;
class World;
struct GameState;

class WorldService {
 public:
  // ---- registry and lookup
  // "World/Countries", cached; null when missing.
  static engine::GameObject* CountriesRoot();
  static void RebuildCountryCache();
  // The registered countries, in registry order.
  static std::vector<Country*> GetCountries();
  static int GetNumberOfCountries();
  // Null for an empty name and for a name no country has.
  static Country* GetCountry(const std::string& formatName);
  static CountryData* GetCountryData(const std::string& formatName);
  // The World component of "World"; looked up again while it is missing.
  static World* GetWorld();
  static engine::Task<std::shared_ptr<const CountrySpecification>> GetCountrySpecification(std::string formatName);
  static engine::GameObject* GetOneWorldLeader();

  // ---- size order (largest map area first; equal sizes keep registry order)
  static std::vector<std::string> CalculateCountryFormatNamesSortedBySize();
  // 1.0 for the largest country down to 0.4 for the smallest; 1 when unknown.
  static float GetScaleFactorComparedToOtherCountries(const std::string& countryName);
  static Country* GetBiggestCountry();
  static std::set<std::string> GetSmallestCountryFormatNames(int count);

  // ---- queries by state (a country's state is Country::GetMyState)
  static std::vector<Country*> GetCountries(PoliticalState state);
  static std::vector<CountryData*> GetCountriesData(PoliticalState politicalState, bool aliveOnly);
  static int GetCorruptedCountriesCount();
  static float GetCorruptedCountriesPercentage();
  // Whole percent. A cached read gives the last recount, except that a stored 0 is always
  // recounted.
  static int GetCorruptedCountriesPercent(bool cached = false);
  static bool AllWorldLeadersAreCorrupt();
  static std::vector<Country*> GetCountriesSortedByPower();
  // The objects under "World/Countries" (not the registry) whose country is DEMOCRATIC.
  static std::vector<engine::GameObject*> GetDemocraticCountries();
  static std::vector<Country*> GetShuffledCountries();
  // "" when no country is registered.
  static std::string GetRandomCountryFormatName();

  // ---- records gathered for a save
  static std::vector<std::shared_ptr<CountryData>> GetCountryDataList();
  static std::map<std::string, std::shared_ptr<WorldLeaderData>> GetWorldLeaderDataList();
  static std::shared_ptr<WorldLeaderData> GetWorldLeaderData(const std::string& formatName);

  // ---- world aggression (0..100, kept in the World's record; 0 without a World)
  static int GetWorldAggression();
  static float GetWorldAggressionPriceMultiplier();
  static int GetCombinedAggression(const CountryData* countryData);
  static float GetCombinedAggressionPriceMultiplier(const CountryData* countryData);
  // The increase scaled up by the country's development and its leader's suspicion.
  static int GetCountryScaledAggressionIncrease(Country* country, int baseIncrease);
  static void IncreaseWorldAggression(int increase);
  static void IncreaseWorldAggression(Country* country, int baseIncrease);

  // ---- world-wide commands
  static void RewardDisciplin(int disciplineReward);
  static void DelayAllianceCreation(int delay);
  // Fisher-Yates from the last index down, one draw of the global generator per step.
  template <class T>
  static void ShuffleInPlace(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
      const int j = engine::Random::Range(0, i + 1);
      using std::swap;
      swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
  }

  // ---- build, new game, resume and reset
  // Once per process: turns the map objects under "World/Countries" into country objects.
  // Places the built-in map first when the folder is empty. Throws when "World/Countries"
  // is missing.
  static engine::Task<void> BuildCountryModelsAsync();
  static engine::Task<void> GenerateCountriesByBaseDefinition();
  static engine::Task<void> CreateWorldLeadersForNewGame();
  static PoliticalState DecideInitialPoliticalState(Country* country, int& lostCountriesCreated, int maxLostCountries);
  static bool IsDemocraticRandomly(const CountryData& countryData);
  static engine::Task<void> ResumeCountriesAndWorldLeaders(GameState& gameState);
  static engine::Task<void> ResetWorld();
  static engine::Task<void> ResetCountries();
  static engine::Task<void> ResetOcean();
};

}  // namespace graft
