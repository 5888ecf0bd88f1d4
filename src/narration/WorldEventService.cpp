/*
 * Schedules world events: it keeps a list of definitions the player has not yet experienced,
 * starts at most one per pass and records it in the save until it is finished.
 * ProcessAllEventsAsync takes the first definition whose rules match, rolls its probability, and
 * RunEvent builds the event and gives it to the modal. WorldEventDone then retires it, while
 * ResumePendingEventAsync shows a recorded event again after a load. Random choices are hashes of
 * the seed, the definition, the date and a salt, so repeating one with the same inputs gives the
 * same result.
 */
#include "narration/WorldEventService.h"

#include <algorithm>

#include "core/DataManagerService.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/GameStateService.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "core/records/GameState.h"
#include "engine/core/Format.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/scene/Scene.h"
#include "narration/WorldEventConfig.h"
#include "narration/WorldEventKinds.h"
#include "narration/WorldEventModal.h"
#include "narration/WorldEventRuleService.h"
#include "narration/WorldEventTestService.h"
#include "presentation/AudioService.h"
#include "world/Country.h"

namespace graft {
namespace {
// The list, its flag and the cached modal are cleared by Reset, but ruleSessions keeps counting so
// that rule session ids are not reused.
struct SchedulerState {
  std::vector<std::shared_ptr<const WorldEventSpecification>> remaining;
  bool isInitialized = false;
  engine::Handle<WorldEventModal> cachedModal;
  // While a pending event from a save is set up again, its keys use the date it was
  // registered on (the calendar may have moved on before the quit), so it picks the same.
  std::optional<PendingWorldEventState> keyDate;
  int ruleSessions = 0;
};
engine::StaticState<SchedulerState> g_scheduler;

GameState* State() {
  auto* engine = GameEngine::Instance();
  return engine ? engine->CurrentGameState.get() : nullptr;
}

// Also drops null entries. Pass a copy of the identifier, not a reference into a definition, since
// erasing can release the definition while the comparison is still running.
void RemoveFromRemaining(const std::string& id) {
  auto& list = g_scheduler->remaining;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& d) { return !d || d->identifier == id; }),
             list.end());
}
}  // namespace

// Chains FNV-1a over the parts, each call continuing from the previous hash, so both the order and
// the content of the parts matter. Changing either changes every ordering and roll built on it.
std::int32_t WorldEventService::HashDeterministic(const std::vector<std::optional<std::string>>& parts) {
  std::uint32_t h = engine::kFnv1aOffsetBasis;
  for (const auto& part : parts) {
    // An absent part adds nothing at all, while an empty text still adds the separator below, so
    // the two give different input to the hash.
    if (!part) continue;
    h = engine::Fnv1a32Utf8(*part, h);
    // Mixes a separator after each part; without it, the parts "1", "23" and "12", "3" would feed
    // the same bytes and give the same key.
    h = (h ^ 0x7Cu) * engine::kFnv1aPrime;
  }
  // Turns 0 into 1, so the key is never zero when GetDeterministicRange seeds its generator with
  // it.
  if (h == 0 || h == 1) h = 1;
  return static_cast<std::int32_t>(h);
}

// A stored seed of 0 counts as not set; the seed is then generated from the session id, or from an
// empty text when there is no game state or no id.
int WorldEventService::CurrentSeed() {
  auto* engine = GameEngine::Instance();
  const GameState* state = engine ? engine->CurrentGameState.get() : nullptr;
  if (state && state->seed != 0) return state->seed;
  return GameStateService::GenerateSeed(state ? state->sessionId.value_or("") : "");
}

// The key holds for one day: the same definition and salt give the same value until the date
// changes. A missing salt and an empty one are treated alike.
std::int32_t WorldEventService::GetDeterministicSortKey(const WorldEventSpecification* specification,
                                                        const std::optional<std::string>& salt) {
  // A definition's identifier is a plain text here, never absent; without a definition it
  // is the empty text.
  std::optional<std::string> identifier = specification ? specification->identifier : std::string();
  const auto& at = g_scheduler->keyDate;
  const int year = at ? at->year : TimeService::GetCurrentYear();
  const int month = at ? at->month : TimeService::GetCurrentMonth();
  const int day = at ? at->day : TimeService::GetCurrentDay();
  return HashDeterministic({std::to_string(CurrentSeed()), identifier, std::to_string(year), std::to_string(month),
                            std::to_string(day), salt.value_or("")});
}

