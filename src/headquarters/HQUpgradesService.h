#pragma once
// The HQ upgrades at their decision points. (Stand-in until the upgrades land: only a
// leader academy on the HQ's bought list sets the promotion time, and bought pipes and the
// troll factory count into a number.)
#include "core/records/SharedTypes.h"
#include "core/records/HeadquarterTypes.h"

namespace graft {

class Country;
class WorldLeader;

class HQUpgradesService {
 public:
  // Runs the upgrade on its target when the player owns it and it is switched on; whether
  // it ran. The target is a country, a counter to fill, or none.
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, Country* target = nullptr);
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, IntValue& target);
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, WorldLeader* target);
};

}  // namespace graft
