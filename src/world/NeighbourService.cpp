/*
 * Works out how democratic influence and suspicion pass between adjacent countries.
 * CalculateNeighbourInfluence adds up what the democratic neighbours exert, stores it in the
 * country's record, and from the new total decides on a warning or a conversion; the balance
 * methods below it only compute. Suspicion travels separately, as a breadth-first walk that marks
 * leaders first and starts their visual reactions afterwards. Both use the same neighbour lists,
 * which are resolved once per country and then shared.
 */
#include "world/NeighbourService.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include <glm/glm.hpp>

#include "core/Phases.h"
#include "core/WorldTimer.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/scene/Handle.h"
#include "headquarters/BuildingService.h"
#include "leaders/PortraitService.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "operations/SuspectService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "core/records/CountryConfig.h"
#include "world/CountryConnectionService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// Neighbour lists by format name. They hold handles instead of plain pointers, so a country that
// no longer exists can be noticed when the list is read.
struct NeighbourCache {
  std::map<std::string, std::vector<engine::Handle<Country>>> byCountry;
};
engine::StaticState<NeighbourCache> g_neighbours;

// The separator stands between all names but the last two, which are joined by "and": A, B, C with
// ", " gives "A, B and C", while two names give "A and B" whatever the separator.
std::string JoinWithAnd(const std::vector<std::string>& names, const std::string& separator) {
  if (names.empty()) return "";
  std::string text = names.front();
  for (std::size_t i = 1; i + 1 < names.size(); ++i) text += separator + names[i];
  if (names.size() > 1) text += " and " + names.back();
  return text;
}

std::optional<glm::vec3> LeaderPosition(Country* country) {
  auto* leader = country ? country->GetMyWorldLeader() : nullptr;
  if (!leader) return std::nullopt;
  return leader->transform().position();
}
}  // namespace

// The first successful lookup turns the record's neighbour names into handles, in the record's
// order, and leaves out names that match no country. Later calls reuse that list, so a change to
// the record's neighbours is not seen once it is cached.
std::vector<Country*> NeighbourService::GetNeighbourCountries(const std::string& formatName) {
  auto& cache = g_neighbours->byCountry;
  auto found = cache.find(formatName);
  if (found == cache.end()) {
    Country* country = WorldService::GetCountry(formatName);
    // Not cached without a record: a lookup before the records exist would otherwise
    // leave the country without neighbours for the rest of the process.
    if (!country || !country->data) return {};
    std::vector<engine::Handle<Country>> list;
    for (const std::string& name : country->data->neighbours)
      if (Country* neighbour = WorldService::GetCountry(name)) list.emplace_back(neighbour);
    found = cache.emplace(formatName, std::move(list)).first;
  }
  // The result is built afresh for each call, so a caller may change it without touching the
  // cache.
  std::vector<Country*> out;
  for (const auto& handle : found->second)
    if (Country* neighbour = handle.get()) out.push_back(neighbour);
  return out;
}

bool NeighbourService::HasDemocraticNeighbours(const std::string& formatName) {
  for (Country* neighbour : GetNeighbourCountries(formatName))
    if (neighbour->GetMyState() == PoliticalState::DEMOCRATIC) return true;
  return false;
}

bool NeighbourService::HasAllianceNeighbour(const std::string& formatName) {
  for (Country* neighbour : GetNeighbourCountries(formatName))
    if (neighbour->HasStatus(CountryStatuses::HAS_ALLIANCE)) return true;
  return false;
}

std::string NeighbourService::GetDemocraticNeighboursAsString(const std::string& formatName,
                                                              const std::string& separator) {
  std::vector<std::string> names;
  for (Country* neighbour : GetNeighbourCountries(formatName))
    if (neighbour->GetMyState() == PoliticalState::DEMOCRATIC) names.push_back(neighbour->data->name);
  return JoinWithAnd(names, separator);
}

