#pragma once
// The HQ upgrades: the registry of the sixteen kinds, the unlocked list (the player's
// record), the bought list (the HQ's record), buying, and running a bought upgrade where
// another subsystem asks for it. The unlock schedule's tests live here too.
#include <string>
#include <vector>

#include "core/records/HeadquarterTypes.h"
#include "core/records/SharedTypes.h"
#include "headquarters/ShopUpgrade.h"

namespace graft {

class HQUpgradesService {
 public:
  static std::vector<ShopUpgrade*> GetAllUpgrades();
  static ShopUpgrade* GetUpgrade(UpgradeNames upgrade);
  // The unlocked upgrades in display order (DisplayTextLess on displayName, stable).
  static std::vector<ShopUpgrade*> GetAvailableUpgrades();
  static bool IsUnlocked(UpgradeNames upgrade);
  static bool HasAnyUpgradeUnlocked();
  // The upgrade is on the HQ's bought list.
  static bool HasUpgrade(UpgradeNames upgrade);
  static void UnlockUpgrade(UpgradeNames upgrade);
  // Unlocks with a memo from the employer, shown once under displayName + " available".
  static void UnlockUpgradeWithNotification(UpgradeNames upgrade, const std::string& title, const std::string& body);
  // Pays under UPGRADE; only then the cash sound, the bought list and the upgrade's OnBuy.
  static bool BuyUpgrade(ShopUpgrade* upgrade);
  static void AddUpgradeToHQ(UpgradeNames upgrade);
  static void RemoveUpgradeFromHQ(UpgradeNames upgrade);
  // Every bought upgrade goes (a move's new empty list) and the HQ's parts follow.
  static void RemoveAllUpgradesFromHQ();

  // The decision points: runs the upgrade on its target when the HQ owns it and it is
  // switched on, and tells whether it ran. A consumable upgrade (the relocator) counts as
  // run, and is used up, only when it did its work.
  static bool RunUpgradeIfExisting(UpgradeNames upgrade);
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, IntValue& target);
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, Assassin* target);
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, Country* target);
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, WorldLeader* target);
  static bool RunUpgradeIfExisting(UpgradeNames upgrade, Police* target);
  static bool RunUpgradeIfOn(UpgradeNames upgrade, const UpgradeTarget& target);
  static int GetAssassinationAttempts();

  // The unlock schedule's tests (Normal tuning: see HQConfig).
  static bool ShouldUnlockAutoMove();
  static bool ShouldUnlockArrowBribe();
  static bool ShouldUnlockAssassinsAim();
  static bool ShouldUnlockAssassinsSpeed();
  static bool ShouldUnlockAssassinsAimTwo();
  static bool ShouldUnlockAssassinsSpeedTwo();
  static bool ShouldUnlockAssassinsAimThree();
  static bool ShouldUnlockAutoPropaganda();
  static bool ShouldUnlockTrollFactory();
  static bool ShouldUnlockHQPipesTwo();
  static bool ShouldUnlockHQPipesThree();
  static bool ShouldUnlockHQPipesFour();
  static bool ShouldUnlockHQPipesFive();
  static bool ShouldUnlockHQPipesSix();
};

}  // namespace graft
