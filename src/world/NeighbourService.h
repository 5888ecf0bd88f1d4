#pragma once
// Countries that share a border, and the two rules that travel along borders.
//
// Democratic influence: each month every democratic neighbour pushes on a corrupted
// country with its offensive (1, 3 in the alliance, 4 as a super democracy, 5 as both);
// the country resists with its protection (1 for the HQ pipes, 2 for a propaganda tower,
// 5 for a super-corrupted leader); the surplus adds up, and once it reaches
// DemocraticInfluenceBeforeDoubt the country may turn democratic each month.
//
// Suspicion: after the player's operations, suspicion of the culprit spreads outward over
// a number of border steps to the leaders around a country, each step shown a little
// later than the one before.
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace graft {

class Country;
class WorldLeader;

class NeighbourService {
 public:
  static constexpr int ConnectedWithHQProtection = 1;
  static constexpr int PropagandaTowerProtection = 2;
  static constexpr int SuperCorruptedLeaderProtection = 5;
  static constexpr float SuspicionWaveDelayPerLayer = 0.5f;  // seconds

  // The registered countries the record's `neighbours` names, in list order; cached for
  // the process once the country has a record (neighbour lists never change).
  static std::vector<Country*> GetNeighbourCountries(const std::string& formatName);
  static bool HasDemocraticNeighbours(const std::string& formatName);
  static bool HasAllianceNeighbour(const std::string& formatName);
  // "A", "A and B", "A<sep>B and C".
  static std::string GetDemocraticNeighboursAsString(const std::string& formatName, const std::string& separator);

  // 0..8; 0 without a corrupt leader.
  static int CalculateCorruptedCountryProtection(Country* country);
  // 0 unless democratic; else 1, 3, 4 or 5.
  static int CalculateDemocraticOffensive(Country* country);
  // The democracy's offensive less the corrupted country's protection; may be negative.
  static int CalculateDemocraticInfluenceBalance(Country* corrupted, Country* democratic);
  static int CountDemocraticInfluenceFromNeighbour(Country* country, Country* neighbour);
  static int CountDemocraticNeighbourValue(Country* country);
  // The largest balance against a democratic neighbour; −protection with none. The
  // border look reads it.
  static int CalculateOverallDemocraticInfluenceBalance(Country* corrupted);
  // The monthly step of a corrupted country (day 4, not the homeland, once influence is
  // active).
  static void CalculateNeighbourInfluence(Country* country);
  // The conversion roll once the total reached its limit; before that, the warnings.
  static bool WillConvertBecauseOfDemocraticNeighbours(Country* country);
  // Whether the total reaches its limit within DemocraticInfluenceWarningThresholdMonths
  // at last month's pace.
  static bool ShouldWarnPlayerAboutInfluence(Country* country, int remainingInfluence);

  // Breadth-first from the start country over `steps` borders: every democratic leader in
  // office on the way suspects the culprit. Lost countries stop the spread beyond them, as
  // do corrupted ones unless `pierceCorrupted`. The visuals follow, staggered by depth.
  static void SpreadSuspicionToNeighbours(const std::string& startFormatName, const std::string& culpritFormatName,
                                          int steps, int strength, bool pierceCorrupted);
  static engine::Task<void> ShowSuspicionWaveVisualAsync(WorldLeader* leader, int depth, bool hadSuspicious);
};

}  // namespace graft
