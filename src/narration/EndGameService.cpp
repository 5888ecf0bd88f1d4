// The end-game coalition and its two messages.
#include "narration/EndGameService.h"

#include <algorithm>
#include <utility>

#include "core/Phases.h"
#include "core/Player.h"
#include "core/records/WorldData.h"
#include "engine/core/Random.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "operations/PoliceService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace graft {
namespace {
using PS = PoliticalState;

// Counts by adding a bool per country, skipping null entries. Both limits, for starting and for
// ending the end game, are compared with this number.
int DemocraticCount() {
  int d = 0;
  for (Country* c : WorldService::GetCountries()) d += c && c->IsDemocratic();
  return d;
}

void SetPause(int months) {
  World* world = WorldService::GetWorld();
  if (world && world->data) world->data->pauseEndGameProcess = months;
}

// Keeps the order of WorldLeaderService; the first in the list signs the messages. Entries are
// non-null and have a record, which the helpers below rely on.
std::vector<WorldLeader*> LivingDemocrats() {
  std::vector<WorldLeader*> out;
  for (WorldLeader* l : WorldLeaderService::GetAll())
    if (l && l->data && l->IsDemocratic() && l->data->alive) out.push_back(l);
  return out;
}

std::string CountryName(WorldLeader* l) {
  Country* c = l->GetMyCountry();
  return c && c->data ? c->data->name : l->data->countryFormatName;
}

std::string Signature(WorldLeader* l) {
  return "\n\n-- " + l->GetFullName() + ", " + ColorService::StateColoredText(CountryName(l), l->data->state, false);
}

void FromLeader(WorldLeader* l, const std::string& title, const std::string& text, const std::string& key) {
  NotificationService::LeaderMessage(title, text, key, l->data->countryFormatName, "", 0, std::nullopt, true, 1,
                                     std::nullopt, false, std::nullopt);
}

}  // namespace

// More than a question: it can unlock the phase and send the opening message. Unlocking needs both
// few enough democracies and an Exposed stat above its limit. Once the phase is unlocked these are
// not tested again here, and ProgressEndGame is what removes it.
bool EndGameService::IsEndGame() {
  if (!PhaseService::IsUnlocked(Phases::END_GAME)) {
    if (DemocraticCount() > EndGameConfig::numberOfDemocraticCountriesLeft ||
        PlayerLogService::GetStat(StatNames::Exposed) <= EndGameConfig::exposedLimit)
      return false;
    PhaseService::Unlock(Phases::END_GAME);
  }
  ShowEndGameNotificationIfNeeded();
  return true;
}

// Ends the end game when enough democracies are back, otherwise starts the next police wave. The
// pause is set in both cases, 7 after the end and 4 after a wave, even if the wave turns out
// empty.
void EndGameService::ProgressEndGame() {
  if (ShouldStopEndGame()) {
    PhaseService::Remove(Phases::END_GAME);
    ShowEndGameVictoryNotification();
    SetPause(7);
    return;
  }
  engine::Forget(RunEndGame());
  SetPause(4);
}

bool EndGameService::ShouldStopEndGame() {
  return DemocraticCount() >= EndGameConfig::numberOfDemocraticCountriesToRecover;
}

// Tops the police up to one per democracy. With 5 democracies and 2 police live, 3 are created,
// from the first 3 democracies in the list. If just A and B are corrupted, and the random order is
// A, B, the targets are A, B, A.
engine::Task<void> EndGameService::RunEndGame() {
  const std::vector<Country*> democracies = WorldService::GetCountries(PS::DEMOCRATIC);
  std::vector<Country*> corrupted = WorldService::GetCountries(PS::CORRUPTED);
  if (democracies.empty() || corrupted.empty()) co_return;
  const std::size_t live = PoliceService::GetPolices().size();
  // This return also protects the unsigned subtraction below, which would wrap round to a huge
  // count with more police than democracies.
  if (live >= democracies.size()) co_return;
  const std::size_t n = democracies.size() - live;
  // The targets in an order by random keys.
  std::vector<std::pair<float, Country*>> keyed;
  for (Country* c : corrupted) keyed.emplace_back(engine::Random::Value(), c);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The four lists run in step: index i describes one police unit.
  std::vector<std::string> origins, targets;
  std::vector<int> levels, tiers;
  for (std::size_t i = 0; i < n && i < democracies.size(); ++i) {
    Country* origin = democracies[i];
    origins.push_back(origin->data->formatName);
    levels.push_back(origin->data->militaryLevel);
    tiers.push_back(PoliceService::GetAvailableMaxTier(origin));
    targets.push_back(keyed[i % keyed.size()].second->data->formatName);
  }
  // Names and numbers were read before the first wait: a country may be gone after it.
  for (std::size_t i = 0; i < origins.size(); ++i)
    co_await PoliceService::CreateWorldPolice(origins[i], levels[i], tiers[i], 2, static_cast<int>(i), targets[i],
                                              PoliceBehaviours::GUARDIAN);
}

void EndGameService::ShowEndGameNotificationIfNeeded() {
  // IsEndGame comes here on each call that finds the phase open; the guid keeps the message from
  // being sent again.
  if (!NotificationService::HasBeenNotifiedBefore(EndGameNotificationGuid)) ShowEndGameNotification();
}

void EndGameService::ShowEndGameNotification() {
  const auto democrats = LivingDemocrats();
  if (democrats.empty()) {
    // With no living democratic leader to sign, the text goes out as news under the same guid, so
    // it counts as the opening message too.
    NotificationService::News("Global Emergency",
                              "The world stands on the brink. Evil has spread too far. The remaining " +
                                  ColorService::StateColoredText("democratic", PS::DEMOCRATIC, false) +
                                  " nations are forming a final push to purge you and your corrupt regime.",
                              EndGameNotificationGuid, "", 0, std::nullopt, true, 1, false);
    return;
  }
  std::string names;
  for (std::size_t i = 0; i < democrats.size(); ++i)
    names += (i ? ", " : "") + ColorService::StateColoredText(CountryName(democrats[i]), democrats[i]->data->state, false);
  WorldLeader* l = democrats.front();
  FromLeader(l, "Global Emergency",
             "The world stands on the brink. Evil has spread too far.\n\nThe remaining democratic nations are forming a "
             "final push to purge you and your corrupt regime.\n\nParticipating countries:\n" +
                 names + Signature(l),
             EndGameNotificationGuid);
}

void EndGameService::ShowEndGameVictoryNotification() {
  const auto democrats = LivingDemocrats();
  // Without a signer the message is dropped, while ProgressEndGame still ends the phase and sets
  // the pause.
  if (democrats.empty()) return;
  WorldLeader* l = democrats.front();
  FromLeader(l, "Democracy Prevails",
             "Through cooperation and determination, the corrupt countries have been dismantled. We will now focus on "
             "rebuilding the world." +
                 Signature(l),
             "successfulCorruptionBroughtDown");
}

}  // namespace graft
