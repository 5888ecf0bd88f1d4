#pragma once
// The HQ upgrades at their decision points. (Stand-in until the upgrades land: a leader
// academy and the assassin upgrades on the HQ's bought list act on their targets, and bought
// pipes and the troll factory count into a number.)
#include "core/records/SharedTypes.h"
#include "core/records/HeadquarterTypes.h"

namespace graft {

class Assassin;
class Country;
class Police;
class WorldLeader;

class HQUpgradesService {
 public:
  // Runs the upgrade on its target when the player owns it and it is switched on; whether
  // it ran. The target is a country, a counter to fill, or none.
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, Country* target = nullptr);
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, IntValue& target);
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, WorldLeader* target);
  // The assassin upgrades act on the new assassin: aim raises its hit bonus, speed its pace.
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, Assassin* target);
  // The arrow bribe pays the chopper off. (Stand-in: it bribes when the upgrade is bought.)
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, Police* target);
  // The upgrade is on the HQ's bought list.
  static bool HasUpgrade(UpgradeNames upgrade);
  // Every bought upgrade goes (a move's new empty list) and the HQ's parts follow.
  static void RemoveAllUpgradesFromHQ();
};

}  // namespace graft