// The upper bound is excluded, and an empty or reversed range returns minInclusive without
// drawing: 5 to 5 gives 5.
int WorldEventService::GetDeterministicRange(const WorldEventSpecification* specification, const std::string& salt,
                                             int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto key = static_cast<std::uint32_t>(GetDeterministicSortKey(specification, salt));
  // A new generator is made for each call, so repeated calls with the same salt on the same day
  // return the same number. Separate draws for one definition need different salts.
  engine::Xorshift128 generator(key);
  return generator.Range(minInclusive, maxExclusive);
}

// The result depends on the names and keys, not on the order of the input, so a caller can take
// the first few as a repeatable random pick. Null countries and those without data are left out,
// so the result can be shorter than the input.
std::vector<Country*> WorldEventService::OrderDeterministically(const std::vector<Country*>& countries,
                                                                const WorldEventSpecification* specification,
                                                                const std::string& salt) {
  struct Keyed {
    std::int32_t key;
    Country* country;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(countries.size());
  for (Country* country : countries) {
    if (!country || !country->data) continue;
    keyed.push_back({GetDeterministicSortKey(specification, salt + ":" + country->data->formatName), country});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    // Equal hashes fall back to the name; otherwise their order could change with the order of the
    // input.
    return a.country->data->formatName < b.country->data->formatName;
  });
  std::vector<Country*> ordered;
  ordered.reserve(keyed.size());
  for (const auto& k : keyed) ordered.push_back(k.country);
  return ordered;
}

// A probability of 0 means the configured base probability, not "no chance". The draw is 0 to 99,
// so a threshold of 30 passes on 0 to 29, and 100 or more passes on every draw.
bool WorldEventService::RollEventProbability(const WorldEventSpecification* specification) {
  if (!specification) return false;
  const int threshold = specification->probability == 0 ? WorldEventConfig::baseProbability : specification->probability;
  return GetDeterministicRange(specification, "probability", 0, 100) < threshold;
}

// ---- scheduler -------------------------------------------------------------------------

bool WorldEventService::IsTestSequenceRunning() { return WorldEventTestService::IsRunningTestSequence(); }

void WorldEventService::Reset() {
  auto& s = *g_scheduler;
  s.remaining.clear();
  s.isInitialized = false;
  s.cachedModal = {};
  s.keyDate.reset();
}

// Fills the list once, and later calls return at once while the flag is set. Definitions with
// blank identifiers are skipped, since the experienced list and the pending record both work by
// identifier. With no player data, nothing counts as experienced.
engine::Task<void> WorldEventService::EnsureInitializedAsync() {
  if (g_scheduler->isInitialized) co_return;
  auto init = co_await DataManagerService::LoadGameInitDataAsync();
  auto& s = *g_scheduler;
  if (s.isInitialized) co_return;  // an overlapping build finished first, from the same data
  s.remaining.clear();
  const auto& all = init->worldEventSpecifications;
  if (all.empty()) {
    engine::Log::Info("WorldEventService: Loaded 0 world events. No world event specifications found.");
    s.isInitialized = true;
    co_return;
  }
  const PlayerData* player = PlayerService::GetPlayerData();
  const std::vector<std::string> none;
  const auto& experienced = player ? player->worldEventsExperienced : none;
  int experiencedCount = 0, invalid = 0;
  for (const auto& d : all) {
    if (engine::IsBlank(d.identifier)) {
      engine::Log::Warning("WorldEventService: Encountered world event specification without identifier.");
      ++invalid;
      continue;
    }
    if (std::find(experienced.begin(), experienced.end(), d.identifier) != experienced.end()) {
      ++experiencedCount;
      continue;
    }
    // This shared_ptr points at one definition but shares ownership of the whole init data, so the
    // definition stays valid as long as any holder keeps it, without a copy.
    s.remaining.push_back(std::shared_ptr<const WorldEventSpecification>(init, &d));
  }
  std::vector<std::pair<std::int32_t, std::shared_ptr<const WorldEventSpecification>>> keyed;
  // The key includes the date, so the order of the list depends on the day it is built. Equal keys
  // keep the order of the data.
  for (auto& d : s.remaining) keyed.emplace_back(GetDeterministicSortKey(d.get(), "event-load-order"), d);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  s.remaining.clear();
  for (auto& [key, d] : keyed) s.remaining.push_back(d);
  engine::Log::Info(engine::Format("WorldEventService: Loaded {0} remaining world events. ", s.remaining.size()) +
                    engine::Format("Total={0}, Experienced={1}, Invalid={2}.", all.size(), experiencedCount, invalid));
  s.isInitialized = true;
}

