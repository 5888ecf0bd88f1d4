#include "narration/BountyService.h"

#include <algorithm>

#include "core/EconomyService.h"
#include "core/Player.h"
#include "headquarters/HQService.h"
#include "narration/BossBoss.h"
#include "presentation/BubbleService.h"
#include "presentation/ColorService.h"

namespace graft {
namespace {
std::vector<Bounty>* LiveBounties() {
  BossBoss* boss = HQService::GetBossBoss();
  return boss && boss->data ? &boss->data->bounties : nullptr;
}
}  // namespace

bool BountyService::HasBounty(const std::string& countryFormatName) {
  const auto* bounties = LiveBounties();
  return bounties && std::any_of(bounties->begin(), bounties->end(), [&](const Bounty& b) {
           return b.targetFormatName == countryFormatName;
         });
}

void BountyService::ClaimBounty(const std::string& countryFormatName) {
  auto* bounties = LiveBounties();
  if (!bounties) return;
  auto it = std::find_if(bounties->begin(), bounties->end(),
                         [&](const Bounty& b) { return b.targetFormatName == countryFormatName; });
  if (it == bounties->end()) return;
  const int price = it->price;
  BubbleService::CreateMegaMessage("BOUNTY CLAIMED " + EconomyService::ProperFormat(price, true),
                                   ColorService::GetColor(PoliticalState::CORRUPTED, false), true);
  EconomyService::Collect(price);
  PlayerLogService::AddOrModifyStat(StatNames::BountyClaimed, 1);
  PlayerLogService::AddOrModifyStat(StatNames::BountyTotalPrice, price);
  bounties->erase(it);
}

void BountyService::ClearBountyIfExisting(WorldLeader*) {}

std::vector<Bounty> BountyService::GetAllBounties() {
  const auto* bounties = LiveBounties();
  return bounties ? *bounties : std::vector<Bounty>{};
}

void BountyService::UnlockBountiesIfDemocracyOwnsMine(Country*) {}

}  // namespace graft
