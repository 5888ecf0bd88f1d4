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
bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames, IntValue&) { return false; }

bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames upgrade, WorldLeader* target) {
  if (!Bought(upgrade)) return false;
  // A bought upgrade counts as run whatever its target; only the academy acts on a leader.
  if (upgrade == UpgradeNames::LEADER_ACADEMY && target && target->data)
    target->data->monthsUntilPromotion = WorldLeaderConfig::MonthsUntilPromotion() +
                                         WorldLeaderConfig::MonthsIncreaseBetweenPromotion() * target->data->rank / 2;
  return true;
}

}  // namespace graft