// Only the flag is dropped here; the old list stays readable until the load completes and replaces
// it.
engine::Task<void> WorldEventService::RebuildEventListAsync() {
  g_scheduler->isInitialized = false;
  co_await EnsureInitializedAsync();
}

// A record with a blank event id counts as no pending event, so it does not hold up the scheduler.
bool WorldEventService::HasPendingEvent() {
  const GameState* state = State();
  return state && state->pendingWorldEvent && !engine::IsBlank(state->pendingWorldEvent->eventId);
}

// A pending event blocks the pass, so a second event cannot overwrite the record of the one still
// open.
engine::Task<void> WorldEventService::ProcessAllEventsAsync() {
  co_await EnsureInitializedAsync();
  if (HasPendingEvent() || g_scheduler->remaining.empty()) co_return;
  const std::string session = "world-event-tick-" + std::to_string(++g_scheduler->ruleSessions);
  // The destructor clears the rule session on every way out of the coroutine body below, including
  // an exception, so its cached values do not pile up.
  struct Close {
    std::string id;
    ~Close() { WorldEventRuleService::ClearSession(id); }
  } closeSession{session};
  // Walks a copy because RegisterEventRolled erases from the live list, which would invalidate the
  // iterators of this loop.
  const auto copy = g_scheduler->remaining;
  for (const auto& d : copy) {
    if (!d || !WorldEventRuleService::DoRulesMatch(d.get(), session)) continue;
    // The roll is overridden during a test sequence, so a definition whose rules match then runs
    // even when its roll fails.
    if (RollEventProbability(d.get()) || IsTestSequenceRunning()) {
      RunEvent(d, false, true);
    } else {
      engine::Log::Info("WorldEventService: Event '" + d->identifier + "' matched rules but failed probability roll.");
      // A failed roll retires the event for good, so it does not get a new chance each pass.
      RegisterEventRolled(d.get());
    }
    // The first match ends the pass, whether it was shown or not. With A, B and C in the list, if
    // A's rules fail and B matches but loses its roll, B is retired and C waits for the next pass.
    break;
  }
}

// Returns true only when the event reached the modal. The definition and the type are set before
// Setup runs, so the event can read them there.
bool WorldEventService::RunEvent(const std::shared_ptr<const WorldEventSpecification>& specification, bool test,
                                 bool persistPending) {
  if (!specification) return false;
  // The name serves only the warning below; a type without an enum name is shown as its number.
  const std::string member = engine::EnumName(specification->worldEventType).empty()
                                 ? std::to_string(static_cast<int>(specification->worldEventType))
                                 : std::string(engine::EnumName(specification->worldEventType));
  std::shared_ptr<WorldEventBase> event = MakeWorldEvent(specification->worldEventType);
  if (!event) {
    engine::Log::Warning("WorldEventService: Could not find event class '" + member + "'.");
    return false;
  }
  event->worldEventSpecification = specification;
  event->worldEventType = specification->worldEventType;
  event->Setup(specification);
  return DisplayAndStart(std::move(event), test, persistPending);
}

bool WorldEventService::DisplayAndStart(std::shared_ptr<WorldEventBase> worldEvent, bool test, bool persistPending) {
  if (!worldEvent) return false;
  // The modal is looked up before anything is saved, hidden or played, so a failure here leaves no
  // pending record behind.
  WorldEventModal* modal = GetWorldEventModal();
  if (!modal) return false;
  // Must come before the event is moved into Show below. A resumed event passes false for
  // persistPending and keeps the record, with its first date, that is already in the save.
  if (persistPending && !test) RegisterPendingEvent(worldEvent->worldEventSpecification.get());
  if (auto* root = GUIService::GetInterfaceRoot()) root->HideAllGameMessages();
  if (!test) AudioService::PlaySFX("event_trumpet", 1.0f);
  // Show is started but not awaited, so true means the event was handed over, not that the player
  // has finished it.
  engine::Forget(modal->Show(std::move(worldEvent), test));
  return true;
}

// Saves at once, so quitting while the event is open leaves a record to resume from. The stored
// date is the one ResumePendingEventAsync uses to rebuild the same keys.
void WorldEventService::RegisterPendingEvent(const WorldEventSpecification* specification) {
  if (!specification || engine::IsBlank(specification->identifier)) return;
  GameState* state = State();
  if (!state) return;
  state->pendingWorldEvent = PendingWorldEventState{specification->identifier, TimeService::GetCurrentDay(),
                                                    TimeService::GetCurrentMonth(), TimeService::GetCurrentYear()};
  GameEngineService::SaveGame();
}

