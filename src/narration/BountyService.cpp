/*
 * Picks a leader to put a bounty on, announces it, and keeps the open bounties as a list in the
 * boss's data. CreateBountyWithDialog runs from a Find method through the matching CreateBountyFor
 * method to StartBounty, which adds the entry and the leader's WANTED status. It tests neither
 * CanCreateBounty nor ShouldCreateBounty, so the caller must ask them first. Entries are matched
 * by country format name, and StartBounty refuses a second one for the same country. ClaimBounty
 * pays and removes an entry without touching the status; ClearBountyIfExisting takes off both
 * without paying.
 */
#include "narration/BountyService.h"

#include <algorithm>

#include "core/EconomyService.h"
#include "core/Phases.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "headquarters/HQService.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "narration/BossBoss.h"
#include "core/records/BossBossConfig.h"
#include "operations/SuspectService.h"
#include "presentation/BubbleService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {

// Null while there is no boss or its data is missing, so callers must test it. Otherwise it points
// at the stored list itself, and changes through it last.
std::vector<Bounty>* LiveBounties() {
  BossBoss* boss = HQService::GetBossBoss();
  return boss && boss->data ? &boss->data->bounties : nullptr;
}

bool Listed(const std::vector<Bounty>& list, const std::string& formatName) {
  return std::any_of(list.begin(), list.end(), [&](const Bounty& b) { return b.targetFormatName == formatName; });
}

// The first country by power that passes `wanted`, is not listed and has a leader piece
// with a record.
template <class Pred>
WorldLeader* StrongestWhere(const std::vector<Bounty>& blackList, Pred wanted) {
  for (Country* c : WorldService::GetCountriesSortedByPower()) {
    // The wanted test runs last, so it can rely on a country with data. A country that passes but
    // has no leader piece is skipped and the next in order is tried.
    if (!c || !c->data || Listed(blackList, c->data->formatName) || !wanted(c)) continue;
    WorldLeader* leader = c->GetMyWorldLeader();
    if (leader && leader->data) return leader;
  }
  return nullptr;
}

std::string ColouredName(WorldLeader* leader) {
  Country* country = leader->GetMyCountry();
  // Falls back on the leader's own record when the country is gone, so leader->data must not be
  // null here.
  const std::string name = country && country->data ? country->data->name : leader->data->countryFormatName;
  return ColorService::StateColoredText(name, country ? country->GetMyState() : leader->data->state, true);
}

// The memo of every kind: title and text, the kind's key, the country linked.
void Announce(WorldLeader* leader, int price, const std::string& key, const std::string& body) {
  const std::string h = ColorService::ToHex(ColorService::GetCashColor());
  // The price line is appended straight to body, so each body has to end with its own line break.
  const std::string text = body + "Bounty: <color=#" + h + ">" + EconomyService::ProperFormat(price, true) + "</color>";
  NotificationService::BossMessage("Bounty added on " + ColouredName(leader), text, key,
                                   leader->data->countryFormatName, 0, std::nullopt, true, 1, true, nullptr, false,
                                   false);
}

}  // namespace

bool BountyService::CanCreateBounty() {
  // Runs before the phase test, so a mine found now counts in this same call.
  UnlockBountiesIfAnyDemocracyOwnsMine();
  if (!PhaseService::IsUnlocked(Phases::BOUNTIES)) return false;
  if (!TimeService::HasMonthsPassed(BossBossConfig::MaxMonthsUntilBountyHunts())) return false;
  const auto* live = LiveBounties();
  return live && static_cast<int>(live->size()) <= BossBossConfig::MaxBounties();
}

bool BountyService::ShouldCreateBounty() {
  const auto* live = LiveBounties();
  const std::size_t count = live ? live->size() : 0;
  if (count == 0 && PlayerLogService::IsFirstTime(StatNames::BountyClaimed)) return true;
  const float chance = count < 2 ? BossBossConfig::BountyChanceAfterFirst() : BossBossConfig::BountyChanceAfterFirst() / 2;
  return engine::Random::Range(0.0f, 1.0f) <= chance;
}

