/*
 * Tracks which HQ upgrades are unlocked and which are bought, and runs the bought ones when
 * another subsystem asks. An upgrade enters the player's list through UnlockUpgrade and the HQ's
 * list through BuyUpgrade; the upgrade objects themselves are shared and come from
 * UpgradeRegistry. RunUpgradeIfExisting checks ownership, then RunUpgradeIfOn checks the switch,
 * applies the effect and uses up a consumable. Changes to the bought list end with a refresh of
 * the HQ's visible parts. The ShouldUnlock tests only read progress and change nothing.
 */
#include "headquarters/HQUpgradesService.h"

#include <algorithm>

#include "core/EconomyService.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "core/records/HQConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "headquarters/BuildingService.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "presentation/AudioService.h"
#include "presentation/NotificationService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// Null when no HQ is registered or it has no record; callers must check. It is looked up afresh on
// each call, so nothing here holds on to an old record.
HQData* HQRecord() {
  HQ* hq = HQService::GetHQ();
  return hq ? hq->data.get() : nullptr;
}

void RefreshHQParts() {
  if (HQ* hq = HQService::GetHQ()) hq->UpdateVisualUpgrades();
}

// Points straight into the player's record, so a push through it changes the saved list. Null
// without a player.
std::vector<UpgradeNames>* Unlocked() {
  PlayerData* player = PlayerService::GetPlayerData();
  return player ? &player->upgradesUnlocked : nullptr;
}

bool Contains(const std::vector<UpgradeNames>& list, UpgradeNames upgrade) {
  return std::find(list.begin(), list.end(), upgrade) != list.end();
}

long long Stat(StatNames stat) { return PlayerLogService::GetStat(stat); }
int Corrupted() { return WorldService::GetCorruptedCountriesPercent(true); }
}  // namespace

// The vector is the caller's own, but the objects belong to the registry and must not be deleted.
std::vector<ShopUpgrade*> HQUpgradesService::GetAllUpgrades() {
  std::vector<ShopUpgrade*> all;
  for (const auto& u : UpgradeRegistry()) all.push_back(u.get());
  return all;
}

// Gives the first match, or null for a name that is not in the registry.
ShopUpgrade* HQUpgradesService::GetUpgrade(UpgradeNames upgrade) {
  for (const auto& u : UpgradeRegistry())
    if (u->upgradeName == upgrade) return u.get();
  return nullptr;
}

std::vector<ShopUpgrade*> HQUpgradesService::GetAvailableUpgrades() {
  std::vector<ShopUpgrade*> available;
  for (const auto& u : UpgradeRegistry())
    if (IsUnlocked(u->upgradeName)) available.push_back(u.get());
  // Sorts the list of pointers only; the registry keeps its own order, which also decides between
  // equal names.
  std::stable_sort(available.begin(), available.end(), [](const ShopUpgrade* a, const ShopUpgrade* b) {
    return engine::DisplayTextLess(a->displayName, b->displayName);
  });
  return available;
}

bool HQUpgradesService::IsUnlocked(UpgradeNames upgrade) {
  const auto* unlocked = Unlocked();
  return unlocked && Contains(*unlocked, upgrade);
}

bool HQUpgradesService::HasAnyUpgradeUnlocked() {
  const auto* unlocked = Unlocked();
  return unlocked && !unlocked->empty();
}

// Ownership only: an upgrade that is bought but switched off still counts here.
bool HQUpgradesService::HasUpgrade(UpgradeNames upgrade) {
  const HQData* data = HQRecord();
  return data && Contains(data->upgradesBought, upgrade);
}

void HQUpgradesService::UnlockUpgrade(UpgradeNames upgrade) {
  auto* unlocked = Unlocked();
  // The check keeps the list free of duplicates, so unlocking twice is harmless.
  if (unlocked && !Contains(*unlocked, upgrade)) unlocked->push_back(upgrade);
}

void HQUpgradesService::UnlockUpgradeWithNotification(UpgradeNames upgrade, const std::string& title,
                                                      const std::string& body) {
  // Looked up before anything changes, as the memo needs its display name. A name outside the
  // registry is neither unlocked nor announced.
  ShopUpgrade* entry = GetUpgrade(upgrade);
  if (!entry) return;
  UnlockUpgrade(upgrade);
  // For AUTO_MOVE the third argument becomes "Relocator Headquarter available", from the shop name
  // and not from the memo's title.
  NotificationService::BossMessage(title, body + "\n\nUpgrade unlocked: <b>" + entry->displayName + "</b>",
                                   entry->displayName + " available", "", 0, std::nullopt, true, 1, true, nullptr,
                                   false, false);
}