int NeighbourService::CalculateCorruptedCountryProtection(Country* country) {
  // Only a corrupt leader gives protection. The check also carries the leader access further down,
  // which has no null test of its own.
  if (!country || !country->HasCorruptLeader()) return 0;
  int protection = 0;
  if (country->IsConnectedWithHQ()) protection += ConnectedWithHQProtection;
  if (country->HasBuilding(BuildingNames::PROPAGANDA_TOWER)) protection += PropagandaTowerProtection;
  if (country->GetMyWorldLeader()->HasStatus(LeaderStatuses::SUPER_CORRUPTED))
    protection += SuperCorruptedLeaderProtection;
  return protection;
}

// The strength is a fixed step, not a sum: a super democracy in the alliance gives 5, not 4 + 3.
// The combined case has to be tested first, or one of the single cases would catch it.
int NeighbourService::CalculateDemocraticOffensive(Country* country) {
  if (!country || country->GetMyState() != PoliticalState::DEMOCRATIC) return 0;
  const bool super = country->HasStatus(CountryStatuses::SUPER_DEMOCRATIC);
  const bool alliance = country->HasStatus(CountryStatuses::HAS_ALLIANCE);
  if (super && alliance) return 5;
  if (super) return 4;
  if (alliance) return 3;
  return 1;
}

// The result may be negative: an offensive of 3 against a protection of 4 gives -1. Callers decide
// whether to clamp it.
int NeighbourService::CalculateDemocraticInfluenceBalance(Country* corrupted, Country* democratic) {
  return CalculateDemocraticOffensive(democratic) - CalculateCorruptedCountryProtection(corrupted);
}

int NeighbourService::CountDemocraticInfluenceFromNeighbour(Country* country, Country* neighbour) {
  if (!country || !neighbour || !country->GetMyWorldLeader()) return 0;
  if (neighbour->GetMyState() != PoliticalState::DEMOCRATIC) return 0;
  // Clamped for each neighbour on its own, so a weak one never cancels a strong one: balances of 3
  // and -2 add up to 3 in CountDemocraticNeighbourValue, not 1.
  return std::max(0, CalculateDemocraticInfluenceBalance(country, neighbour));
}

int NeighbourService::CountDemocraticNeighbourValue(Country* country) {
  if (!country || !country->data) return 0;
  int value = 0;
  for (Country* neighbour : GetNeighbourCountries(country->data->formatName))
    value += CountDemocraticInfluenceFromNeighbour(country, neighbour);
  return value;
}

// Unlike the monthly sum, this takes the single strongest democratic neighbour and keeps the sign.
// Without one it returns the protection negated, as if facing an offensive of 0.
int NeighbourService::CalculateOverallDemocraticInfluenceBalance(Country* corrupted) {
  if (!corrupted) return 0;
  // Empty until a democratic neighbour is found. Starting from 0 would hide negative results:
  // balances of -3 and -1 must give -1.
  std::optional<int> best;
  if (corrupted->data)
    for (Country* neighbour : GetNeighbourCountries(corrupted->data->formatName)) {
      if (neighbour->GetMyState() != PoliticalState::DEMOCRATIC) continue;
      const int balance = CalculateDemocraticInfluenceBalance(corrupted, neighbour);
      best = best ? std::max(*best, balance) : balance;
    }
  return best ? *best : -CalculateCorruptedCountryProtection(corrupted);
}