void BountyService::CreateBountyWithDialog(BossBoss* boss) {
  if (!boss || !boss->data) return;
  // The finders run in order of priority and the first hit ends the call, so one call adds at most
  // one bounty. Listed countries are passed over: if the strongest alliance member already has a
  // bounty, the next strongest is taken before a mine is looked for.
  const std::vector<Bounty> blackList = boss->data->bounties;
  if (WorldLeader* l = FindSuspiciousCandidate(blackList)) return CreateBountyForSuspicious(l, boss);
  if (WorldLeader* l = FindPowerfulAllianceCandidate(blackList)) return CreateBountyForAlliance(l, boss);
  if (WorldLeader* l = FindDemocraticMineCandidate(blackList)) return CreateBountyForDemocraticMine(l, boss);
  if (WorldLeader* l = FindPowerfulCandidate(blackList, PoliticalState::DEMOCRATIC))
    return CreateBountyForDemocratic(l, boss);
}

WorldLeader* BountyService::FindSuspiciousCandidate(const std::vector<Bounty>& blackList) {
  std::vector<WorldLeader*> candidates;
  for (WorldLeader* l : SuspectService::GetWorldLeadersSuspectingPlayer(3))
    if (l && l->data && l->data->state == PoliticalState::DEMOCRATIC && !Listed(blackList, l->data->countryFormatName))
      candidates.push_back(l);
  // Highest suspicion first; equal levels keep the order SuspectService gave. Levels 4, 5, 5 yield
  // the first of the two with 5.
  std::stable_sort(candidates.begin(), candidates.end(), [](WorldLeader* a, WorldLeader* b) {
    return SuspectService::GetSuspectLevel(a) > SuspectService::GetSuspectLevel(b);
  });
  return candidates.empty() ? nullptr : candidates.front();
}

WorldLeader* BountyService::FindPowerfulAllianceCandidate(const std::vector<Bounty>& blackList) {
  return StrongestWhere(blackList, [](Country* c) { return c->IsAlliance(); });
}

WorldLeader* BountyService::FindDemocraticMineCandidate(const std::vector<Bounty>& blackList) {
  return StrongestWhere(blackList, [](Country* c) {
    return c->GetMyState() == PoliticalState::DEMOCRATIC && c->HasBuilding(BuildingNames::MINERAL_MINE);
  });
}

WorldLeader* BountyService::FindPowerfulCandidate(const std::vector<Bounty>& blackList, PoliticalState state) {
  return StrongestWhere(blackList, [state](Country* c) { return c->GetMyState() == state; });
}

int BountyService::GetBountyPrice(Country* country, int m) {
  const int p = WorldService::GetCorruptedCountriesPercent(true);
  const int payment = country ? country->GetPayment() : 0;
  // The base grows with corruption: p of 0 leaves it as is, 50 doubles it, 100 triples it.
  // Multiplying before dividing matters, as (50 + p) / 50 alone would be cut to a whole number; p
  // of 25 gives 1.5 times the base. A null country adds no payment part.
  return BossBossConfig::BaseBounty() * (50 + p) / 50 + m * payment * BossBossConfig::BountyPriceMultiplier();
}

namespace {
// Every kind alike: the price with the kind's multiplier, the memo, then the bounty.
void Place(WorldLeader* leader, BossBoss* boss, int multiplier, const std::string& key, const std::string& body) {
  if (!leader || !leader->data) return;
  // The price is worked out once, so memo and entry agree. The memo goes out before StartBounty
  // looks for a duplicate, so the leader must not be listed yet; the finders leave listed
  // countries out.
  const int price = BountyService::GetBountyPrice(leader->GetMyCountry(), multiplier);
  Announce(leader, price, key, body);
  BountyService::StartBounty(leader, price, boss);
}
}  // namespace

void BountyService::CreateBountyForSuspicious(WorldLeader* leader, BossBoss* boss) {
  // Place makes the same test, but the text below is built from the leader before Place runs, so
  // it is needed here too. This holds for the three kinds that follow as well.
  if (!leader || !leader->data) return;
  Place(leader, boss, 1, "bounty_suspicious",
        "<b>" + leader->GetFullName() +
            "</b> has grown increasingly suspicious of your actions. Their knowledge about us is too risky. A bounty "
            "has been placed to silence <b>" +
            ColouredName(leader) + "</b>.\n\n" +
            engine::Format("<i>Suspicion level: {0}</i>\n", SuspectService::GetSuspectLevel(leader)));
}