// A blank id clears whatever is pending; any other id clears only its own record. Saving is left
// to the caller.
void WorldEventService::ClearPendingEvent(const std::string& eventId) {
  GameState* state = State();
  if (!state || !state->pendingWorldEvent) return;
  if (engine::IsBlank(eventId) || state->pendingWorldEvent->eventId == eventId) state->pendingWorldEvent.reset();
}

// Experienced mark, list and pending record are all updated before the single save, so a loaded
// game does not find a finished event still pending. The next test event starts only after that.
void WorldEventService::WorldEventDone(WorldEventBase* worldEvent) {
  if (!worldEvent || !worldEvent->worldEventSpecification) return;
  PlayerData* player = PlayerService::GetPlayerData();
  if (!player) return;
  const std::string id = worldEvent->worldEventSpecification->identifier;
  player->MarkWorldEventExperienced(id);
  RemoveFromRemaining(id);
  ClearPendingEvent(id);
  GameEngineService::SaveGame();
  if (IsTestSequenceRunning()) {
    engine::Log::Info("[WorldEventTest] Continuing test sequence after done. id=" + id);
    WorldEventTestService::RunNextTestEvent();
  }
}

// Retires a definition that lost its roll in the same way as a finished one, but touches no
// pending record, since none was made for it.
void WorldEventService::RegisterEventRolled(const WorldEventSpecification* specification) {
  if (!specification || engine::IsBlank(specification->identifier)) return;
  PlayerData* player = PlayerService::GetPlayerData();
  if (!player) return;
  const std::string id = specification->identifier;  // the definition may leave the list below
  player->MarkWorldEventExperienced(id);
  RemoveFromRemaining(id);
}

// Returns true only if the event is shown again; its record then stays until WorldEventDone clears
// it. An event already marked experienced is absent from the rebuilt list, so its record is
// dropped as not found.
engine::Task<bool> WorldEventService::ResumePendingEventAsync() {
  co_await EnsureInitializedAsync();
  GameState* state = State();
  if (!state || !state->pendingWorldEvent || engine::IsBlank(state->pendingWorldEvent->eventId)) co_return false;
  const PendingWorldEventState pending = *state->pendingWorldEvent;
  std::shared_ptr<const WorldEventSpecification> definition;
  for (const auto& d : g_scheduler->remaining)
    if (d && d->identifier == pending.eventId) {
      definition = d;
      break;
    }
  bool shown = false;
  if (definition) {
    // Valid saved dates make the keys of the registration day; a record without one uses
    // the calendar, as before.
    if (pending.year >= 1 && pending.month >= 1 && pending.month <= 12 && pending.day >= 1 && pending.day <= 31)
      g_scheduler->keyDate = pending;
    shown = RunEvent(definition, false, false);
    // The saved date may apply only during RunEvent. Left in place, it would tie all later rolls
    // and orderings to the old day.
    g_scheduler->keyDate.reset();
    if (shown) co_return true;
  }
  // Whatever the reason it cannot show, the record must not block every later event.
  engine::Log::Warning("WorldEventService: Pending world event '" + pending.eventId +
                       "' could not be found. Clearing pending state.");
  if (GameState* s = State()) s->pendingWorldEvent.reset();
  GameEngineService::SaveGame();
  co_return false;
}

// Looks the modal up in the scene only when the cached handle yields nothing. A failed lookup is
// not remembered, so the next call tries again.
WorldEventModal* WorldEventService::GetWorldEventModal() {
  if (auto* m = g_scheduler->cachedModal.get()) return m;
  auto* go = engine::Scene::Find("GameGUI/GameModals/WorldEventModal");
  auto* modal = go ? go->GetComponent<WorldEventModal>() : nullptr;
  if (!modal) {
    engine::Log::Warning("WorldEventService: WorldEventModal not found.");
    return nullptr;
  }
  g_scheduler->cachedModal = modal;
  return modal;
}

// Returns a copy, so a caller can go through it while events are being retired from the live list.
std::vector<std::shared_ptr<const WorldEventSpecification>> WorldEventService::GetRemainingEvents() {
  return g_scheduler->remaining;
}
// Also false before the list has been loaded, so call EnsureInitializedAsync first if "none left"
// has to be told from "not loaded".
bool WorldEventService::HasRemainingEvents() { return !g_scheduler->remaining.empty(); }
std::string WorldEventService::GetEventId(const WorldEventSpecification* specification) {
  return specification ? specification->identifier : std::string();
}

}  // namespace graft