void NeighbourService::CalculateNeighbourInfluence(Country* country) {
  if (!country || !country->data) return;
  CountryData& record = *country->data;
  if (HasDemocraticNeighbours(record.formatName)) {
    const int value = CountDemocraticNeighbourValue(country);
    // Both fields are written before the conversion test, which reads the total for what remains
    // and last month's value for the pace.
    record.democraticInfluenceTotal += value;
    record.democraticInfluenceLastMonth = value;
    if (WillConvertBecauseOfDemocraticNeighbours(country)) {
      auto* leader = country->GetMyWorldLeader();
      const std::string leaderName = leader ? leader->GetFullName() : "";
      // The news is composed before the conversion starts, so it names the leader and the
      // democratic neighbours as they stand at this moment.
      NotificationService::News(
          record.name + " has become a democracy!",
          "<b>" + record.name + "</b> has been influenced by its democratic neighbours " +
              GetDemocraticNeighboursAsString(record.formatName, ", ") +
              ". The people have agreed and now everyone will decide the country's future! World leader <b>" +
              leaderName + "</b> will pave the way out of corruption.",
          "corruptedToDemocracy", "", 0.4f, LeaderPosition(country), true, 1, false);
      // The conversion is not awaited: the connections below are refreshed without waiting for it
      // to finish.
      engine::Forget(country->ConvertToDemocracy());
    }
  } else {
    // One month without a democratic neighbour wipes what was gathered. A month in which
    // protection cancels their influence keeps the total and adds 0.
    record.democraticInfluenceTotal = 0;
  }
  CountryConnectionService::RefreshConnections(country, true);
}

// More than a question: a call may draw a random number, unlock the propaganda phase or send a
// message, so it should run once for each monthly update. Warnings always come with the answer
// false.
bool NeighbourService::WillConvertBecauseOfDemocraticNeighbours(Country* country) {
  if (!country || !country->data) return false;
  const CountryData& record = *country->data;
  // With a limit of 20, a total of 14 leaves 6 and can only warn; from a total of 20 on, each call
  // rolls for conversion.
  const int remaining = CountryConfig::DemocraticInfluenceBeforeDoubt() - record.democraticInfluenceTotal;
  if (remaining <= 0) {
    const int chance = HasAllianceNeighbour(record.formatName)
                           ? CountryConfig::CorruptedToDemocracyChanceWithAllianceNeighbour()
                           : CountryConfig::CorruptedToDemocracyChanceWithNeighbour();
    // A draw from 1 to 100, as the end 101 is left out: a chance of 25 succeeds on 1 to 25, and 0
    // never does.
    return engine::Random::Range(1, 101) <= chance;
  }
  if (!ShouldWarnPlayerAboutInfluence(country, remaining)) return false;
  // The first warning of all opens the phase and, if the tower is still locked, announces it. Only
  // later warnings bring the leader's message, and only for a country without a tower.
  if (!PhaseService::IsUnlocked(Phases::PROPAGANDA)) {
    PhaseService::Unlock(Phases::PROPAGANDA);
    if (!BuildingService::HasBuildingUnlocked(BuildingNames::PROPAGANDA_TOWER))
      BuildingService::UnlockPropagandaTowerAndNotify(record.name);
  } else if (!country->HasBuilding(BuildingNames::PROPAGANDA_TOWER)) {
    auto* leader = country->GetMyWorldLeader();
    const PoliticalState state = country->GetMyState();
    const std::string text =
        "My country " + ColorService::StateColoredText(record.name, state, true) +
        " is close to being inspired by filthy " +
        ColorService::StateColoredText("democratic", PoliticalState::DEMOCRATIC, true) +
        " neighbours. Build a <b>Propaganda Tower</b> to prevent this from happening.\n\n~ " +
        (leader ? leader->GetFullName() : "") + ", " + ColorService::StateColoredText(record.name, state, false);
    NotificationService::LeaderMessage("Bad neighbour(s) for " + record.name, text,
                                       "DemocraticInfluenceWarning" + std::to_string(TimeService::GetCurrentYear()),
                                       record.formatName, record.formatName, 0, std::nullopt, false, 1, std::nullopt,
                                       false, std::nullopt);
  }
  return false;
}

bool NeighbourService::ShouldWarnPlayerAboutInfluence(Country* country, int remainingInfluence) {
  if (!country || !country->data) return false;
  const int lastMonth = country->data->democraticInfluenceLastMonth;
  // Without influence last month there is no pace to project, and the division below would have a
  // zero divisor.
  if (lastMonth <= 0) return false;
  // Rounded up to whole months at last month's pace: 7 remaining at 3 a month is 2.33, so 3
  // months, which warns when the threshold is 3 or more. The casts keep the fraction that integer
  // division would drop.
  const float months = std::ceil(static_cast<float>(remainingInfluence) / static_cast<float>(lastMonth));
  return months <= static_cast<float>(CountryConfig::DemocraticInfluenceWarningThresholdMonths());
}

