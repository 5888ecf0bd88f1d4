#include "narration/BossBossService.h"

#include <algorithm>
#include <climits>
#include <map>

#include "core/EconomyService.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "core/records/BossBossData.h"
#include "core/records/PoliceData.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/scene/Handle.h"
#include "headquarters/HQService.h"
#include "leaders/VIPWorldLeaderService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "narration/BossBossTexts.h"
#include "operations/PlantLeaderService.h"
#include "operations/Police.h"
#include "operations/PoliceService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/NeighbourService.h"
#include "world/WorldService.h"

namespace graft {
namespace {

// The employer's standard memo: stored, previewed, shown once, not a tutorial.
void Memo(const std::string& title, const std::string& text, const std::string& key, const std::string& link = "") {
  NotificationService::BossMessage(title, text, key, link, 0, std::nullopt, true, 1, true, nullptr, false, false);
}

std::string DisplayName(const std::string& formatName) {
  Country* country = WorldService::GetCountry(formatName);
  return country && country->data ? country->data->name : formatName;
}

// Groups in order of first appearance, each with its successes and failures.
template <class Entry>
std::vector<std::pair<std::string, std::pair<int, int>>> Tally(const std::vector<const LogEntry*>& logs) {
  std::vector<std::pair<std::string, std::pair<int, int>>> groups;
  for (const LogEntry* log : logs) {
    const auto* e = dynamic_cast<const Entry*>(log);
    if (!e) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == e->countryFormatName; });
    if (it == groups.end()) it = groups.insert(groups.end(), {e->countryFormatName, {0, 0}});
    (e->success ? it->second.first : it->second.second) += 1;
  }
  return groups;
}

// The VIP leader's arrival, in the employer's announcement.
void AnnounceVip(WorldLeader* leader, Country* country, const VIPWorldLeaderSpecification* spec) {
  const std::string countryName = country->data ? country->data->name : "";
  const int rank = leader->data->rank;
  std::string text;
  if (spec && !spec->description.empty()) {
    text = engine::Format("<b>\"{0}\"</b>\n\n <b>{1}</b> has received a superleader with the title <b>{2}</b> (Rank "
                          "<b>{3}</b>). Besides being a superleader <b>{4}</b> can be placed near democratic countries "
                          "to prevent bad influence.",
                          spec->description, countryName, leader->GetTitle(), rank, leader->GetFancyName());
  } else {
    text = engine::Format("The country has received a superleader (Rank <b>{0}</b>)", rank);
  }
  const std::string formatName = leader->data->countryFormatName;
  NotificationService::LeaderMessage(leader->GetFullName() + " takes power!", text,
                                     "vip_leader_" + leader->data->firstname + "_" + leader->data->lastname,
                                     formatName, formatName, 0, std::nullopt, true, 1,
                                     leader->GetFullName() + " joins " + countryName + "!", false,
                                     std::string("super_worldleader"));
}

}  // namespace

// ---- milestones ------------------------------------------------------------------------

void BossBossService::CreateCorruptionCheckNotification(BossBossData* data) {
  if (!data) return;
  const int p = WorldService::GetCorruptedCountriesPercent(true);
  const int m = GetHighestReachedUncommentedMilestone(p, data->corruptionMilestonesCommented);
  if (m == 0) return;
  MarkMilestonesUpTo(m, data->corruptionMilestonesCommented);
  Memo(CreateCorruptionMilestoneTitle(m), CreateCorruptionMilestoneMessage(m, p),
       engine::Format("boss_boss_corruption_{0}", m));
}

int BossBossService::GetHighestReachedUncommentedMilestone(int corruptionPercent,
                                                           const std::vector<int>& commentedMilestones) {
  int best = 0;
  for (int m : CorruptionMilestones)
    if (m <= corruptionPercent && std::find(commentedMilestones.begin(), commentedMilestones.end(), m) ==
                                      commentedMilestones.end())
      best = std::max(best, m);
  return best;
}

void BossBossService::MarkMilestonesUpTo(int milestone, std::vector<int>& commentedMilestones) {
  for (int m : CorruptionMilestones)
    if (m <= milestone &&
        std::find(commentedMilestones.begin(), commentedMilestones.end(), m) == commentedMilestones.end())
      commentedMilestones.push_back(m);
}

