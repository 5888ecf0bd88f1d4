#include "headquarters/HQUpgradesService.h"

#include <algorithm>

#include "core/records/AssassinConfig.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
#include "operations/Assassin.h"
#include "operations/Police.h"
#include "core/records/WorldLeaderConfig.h"

namespace graft {
namespace {
bool Bought(UpgradeNames upgrade) {
  HQ* hq = HQService::GetHQ();
  if (!hq || !hq->data) return false;
  const auto& bought = hq->data->upgradesBought;
  return std::find(bought.begin(), bought.end(), upgrade) != bought.end();
}
}  // namespace

bool HQUpgradesService::HasUpgrade(UpgradeNames upgrade) { return Bought(upgrade); }

void HQUpgradesService::RemoveAllUpgradesFromHQ() {
  HQ* hq = HQService::GetHQ();
  if (!hq || !hq->data) return;
  hq->data->upgradesBought = {};
  hq->UpdateVisualUpgrades();
}

bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames upgrade, Assassin* target) {
  if (!Bought(upgrade) || !target) return false;
  switch (upgrade) {
    case UpgradeNames::ASSASSINS_AIM_MK1: target->baseKillingModifier += AssassinConfig::AimMk1ChanceBonus(); break;
    case UpgradeNames::ASSASSINS_AIM_MK2: target->baseKillingModifier += AssassinConfig::AimMk2ChanceBonus(); break;
    case UpgradeNames::ASSASSINS_AIM_MK3: target->baseKillingModifier += AssassinConfig::AimMk3ChanceBonus(); break;
    case UpgradeNames::ASSASSINS_SPEED_MK1: target->baseSpeed += 0.5f * AssassinConfig::BaseSpeed(); break;
    case UpgradeNames::ASSASSINS_SPEED_MK2: target->baseSpeed += 0.9f * AssassinConfig::BaseSpeed(); break;
    default: return false;
  }
  return true;
}

bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames upgrade, Police* target) {
  if (!Bought(upgrade) || upgrade != UpgradeNames::ARROW_BRIBE) return false;
  // The bribe's own result is not passed on: the upgrade has run.
  if (target) target->Bribe();
  return true;
}

bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames upgrade, Country*) {
  if (upgrade != UpgradeNames::AUTO_MOVE || !Bought(upgrade)) return false;
  // The relocator is used up when it runs, even when no other corrupted country takes the HQ.
  HQ* hq = HQService::GetHQ();
  std::erase(hq->data->upgradesBought, upgrade);
  HQService::MoveHQToRandomCorruptedCountry();
  return true;
}
bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames upgrade, IntValue& target) {
  if (!Bought(upgrade)) return false;
  // The pipes and the troll factory count into the caller's number; none can be switched
  // off or used up.
  switch (upgrade) {
    case UpgradeNames::HQ_PIPES_MK1: case UpgradeNames::HQ_PIPES_MK2: case UpgradeNames::HQ_PIPES_MK3:
    case UpgradeNames::HQ_PIPES_MK4: case UpgradeNames::HQ_PIPES_MK5: case UpgradeNames::TROLL_FACTORY:
      target.SetValue(target.Value() + 1);
      break;
    case UpgradeNames::HQ_PIPES_MK6: target.SetValue(target.Value() + 15); break;
    default: break;
  }
  return true;
}

bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames upgrade, WorldLeader* target) {
  if (!Bought(upgrade)) return false;
  // A bought upgrade counts as run whatever its target; only the academy acts on a leader.
  if (upgrade == UpgradeNames::LEADER_ACADEMY && target && target->data)
    target->data->monthsUntilPromotion = WorldLeaderConfig::MonthsUntilPromotion() +
                                         WorldLeaderConfig::MonthsIncreaseBetweenPromotion() * target->data->rank / 2;
  return true;
}

}  // namespace graft