// Steps count borders from the start, which is itself reached at depth 0: 1 step covers it and its
// direct neighbours. Zero or fewer steps do nothing at all.
void NeighbourService::SpreadSuspicionToNeighbours(const std::string& startFormatName,
                                                   const std::string& culpritFormatName, int steps, int strength,
                                                   bool pierceCorrupted) {
  if (steps <= 0) return;
  Country* start = WorldService::GetCountry(startFormatName);
  if (!start || !WorldService::GetCountry(culpritFormatName)) return;

  struct Reached {
    engine::Handle<WorldLeader> leader;
    int depth;
    bool hadSuspicious;
  };
  std::vector<Reached> reached;
  // Countries are marked when queued, not when taken out, so each is handled once and at its
  // shortest distance even if several neighbours lead to it.
  std::set<std::string> visited{startFormatName};
  std::deque<std::pair<Country*, int>> queue{{start, 0}};
  while (!queue.empty()) {
    auto [country, depth] = queue.front();
    queue.pop_front();
    WorldLeader* leader = country->GetMyWorldLeader();
    const WorldLeaderData* record = leader ? leader->data.get() : nullptr;
    // Dead, lost and corrupted leaders gain no suspicion. That alone does not stop the wave;
    // whether it goes on is decided further down.
    if (record && record->alive && record->state != PoliticalState::LOST &&
        record->state != PoliticalState::CORRUPTED) {
      // Read before the suspicion is added, so that the reaction later knows what the leader was
      // like before the wave.
      const bool had = leader->HasStatus(LeaderStatuses::SUSPICIOUS);
      SuspectService::AddSuspectedCountry(leader, culpritFormatName, strength, false);
      reached.push_back({leader, depth, had});
    }
    if (depth >= steps) continue;
    // The start is exempt, so a wave can leave a corrupted or lost country. Beyond it, lost
    // countries always block, corrupted ones unless pierceCorrupted is set, and a country without
    // a leader lets the wave through.
    if (depth > 0 && record &&
        (record->state == PoliticalState::LOST || (record->state == PoliticalState::CORRUPTED && !pierceCorrupted)))
      continue;
    for (Country* neighbour : GetNeighbourCountries(country->data ? country->data->formatName : country->name())) {
      if (!neighbour->data || !visited.insert(neighbour->data->formatName).second) continue;
      queue.emplace_back(neighbour, depth + 1);
    }
  }
  // The reactions start only after the whole walk, when every reached leader already has the
  // suspicion.
  for (const Reached& r : reached)
    if (r.leader) engine::Forget(ShowSuspicionWaveVisualAsync(r.leader.get(), r.depth, r.hadSuspicious));
}

engine::Task<void> NeighbourService::ShowSuspicionWaveVisualAsync(WorldLeader* leaderPtr, int depth,
                                                                  bool hadSuspicious) {
  // The handle is taken before the wait, because the leader may be gone by the time the coroutine
  // resumes and the plain pointer would not show it.
  engine::Handle<WorldLeader> leader(leaderPtr);
  // The start and its direct neighbours both react at once; depth 3 waits for 2 layers.
  const int layers = std::max(0, depth - 1);
  // Real time: the wave is only what the player sees, and operations often end while the
  // game is paused behind a dialog.
  if (layers > 0) co_await engine::DelayReal(layers * static_cast<double>(SuspicionWaveDelayPerLayer));
  // Checked again here, since the leader may have died or disappeared during the delay.
  if (!leader || !leader->data || !leader->data->alive) co_return;
  PortraitService::ChangeMoodPortrait(leader.get());
  StatusService::Refresh(leader.get());
  leader->ShowSuspicionReaction(hadSuspicious);
}

}  // namespace graft