std::string BossBossService::CreateCorruptionMilestoneTitle(int milestone) {
  return boss_texts::MilestoneTitle(milestone);
}

std::string BossBossService::CreateCorruptionMilestoneMessage(int milestone, int currentPercent) {
  const std::string c = ColorService::StateColoredText("corrupted", PoliticalState::CORRUPTED, false);
  const std::string k = ColorService::StateColoredText("Corrupt", PoliticalState::CORRUPTED, false);
  const std::string h = ColorService::ToHex(ColorService::GetCashColor());
  return Pick(boss_texts::MilestoneVariants(milestone, currentPercent, c, k, h));
}

// ---- the HQ-move warning -----------------------------------------------------------------

void BossBossService::WarnIfHQMoveRecommended(Police* triggering) {
  if (!triggering || !triggering->data) return;
  std::vector<Chopper> live;
  for (Police* p : PoliceService::GetPolices())
    if (p && p->data) live.push_back({p->data.get(), PoliceService::GetBribePrice(p)});
  WarnIfHQMoveRecommended(triggering->data.get(), live);
}

void BossBossService::WarnIfHQMoveRecommended(const PoliceData* triggering, const std::vector<Chopper>& liveChoppers) {
  const std::string homeland = HQService::GetHomelandFormatName();
  if (!triggering || homeland.empty() || triggering->countryTargetName != homeland) return;
  Player* player = PlayerService::GetPlayer();
  if (!player || !player->data) return;
  std::vector<const Chopper*> bound;
  long long price = 0;
  for (const Chopper& c : liveChoppers) {
    if (!c.data || c.data->countryTargetName != homeland) continue;
    bound.push_back(&c);
    price += c.bribePrice;
  }
  if (bound.empty() || player->data->money >= price) return;
  int cost = 0;
  Country* target = FindCheapestHQMoveTarget(player->data->money, cost);
  if (!target) return;
  const std::string key = engine::Format("boss_hq_move_warning_{0}_{1}_{2}", TimeService::GetCurrentYear(),
                                         TimeService::GetCurrentMonth(), TimeService::GetCurrentDay());
  if (NotificationService::HasBeenNotifiedBefore(key)) return;
  const int n = static_cast<int>(bound.size());
  const std::string lead = n == 1 ? "Bribing <b>" + bound.front()->data->name + "</b>"
                                  : engine::Format("Bribing <b>{0}</b> police officers", n);
  const std::string where = ColorService::StateColoredText(target->data->name, target->GetMyState(), true);
  Memo(boss_texts::HQMoveTitle(n),
       boss_texts::HQMoveText(lead, EconomyService::ProperFormat(price, true), where,
                              EconomyService::ProperFormat(cost, true)),
       key, target->data->formatName);
}

bool BossBossService::IsValidHQMoveTarget(Country* country) {
  return country && country->data && country->data->formatName != HQService::GetHomelandFormatName() &&
         country->GetMyState() == PoliticalState::CORRUPTED && country->GetMyWorldLeader() != nullptr;
}

Country* BossBossService::FindCheapestHQMoveTarget(long long availableMoney, int& cheapestCost) {
  std::vector<Country*> candidates;
  for (Country* c : NeighbourService::GetNeighbourCountries(HQService::GetHomelandFormatName()))
    if (IsValidHQMoveTarget(c)) candidates.push_back(c);
  if (candidates.empty())
    for (Country* c : WorldService::GetCountries(PoliticalState::CORRUPTED))
      if (IsValidHQMoveTarget(c)) candidates.push_back(c);
  Country* best = nullptr;
  int cheapest = INT_MAX;
  for (Country* c : candidates) {
    const int p = HQService::GetPriceToMove(c->data->formatName);
    if (p <= availableMoney && p < cheapest) {
      best = c;
      cheapest = p;
    }
  }
  cheapestCost = best ? cheapest : 0;
  return best;
}

// ---- the yearly remark -------------------------------------------------------------------