void BountyService::CreateBountyForAlliance(WorldLeader* leader, BossBoss* boss) {
  if (!leader || !leader->data) return;
  // Multiplier 2 counts the country's payment twice; the other kinds pass 1. A payment part of 300
  // would thus add 600.
  Place(leader, boss, 2, "bounty_alliance",
        "<b>" + ColouredName(leader) +
            "</b> has grown too influential within the alliance. Their power risks destabilizing our long-term "
            "plans. Take over this country or at least neutralize its leader.\n\n");
}

void BountyService::CreateBountyForDemocraticMine(WorldLeader* leader, BossBoss* boss) {
  if (!leader || !leader->data) return;
  Place(leader, boss, 1, "bounty_democratic_mine",
        "<b>" + ColouredName(leader) +
            "</b> is a democracy sitting on valuable minerals. That mine should be feeding our operation, not "
            "strengthening their economy. Corrupt the country or neutralize its leader.\n\n");
}

void BountyService::CreateBountyForDemocratic(WorldLeader* leader, BossBoss* boss) {
  if (!leader || !leader->data) return;
  Place(leader, boss, 1, "bounty_democratic",
        "<b>" + ColouredName(leader) +
            "</b> needs to get rid of their democracy. Corrupting this country will send a message to the rest of "
            "the world.\n\n");
}

void BountyService::StartBounty(WorldLeader* leader, int price, BossBoss* boss) {
  if (!leader || !leader->data || !boss || !boss->data) return;
  auto& list = boss->data->bounties;
  // A second bounty on the same country is dropped: the entry keeps its first price.
  if (Listed(list, leader->data->countryFormatName)) return;
  list.push_back(Bounty{leader->data->countryFormatName, price});
  StatusService::AddStatus(leader, LeaderStatuses::WANTED);
}

bool BountyService::HasBounty(const std::string& countryFormatName) {
  const auto* bounties = LiveBounties();
  return bounties && Listed(*bounties, countryFormatName);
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
  // The iterator is used up to here, so nothing called above may change the bounty list, and the
  // erase has to stay last.
  bounties->erase(it);
}

void BountyService::ClearBountyIfExisting(WorldLeader* leader) {
  if (!leader) return;
  // The status goes first, because the return below, for a leader without a record or a missing
  // list, would otherwise leave it on.
  StatusService::RemoveStatus(leader, LeaderStatuses::WANTED);
  auto* bounties = LiveBounties();
  if (!bounties || !leader->data) return;
  auto it = std::find_if(bounties->begin(), bounties->end(),
                         [&](const Bounty& b) { return b.targetFormatName == leader->data->countryFormatName; });
  if (it != bounties->end()) bounties->erase(it);
}

std::vector<Bounty>& BountyService::GetAllBounties() {
  if (auto* live = LiveBounties()) return *live;
  static std::vector<Bounty> none;
  // Callers share this one fallback list and could have added to it, so it is emptied on each
  // call.
  none.clear();
  return none;
}

void BountyService::UnlockBountiesIfDemocracyOwnsMine(Country* country) {
  if (PhaseService::IsUnlocked(Phases::BOUNTIES) || !country || !country->data) return;
  if (country->GetMyState() == PoliticalState::DEMOCRATIC && country->HasBuilding(BuildingNames::MINERAL_MINE))
    PhaseService::Unlock(Phases::BOUNTIES);
}

void BountyService::UnlockBountiesIfAnyDemocracyOwnsMine() {
  if (PhaseService::IsUnlocked(Phases::BOUNTIES)) return;
  for (Country* c : WorldService::GetCountriesSortedByPower()) {
    // Gives no result, so the phase is asked again to stop at the first country that unlocked it.
    UnlockBountiesIfDemocracyOwnsMine(c);
    if (PhaseService::IsUnlocked(Phases::BOUNTIES)) return;
  }
}

}  // namespace graft