bool HQUpgradesService::BuyUpgrade(ShopUpgrade* upgrade) {
  // The null check must come first, since the price is read from the upgrade. When Pay refuses,
  // nothing else has happened yet.
  if (!upgrade || !EconomyService::Pay(upgrade->price, CostCategories::UPGRADE)) return false;
  AudioService::PlayChaChing();
  // Goes on the bought list before OnBuy, so that the pipes' connection refresh already finds the
  // new mark owned.
  AddUpgradeToHQ(upgrade->upgradeName);
  PlayerLogService::AddOrModifyStat(StatNames::UpgradesBought, 1);
  upgrade->OnBuy();
  return true;
}

void HQUpgradesService::AddUpgradeToHQ(UpgradeNames upgrade) {
  HQData* data = HQRecord();
  if (!data) return;
  data->upgradesBought.push_back(upgrade);
  RefreshHQParts();
}

void HQUpgradesService::RemoveUpgradeFromHQ(UpgradeNames upgrade) {
  HQData* data = HQRecord();
  if (!data) return;
  auto& bought = data->upgradesBought;
  auto it = std::find(bought.begin(), bought.end(), upgrade);
  // Erases one entry only; if the upgrade were listed twice, the second would stay.
  if (it != bought.end()) bought.erase(it);
  RefreshHQParts();
}

void HQUpgradesService::RemoveAllUpgradesFromHQ() {
  HQData* data = HQRecord();
  if (!data) return;
  // Only the bought list is emptied. The player's unlocked list stays, so the same upgrades can be
  // offered again, and the switched-off list is not touched either.
  data->upgradesBought = {};
  RefreshHQParts();
}

// For upgrades that need no target, such as the relocator. Ownership is tested first in each
// overload, so an upgrade the HQ does not own ends quietly, without the warnings of
// RunUpgradeIfOn.
bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames upgrade) {
  return HasUpgrade(upgrade) && RunUpgradeIfOn(upgrade, std::monostate{});
}
// The upgrade gets the address of the caller's number and changes it in place; the caller reads
// the result from the same object. The pointer type chosen by the overload is what the upgrade
// later checks its target against.
bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames upgrade, IntValue& target) {
  return HasUpgrade(upgrade) && RunUpgradeIfOn(upgrade, &target);
}
bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames upgrade, Assassin* target) {
  return HasUpgrade(upgrade) && RunUpgradeIfOn(upgrade, target);
}
bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames upgrade, Country* target) {
  return HasUpgrade(upgrade) && RunUpgradeIfOn(upgrade, target);
}
bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames upgrade, WorldLeader* target) {
  return HasUpgrade(upgrade) && RunUpgradeIfOn(upgrade, target);
}
bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames upgrade, Police* target) {
  return HasUpgrade(upgrade) && RunUpgradeIfOn(upgrade, target);
}

// Does not check ownership; the overloads above do that before they call it.
bool HQUpgradesService::RunUpgradeIfOn(UpgradeNames upgrade, const UpgradeTarget& target) {
  ShopUpgrade* entry = GetUpgrade(upgrade);
  const std::string name(engine::EnumName(upgrade));
  if (!entry) {
    engine::Log::Warning("No ShopUpgrade found with upgradeName: " + name);
    return false;
  }
  if (!entry->isToggledOn()) {
    engine::Log::Warning("ShopUpgrade is not toggled on with upgradeName: " + name);
    return false;
  }
  const bool worked = entry->ApplyUpgrade(target);
  // For a lasting upgrade, true means it was run, not that it had an effect: Auto Propaganda
  // without the money for a tower still reports true here.
  if (!entry->consumable) return true;
  // A consumable that did nothing (the relocator with nowhere to go) stays bought, and
  // the decision point goes on as without it.
  if (!worked) return false;
  // Comes after the effect and finds the HQ's record anew, so it works on the record as the
  // relocation left it.
  RemoveUpgradeFromHQ(upgrade);
  return true;
}

// Successes and failures together: 3 kills and 2 misses make 5 attempts.
int HQUpgradesService::GetAssassinationAttempts() {
  return static_cast<int>(Stat(StatNames::AssassinateSuccesFul) + Stat(StatNames::AssassinateFailed));
}