std::string BossBossService::CreateComment() {
  const int year = TimeService::GetCurrentYear();
  PlayerHistoryData* history = PlayerService::GetPlayerHistoryData();
  if (!history || history->log.empty())
    return Pick(TimeService::GetMonthsSinceStart() > 11 ? boss_texts::PoolA7() : boss_texts::PoolA6());
  std::vector<const LogEntry*> thisYear;
  for (const auto& e : history->log)
    if (e && e->year == year) thisYear.push_back(e.get());
  if (thisYear.empty()) return Pick(boss_texts::PoolQ());
  std::vector<std::string> happenings;
  EvaluateAssassinations(happenings, thisYear);
  EvaluateBribes(happenings, thisYear);
  EvaluateLostToCorrupt(happenings, thisYear);
  if (happenings.empty()) return Pick(boss_texts::PoolR());
  // Ordered by a random key, the first taken.
  std::size_t first = 0;
  float lowest = 2.0f;
  for (std::size_t i = 0; i < happenings.size(); ++i) {
    const float key = engine::Random::Value();
    if (key < lowest) lowest = key, first = i;
  }
  return happenings[first];
}

void BossBossService::EvaluateAssassinations(std::vector<std::string>& happenings,
                                             const std::vector<const LogEntry*>& logs) {
  for (const auto& [formatName, counts] : Tally<AssassinationLogEntry>(logs)) {
    const auto [s, f] = counts;
    const std::string n = DisplayName(formatName);
    if (s == 0) {
      if (f >= 3) happenings.push_back(Pick(boss_texts::AssassinationFailures(n, f)));
    } else if (f == 0) {
      happenings.push_back(Pick(boss_texts::AssassinationCleanHits(n)));
    } else {
      happenings.push_back(Pick(boss_texts::AssassinationMessyHits(n, s + f, f)));
    }
  }
}

void BossBossService::EvaluateBribes(std::vector<std::string>& happenings, const std::vector<const LogEntry*>& logs) {
  for (const auto& [formatName, counts] : Tally<BribeLogEntry>(logs)) {
    const auto [s, f] = counts;
    const std::string n = DisplayName(formatName);
    if (s > 0) happenings.push_back(Pick(boss_texts::BribeSuccesses(n, s)));
    if (f >= 2) happenings.push_back(Pick(boss_texts::BribeRefusals(n)));
  }
}

void BossBossService::EvaluateLostToCorrupt(std::vector<std::string>& happenings,
                                            const std::vector<const LogEntry*>& logs) {
  std::vector<std::string> names;
  for (const LogEntry* log : logs) {
    const auto* e = dynamic_cast<const CorruptionLogEntry*>(log);
    if (!e) continue;
    const std::string n = DisplayName(e->countryFormatName);
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  }
  if (names.empty()) return;
  const std::string s = FormatCountryList(names);
  happenings.push_back(Pick(names.size() > 2 ? boss_texts::LostToCorruptMany(s) : boss_texts::LostToCorruptFew(s)));
}

std::string BossBossService::FormatCountryList(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  if (names.size() == 1) return names[0];
  if (names.size() == 2) return names[0] + " and " + names[1];
  std::string out;
  for (std::size_t i = 0; i + 1 < names.size(); ++i) out += (i ? ", " : "") + names[i];
  return out + ", and " + names.back();
}

std::string BossBossService::Pick(const std::vector<std::string>& options) {
  if (options.empty()) return "";
  return options[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(options.size())))];
}

// ---- the successor -----------------------------------------------------------------------

engine::Task<void> BossBossService::CreateWorldLeaderReplacement(Country* countryPtr) {
  engine::Handle<Country> country(countryPtr);
  // A plant that does not take office (none could be set up) leaves the country to the
  // VIP and ordinary choice below rather than leaderless.
  if (country && country->data && country->data->plantedLeader) {
    const bool installed = co_await PlantLeaderService::UsePlantedLeader(country.get());
    if (installed) co_return;
  }
  if (country && VIPWorldLeaderService::ShouldCreateVIPLeader(country.get())) {
    const bool created = co_await VIPWorldLeaderService::TryCreateVIPLeader(country.get());
    if (created) {
      engine::Handle<WorldLeader> leader(country ? country->GetMyWorldLeader() : nullptr);
      if (!leader || !leader->data) co_return;
      auto spec = co_await VIPWorldLeaderService::GetSpecification(leader->data->firstname, leader->data->lastname);
      if (leader && leader->data && country) AnnounceVip(leader.get(), country.get(), spec.get());
      co_return;
    }
  }
  co_await WorldLeaderService::CreateWorldLeader(country.get(), PoliticalState::CORRUPTED, false);
}

}  // namespace graft
