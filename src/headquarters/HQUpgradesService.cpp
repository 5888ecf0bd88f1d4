#include "headquarters/HQUpgradesService.h"

#include <algorithm>

#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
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

bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames, Country*) { return false; }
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
