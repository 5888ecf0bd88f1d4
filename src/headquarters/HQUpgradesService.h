#pragma once
// The HQ upgrades at their decision points. (Stand-in until the upgrades land: the player
// owns none, so no upgrade runs.)
#include "core/SharedTypes.h"
#include "headquarters/HeadquarterTypes.h"

namespace graft {

class Country;

class HQUpgradesService {
 public:
  // Runs the upgrade on its target when the player owns it and it is switched on; whether
  // it ran. The target is a country, a counter to fill, or none.
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, Country* target = nullptr);
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, IntValue& target);
};

}  // namespace graft