// Either condition is enough, and reaching the dispatch limit counts: with a limit of 5, the fifth
// dispatch would do.
bool HQUpgradesService::ShouldUnlockAutoMove() {
  return TimeService::HasMonthsPassed(HQConfig::MonthsUntilUpgradeAutoMove()) ||
         Stat(StatNames::PoliceDispatched) >= HQConfig::NumberOfDispatchedPolicesUntilUpgradeAutoMove();
}
// Needs both the months and the dispatches, and the limit must be passed: with a limit of 5 it
// would take a sixth dispatch.
bool HQUpgradesService::ShouldUnlockArrowBribe() {
  return TimeService::HasMonthsPassed(HQConfig::MonthsUntilUpgradeArrowBribe()) &&
         Stat(StatNames::PoliceDispatched) > HQConfig::NumberOfDispatchedPolicesUntilUpgradeArrowBribe();
}
// The aim tests count every attempt, misses included, while the speed tests count successful kills
// only. In both kinds the passing of time is enough by itself, so the chain also moves on for a
// player who rarely sends assassins.
bool HQUpgradesService::ShouldUnlockAssassinsAim() {
  return TimeService::HasMonthsPassed(HQConfig::MonthsUntilUpgradeAssassinsAim()) ||
         GetAssassinationAttempts() > HQConfig::AssassinationAttemptsUntilUpgradeAssassinsAim();
}
bool HQUpgradesService::ShouldUnlockAssassinsSpeed() {
  return TimeService::HasMonthsPassed(HQConfig::MonthsUntilUpgradeAssassinsSpeed()) ||
         Stat(StatNames::AssassinateSuccesFul) > HQConfig::SuccessKillsUntilUpgradeAssassinsSpeed();
}
bool HQUpgradesService::ShouldUnlockAssassinsAimTwo() {
  return TimeService::HasMonthsPassed(HQConfig::MonthsUntilUpgradeAssassinsAimTwo()) ||
         GetAssassinationAttempts() > HQConfig::AssassinationAttemptsUntilUpgradeAssassinsAimTwo();
}
bool HQUpgradesService::ShouldUnlockAssassinsSpeedTwo() {
  return TimeService::HasMonthsPassed(HQConfig::MonthsUntilUpgradeAssassinsSpeedTwo()) ||
         Stat(StatNames::AssassinateSuccesFul) > HQConfig::SuccessKillsUntilUpgradeAssassinsSpeedTwo();
}
bool HQUpgradesService::ShouldUnlockAssassinsAimThree() {
  return TimeService::HasMonthsPassed(HQConfig::MonthsUntilUpgradeAssassinsAimThree()) ||
         GetAssassinationAttempts() > HQConfig::AssassinationAttemptsUntilUpgradeAssassinsAimThree();
}
// Requires the tower itself to be unlocked first, since this upgrade builds towers. No number of
// months replaces either condition.
bool HQUpgradesService::ShouldUnlockAutoPropaganda() {
  return BuildingService::HasBuildingUnlocked(BuildingNames::PROPAGANDA_TOWER) &&
         Corrupted() >= HQConfig::CorruptionPercentUntilUpgradeAutoPropaganda();
}
// Both values must be high at the moment of the test; an earlier peak in aggression that has since
// dropped does not count.
bool HQUpgradesService::ShouldUnlockTrollFactory() {
  return Corrupted() >= HQConfig::CorruptionPercentUntilUpgradeTrollFactory() &&
         WorldService::GetWorldAggression() >= HQConfig::AggressionUntilUpgradeTrollFactory();
}
// The pipe tests know nothing of each other. At a high corruption several hold at once, and the
// order comes only from the chain in HQTimeChange.
bool HQUpgradesService::ShouldUnlockHQPipesTwo() {
  return Corrupted() >= HQConfig::CorruptionPercentUntilUpgradeHQPipesTwo();
}
bool HQUpgradesService::ShouldUnlockHQPipesThree() {
  return Corrupted() >= HQConfig::CorruptionPercentUntilUpgradeHQPipesThree();
}
bool HQUpgradesService::ShouldUnlockHQPipesFour() {
  return Corrupted() >= HQConfig::CorruptionPercentUntilUpgradeHQPipesFour();
}
bool HQUpgradesService::ShouldUnlockHQPipesFive() {
  return Corrupted() >= HQConfig::CorruptionPercentUntilUpgradeHQPipesFive();
}
bool HQUpgradesService::ShouldUnlockHQPipesSix() {
  return Corrupted() >= HQConfig::CorruptionPercentUntilUpgradeHQPipesSix();
}

}  // namespace graft
