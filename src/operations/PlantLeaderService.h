#pragma once
// Planted leaders: a super-corrupted leader leaves his corrupted country to wait, hidden,
// in another country for its next change of leader. He then wins power (the country is
// corrupted from then on) or loses, and is imprisoned there or goes back to lead a
// corrupted country. The plant is kept in the target's record (`plantedLeader`,
// `plantedMonths` and the status PLANTED_LEADER) and so is saved with it.
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "core/records/WorldLeaderData.h"

namespace graft {

class Country;
class WorldLeader;

class PlantLeaderService {
 public:
  // Registered leaders in office, corrupted, of at least the super-corrupted rank;
  // registry order. A leader already leaving office is no candidate: planting him would
  // start a second succession in his country.
  static std::vector<WorldLeader*> GetPlantCandidates();
  // The leader waits in `target`; his home country gets a corrupted successor.
  static void PlantExistingLeader(WorldLeader* leader, Country* target);
  static void AddPlantedLeader(WorldLeader* leader, Country* target);
  static void RemovePlantedLeader(Country* country);
  // Whole percent, 0..95.
  static int GetElectionChance(int plantedMonths, int plantedLeaderRank);
  // Lets the country's planted leader stand; whether it took power. A plant that could not
  // be installed keeps waiting, counts nothing and answers false, so the caller makes its
  // ordinary successor.
  static engine::Task<bool> ProcessIfPlantedLeader(Country* country, bool triggerStateChangeOnSuccess);
  // Installs the planted leader; whether he now leads the country.
  static engine::Task<bool> UsePlantedLeader(Country* country);
  static std::string GetPlantedLeaderQuote(const WorldLeader* leader, const std::string& countryName);
  static engine::Task<void> HandleFailedPlant(Country* country);
  static engine::Task<void> ImprisonFailedPlantLeader(Country* country);
  static engine::Task<void> ReturnFailedPlantLeader(Country* country);
  static Country* FindReturnCountryForPlantedLeader(const WorldLeaderData* record);
  static bool CanReturnToCountry(Country* country, const WorldLeaderData* record);
};

}  // namespace graft
