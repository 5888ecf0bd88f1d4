#pragma once
// Rare mineral findings in small, poor, uncorrupted countries, from month
// MonthsUntilMinerals of the run on: at most one a month, on the month's roll, while
// fewer than MaxCountriesWithMinerals countries have them. HAS_MINERALS is never removed.
#include <vector>

namespace graft {

class Country;
class World;

class MineralsService {
 public:
  // Unlocks the MINERALS phase once the months have passed (whatever the roll).
  static bool IsMineralsPhase(World* world);
  // Draws the month's roll (always, so the sequence does not depend on the count).
  static bool ShouldCreateMineralFinding();
  // The country that was picked, or null without candidates. The first finding of a run
  // unlocks the mine with its own announcement; later ones show the discovery.
  static Country* CreateMineralFinding();
  // In registry order: not among the 15 smallest, development and economy below 5, no
  // corrupt leader, neither in the alliance nor a super democracy. A country that already
  // has minerals stays a candidate.
  static std::vector<Country*> GetMineralCandidates();
};

}  // namespace graft
