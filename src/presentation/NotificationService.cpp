/*
 * Decides which messages reach the screen and shows them one at a time. A record from a builder is
 * stored in the history, checked against the tutorial setting and its display count, and queued; a
 * low-priority one first waits in the player's data until the message intensity leaves room. The
 * front record then passes through a routine that waits out camera focus, delay and overlays
 * before a panel is filled. When the panel reports that it is hidden, the record's action runs and
 * the next one starts. The busy flag ties these steps together and must be cleared on each way
 * out, or the queue stops.
 */
#include "presentation/NotificationService.h"

#include <algorithm>
#include <array>
#include <deque>
#include <exception>
#include <map>
#include <set>

#include "core/EventManager.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/Player.h"
#include "core/records/PlayerPreferences.h"
#include "core/WorldTimer.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "presentation/AudioService.h"
#include "presentation/CameraService.h"
#include "presentation/NotificationFolderService.h"
#include "presentation/NotificationPanels.h"

namespace graft {
namespace {

using Mode = Notification::DisplayMode;

// The five panels, by display mode, each on its root under "GameGUI/GameModals/Notifications/".
struct PanelSlot {
  Mode mode;
  const char* path;
  // Both handles are filled by EnsureRefs when first needed, and again if the object they pointed
  // to is gone.
  engine::Handle<engine::GameObject> root;
  engine::Handle<NotificationBase> panel;
};

struct NotificationState {
  std::deque<NotificationPtr> queue;
  // Keyed by the pointer: identity, never content.
  std::map<NotificationPtr, NotificationService::Action> hiddenActions;
  // Records already put in the queue but not yet prepared for display. They are still in the
  // player's deferred list, and each takes up one place under the intensity limit.
  std::set<NotificationPtr> releasedLowPriority;
  // Low-priority records that were prepared for display (taken from the deferred list,
  // stored, counted) and then taken back by HideAllNotifications: shown again as they are.
  std::set<NotificationPtr> preparedLowPriority;
  // Raised when a record leaves the queue and kept until its action has run. It can be true while
  // displayed is null: the record is then still in its routine, or its action is running.
  bool isDisplaying = false;
  NotificationPtr displayed;
  bool hidingAll = false;
  // Raised by Reset so that a display routine of the thrown-away game never shows its record.
  std::uint64_t generation = 0;
  // The display routine started last, kept so that Reset can stop it.
  engine::RoutineId routine;
  NotificationService::PortraitTargetCheck portraitTargetCheck;
  EventManager::Subscription onMonthChange;
  // Looked up by mode, so the order is free. Misc has no slot because such records go to the
  // history alone.
  std::array<PanelSlot, 5> panels{{
      {Mode::News, "GameGUI/GameModals/Notifications/Newspaper", {}, {}},
      {Mode::NewsWithPortrait, "GameGUI/GameModals/Notifications/NewspaperPortrait", {}, {}},
      {Mode::Intel, "GameGUI/GameModals/Notifications/Intel", {}, {}},
      {Mode::BossMessage, "GameGUI/GameModals/Notifications/BossMessage", {}, {}},
      {Mode::LeaderMessage, "GameGUI/GameModals/Notifications/LeaderMessage", {}, {}},
  }};
};
engine::StaticState<NotificationState> g_notifications;

bool OverlayIsActive() {
  return GUIService::OverlayIsActive();
}

// Each new month may release deferred low-priority messages. The service listens from its
// first deferral or set-up on, after the month's rules: the player's message intensity for
// the new month is fresh by the time this runs, whoever subscribed first.
void ListenForNewMonths() {
  auto& s = *g_notifications;
  // Called at each deferral and at each reset, so a subscription already held is kept.
  if (s.onMonthChange) return;
  // Only the address matters, as the listener's identity. Being static, it stays valid for as long
  // as the subscription does.
  static const char kOwner = 0;
  s.onMonthChange = EventManager::StartListening<TimeChangedEvent>(
      GameEvents::MonthChange, &kOwner, "DisplayLowPriorityMessagesIfPossible",
      [](TimeChangedEvent) { NotificationService::DisplayLowPriorityMessagesIfPossible(); }, nullptr,
      ListenOrder::AfterRules);
}

// A missing engine counts as a run that is not going on.
bool GameIsRunning() {
  auto* engine = GameEngine::Instance();
  return engine && engine->GameIsRunning;
}

// Null means either that the mode has no slot or that the slot's panel has not been found, so
// EnsureRefs should run first.
NotificationBase* PanelFor(Mode mode) {
  for (auto& slot : g_notifications->panels)
    if (slot.mode == mode) return slot.panel.get();
  return nullptr;
}

// Clears the busy flag when a display routine's frame is destroyed before it handed its
// record on (its host was disabled or destroyed), so the queue does not stall for good.
struct RoutineGuard {
  // The generation the routine was started in. If it began in generation 2 and Reset has since
  // moved on to 3, its end must not clear the flag, which may by then belong to a record of the
  // new game.
  std::uint64_t generation;
  bool handedOver = false;
  ~RoutineGuard() {
    if (!handedOver && g_notifications->generation == generation) g_notifications->isDisplaying = false;
  }
};

// Runs in real time, one step per frame, so it goes on while the game is paused.
engine::Routine DisplayRoutine(NotificationPtr notification, std::uint64_t generation) {
  RoutineGuard guard{generation};
  auto& s = *g_notifications;
  // Asked again here because the player may have turned the tutorial off while the memo stood in
  // the queue.
  if (NotificationService::ShouldSuppressTutorialNotification(notification)) {
    // Set before the next record is started: that record raises the busy flag again, and the
    // guard, which runs when this frame ends, would otherwise clear it.
    guard.handedOver = true;
    NotificationService::CompleteNotification(notification);
    s.isDisplaying = false;
    NotificationService::DisplayNextIfNotBusy();
    co_return;
  }
  if (notification->FocusPosition) {
    CameraService::FocusOn(notification->FocusPosition->ToVector3());
    double wait = NotificationService::FocusWaitSeconds;
    // Waits at least one frame, whatever the wait is. The countdown stands still under an overlay,
    // so the player gets the full time looking at the place in focus.
    do {
      if (!OverlayIsActive()) wait -= engine::Time::unscaledDeltaTime();
      co_await engine::wait::NextFrame{};
      // Reset can run during any of these waits, so the generation is compared after each one. On
      // this way out the guard finds a different generation too and leaves the flag alone.
      if (s.generation != generation) co_return;
    } while (wait > 0);
  }
  double remaining = notification->DelaySeconds;
  // A delay of 0 passes without waiting a frame. A delay of 1 second at 0.25 seconds a frame takes
  // four frames, and longer if an overlay is open for some of them.
  while (remaining > 0) {
    if (!OverlayIsActive()) remaining -= engine::Time::unscaledDeltaTime();
    co_await engine::wait::NextFrame{};
    if (s.generation != generation) co_return;
  }
  // Catches an overlay that was opened during the waits or was there when they ended. The message
  // is held here, not put back in the queue.
  while (OverlayIsActive()) {
    co_await engine::wait::NextFrame{};
    if (s.generation != generation) co_return;
  }
  // From here on the flag is cleared by Display and what follows it, or by the branch below.
  guard.handedOver = true;
  if (GameIsRunning()) {
    NotificationService::Display(notification);
  } else {
    // The run ended on the way: the message is dropped, but its caller still hears of it.
    s.isDisplaying = false;
    s.preparedLowPriority.erase(notification);
    NotificationService::CompleteNotification(notification);
  }
}

}  // namespace

// ---- builders ----------------------------------------------------------------------

void NotificationService::News(const std::string& title, const std::string& message, const std::string& guid,
                               const std::string& link, float focusTime, std::optional<glm::vec3> focus, bool preview,
                               int times, bool lowPriority) {
  // The fixed arguments mean no portrait, not a tutorial memo, and no header title.
  ShowOrQueue(std::make_shared<Notification>(title, message, Mode::News, guid, std::nullopt, link, focusTime, focus,
                                             preview, times, false, std::nullopt, lowPriority));
}

void NotificationService::NewsWithPortrait(const std::string& title, const std::string& message,
                                           const std::string& portrait, const std::string& guid,
                                           const std::string& link, float focusTime, std::optional<glm::vec3> focus,
                                           bool preview, int times, bool lowPriority) {
  // Refused before a record exists, so it leaves no trace in the history or the counts. Display
  // asks again, since the target can be gone by the time the queue gets there.
  if (!HasDisplayablePortraitTarget(portrait)) return;
  ShowOrQueue(std::make_shared<Notification>(title, message, Mode::NewsWithPortrait, guid, portrait, link, focusTime,
                                             focus, preview, times, false, std::nullopt, lowPriority));
}

void NotificationService::Intel(const std::string& title, const std::string& message, const std::string& guid,
                                const std::string& link, float focusTime, std::optional<glm::vec3> focus, bool preview,
                                int times, bool lowPriority) {
  ShowOrQueue(std::make_shared<Notification>(title, message, Mode::Intel, guid, std::nullopt, link, focusTime, focus,
                                             preview, times, false, std::nullopt, lowPriority));
}

void NotificationService::BossMessage(const std::string& title, const std::string& message, const std::string& guid,
                                      const std::string& link, float focusTime, std::optional<glm::vec3> focus,
                                      bool preview, int times, bool store, Action onHidden, bool tutorial,
                                      bool lowPriority) {
  auto notification = std::make_shared<Notification>(title, message, Mode::BossMessage, guid, std::nullopt, link,
                                                     focusTime, focus, preview, times, tutorial, std::nullopt,
                                                     lowPriority);
  // Registered before ShowOrQueue, which may complete the record at once and would then find no
  // action to run.
  if (onHidden) g_notifications->hiddenActions[notification] = std::move(onHidden);
  ShowOrQueue(notification, store);
}

void NotificationService::LeaderMessage(const std::string& title, const std::string& message, const std::string& guid,
                                        std::optional<std::string> portrait, const std::string& link, float focusDelay,
                                        std::optional<glm::vec3> focus, bool preview, int times,
                                        std::optional<std::string> headerTitle, bool lowPriority,
                                        std::optional<std::string> sound) {
  ShowOrQueue(std::make_shared<Notification>(title, message, Mode::LeaderMessage, guid, std::move(portrait), link,
                                             focusDelay, focus, preview, times, false, std::move(headerTitle),
                                             lowPriority, std::move(sound)));
}

void NotificationService::StoreInHistory(PlayerData& data, const NotificationPtr& notification) {
  data.history.AddRecentNotification(notification);
  NotificationFolderService::UpdateFolder(notification);
}

// Goes into the history only and is never queued. The message is stored as the title, with an
// empty body.
void NotificationService::StoreMessageAsNotification(const std::string& message) {
  auto* history = PlayerService::GetPlayerHistoryData();
  if (!history) return;
  history->AddRecentNotification(std::make_shared<Notification>(message, "", Mode::Misc, "logMessage"));
}

// ---- deciding ------------------------------------------------------------------------

void NotificationService::ShowOrQueue(NotificationPtr notification, bool store) {
  if (!notification) return;
  Player* player = PlayerService::GetPlayer();
  // With no player there is nowhere to store or count the message, but the caller's action still
  // runs.
  if (!player || !player->data) {
    CompleteNotification(notification);
    return;
  }
  // A low-priority record is not stored or counted yet. That happens in
  // PrepareLowPriorityMessageForDisplay, when its turn comes.
  if (notification->LowPriority) {
    DeferLowPriorityMessage(*player, notification, store);
    DisplayLowPriorityMessagesIfPossible();
    return;
  }
  // Stored before the decision, so a message that is not displayed can still be read in the
  // history.
  if (store) StoreInHistory(*player->data, notification);
  if (ShouldDisplay(*notification, *player)) {
    player->data->RecordMessage(TimeService::GetMonthsSinceStart());
    Enqueue(notification);
  } else {
    // A message that will not be shown counts as finished, so whatever waits for its action goes
    // on.
    CompleteNotification(notification);
    DisplayNextIfNotBusy();
  }
}

// Not a plain question: a yes for a record with a GUID uses up one of its showings, so ask once
// per showing. With DisplayNumberOfTimes at 2 the first two calls say yes and the third no. A
// record without a GUID has no limit. The tutorial test comes first, so that a suppressed memo
// uses up nothing.
bool NotificationService::ShouldDisplay(const Notification& n, Player& player) {
  if (n.Mode == Mode::BossMessage && n.Tutorial && !PlayerPreferencesService::IsTutorialEnabled()) return false;
  if (n.NotificationGUID.empty()) return true;
  if (n.DisplayNumberOfTimes <= 0) return false;
  // Counts the showing: true from AddToHasBeenNotified means the count was already full.
  return !player.AddToHasBeenNotified(n.NotificationGUID, n.DisplayNumberOfTimes);
}

// The same tests as ShouldDisplay, but without counting, for a record that may wait for months. A
// rule changed in one has to be changed in the other.
bool NotificationService::CanDisplayLater(const Notification& n, const Player& player) {
  if (n.Mode == Mode::BossMessage && n.Tutorial && !PlayerPreferencesService::IsTutorialEnabled()) return false;
  if (n.NotificationGUID.empty()) return true;
  if (n.DisplayNumberOfTimes <= 0) return false;
  return !player.HasBeenNotifiedEnough(n.NotificationGUID, n.DisplayNumberOfTimes);
}

void NotificationService::DeferLowPriorityMessage(Player& player, const NotificationPtr& notification, bool store) {
  ListenForNewMonths();
  if (!CanDisplayLater(*notification, player)) {
    // A tutorial memo while the tutorial is off goes unseen but not unrecorded, as it does
    // outside the message budget.
    if (store && ShouldSuppressTutorialNotification(notification)) StoreInHistory(*player.data, notification);
    CompleteNotification(notification);
    return;
  }
  auto& deferred = player.data->lowPriorityMessages;
  const std::string& guid = notification->NotificationGUID;
  // A GUID can wait in the list only once: a second record with it is completed at once and its
  // action runs. Records without a GUID are not compared.
  if (!guid.empty() && std::any_of(deferred.begin(), deferred.end(), [&](const auto& entry) {
        return entry.notification && entry.notification->NotificationGUID == guid;
      })) {
    CompleteNotification(notification);
    return;
  }
  // The store choice travels with the record because the history entry is made only when it is
  // displayed.
  deferred.push_back({notification, store});
}

// Releases deferred records, oldest first, while the intensity and the records already released
// stay below the limit. With the sum two below it, two records are queued and the third round
// stops, provided both are still waiting in the queue.
void NotificationService::DisplayLowPriorityMessagesIfPossible() {
  PlayerData* data = PlayerService::GetPlayerData();
  if (!data) return;
  auto& s = *g_notifications;
  while (data->messageIntensity + static_cast<int>(s.releasedLowPriority.size()) < LowPriorityMessageIntensityLimit) {
    // The search starts from the front on each round, because Enqueue can erase an entry from this
    // list and iterators kept across it would be invalid.
    NotificationPtr next;
    for (const auto& entry : data->lowPriorityMessages)
      if (entry.notification && !s.releasedLowPriority.contains(entry.notification)) {
        next = entry.notification;
        break;
      }
    if (!next) return;
    // Marked before it is queued. If Enqueue shows it at once the mark is taken off again; marking
    // afterwards would leave it in the set, taking up a place under the limit.
    s.releasedLowPriority.insert(next);
    Enqueue(next);  // may show it at once, which takes it out of the list again
  }
}

// Does what was put off at deferral: takes the record out of the list, stores it and counts the
// showing. False means it must not be shown, and by then it may already have left the list for
// good.
bool NotificationService::PrepareLowPriorityMessageForDisplay(const NotificationPtr& notification) {
  Player* player = PlayerService::GetPlayer();
  if (!player || !player->data) return false;
  auto& deferred = player->data->lowPriorityMessages;
  // Applies to a record that is not in the list, which has no stored choice.
  bool store = true;
  auto found = std::find_if(deferred.begin(), deferred.end(),
                            [&](const auto& entry) { return entry.notification == notification; });
  if (found != deferred.end()) {
    store = found->store;
    deferred.erase(found);
  }
  g_notifications->releasedLowPriority.erase(notification);
  if (store) StoreInHistory(*player->data, notification);
  // Can say no although the record passed at deferral: its count may have filled up, or the
  // tutorial been turned off, while it waited.
  if (!ShouldDisplay(*notification, *player)) return false;
  player->data->RecordMessage(TimeService::GetMonthsSinceStart());
  return true;
}

// ---- showing -------------------------------------------------------------------------

void NotificationService::Enqueue(NotificationPtr notification) {
  if (!notification) return;
  g_notifications->queue.push_back(std::move(notification));
  DisplayNextIfNotBusy();
}

// Cheap to call often, since only empty handles are searched for. A panel whose root is missing is
// tried again on the next call.
void NotificationService::EnsureRefs() {
  for (auto& slot : g_notifications->panels) {
    if (!slot.root) slot.root = engine::Scene::Find(slot.path);
    if (!slot.panel && slot.root) slot.panel = slot.root->GetComponent<NotificationBase>();
  }
}

void NotificationService::DisplayNextIfNotBusy() {
  // Under an overlay the queue is left as it is, and a later call has to start it again.
  if (OverlayIsActive()) return;
  EnsureRefs();
  if (!GameIsRunning()) {
    HideAllNotifications();
    return;
  }
  auto& s = *g_notifications;
  if (s.isDisplaying || s.queue.empty()) return;
  NotificationPtr next = std::move(s.queue.front());
  s.queue.pop_front();
  // Raised before the routine starts, since the routine may run some of its steps at once and
  // clear the flag itself.
  s.isDisplaying = true;
  StartDisplayRoutine(std::move(next));
}

void NotificationService::StartDisplayRoutine(NotificationPtr notification) {
  auto& s = *g_notifications;
  auto* engine = GameEngine::Instance();
  // The routine gets its own copy of the pointer, so the record is still at hand below if it has
  // to go back to the front of the queue.
  engine::RoutineId id = engine ? engine->RunRoutine(DisplayRoutine(notification, s.generation)) : engine::RoutineId{};
  if (id) {
    s.routine = id;
    return;
  }
  // The engine refused the routine (quitting): keep the message for when it runs again.
  s.isDisplaying = false;
  s.queue.push_front(std::move(notification));
}

void NotificationService::Display(NotificationPtr notification) {
  if (!notification) return;
  auto& s = *g_notifications;
  // The erase gives 1 for a record that was prepared earlier and then taken back, and the
  // preparation is skipped, so it is not stored or counted twice. It gives 0 for one shown for the
  // first time, which is prepared now.
  if (notification->LowPriority && s.preparedLowPriority.erase(notification) == 0 &&
      !PrepareLowPriorityMessageForDisplay(notification)) {
    // SkipCurrentNotification works on the displayed record, so it has to be set even though no
    // panel shows it.
    s.displayed = notification;
    SkipCurrentNotification();
    return;
  }
  s.displayed = notification;
  EnsureRefs();
  NotificationBase* panel = PanelFor(notification->Mode);
  if (!panel) {
    engine::Log::Warning("NotificationService: no panel shows " + std::string(engine::EnumName(notification->Mode)) +
                         " messages; skipped '" + notification->TitleText() + "'.");
    SkipCurrentNotification();
    return;
  }
  // The casts are not checked: the component on each slot's root must be the class that belongs to
  // the slot's mode.
  switch (notification->Mode) {
    case Mode::News:
      static_cast<NewspaperGUI*>(panel)->SetNewspaper(notification);
      panel->Show();
      AudioService::PlayPaperNotification();
      break;
    case Mode::NewsWithPortrait:
      if (!HasDisplayablePortraitTarget(notification->PortraitCountryFormatName.value_or(""))) {
        SkipCurrentNotification();
        return;
      }
      // Shown before it is filled, the other way round from the cases around it, because
      // SetPortraitAsync drops a portrait that arrives while the panel is inactive.
      panel->Show();
      static_cast<NewspaperPortraitGUI*>(panel)->SetNewspaper(notification);
      AudioService::PlayPaperNotification();
      break;
    case Mode::Intel:
      static_cast<IntelNotification*>(panel)->SetIntel(notification);
      panel->Show();
      AudioService::PlayIntelNotification();
      break;
    case Mode::BossMessage:
      static_cast<BossBossNotification*>(panel)->SetMessage(notification);
      AudioService::PlayBossMessageMusic();
      panel->Show();
      break;
    case Mode::LeaderMessage:
      static_cast<WorldLeaderNotification*>(panel)->SetMessage(notification);
      panel->Show();
      // The sound is optional, and without a key the message appears silently.
      if (notification->SoundEffectKey && !engine::IsBlank(*notification->SoundEffectKey))
        AudioService::PlaySFX(*notification->SoundEffectKey, 1.0f);
      break;
    case Mode::Misc:
      break;  // no panel: PanelFor gave none above
  }
}

void NotificationService::SkipCurrentNotification() {
  auto& s = *g_notifications;
  // Taken out of the state before its action runs, while the busy flag stays up, so a message sent
  // by the action queues up and does not start in the middle of this.
  NotificationPtr skipped = std::move(s.displayed);
  s.displayed.reset();
  if (skipped) CompleteNotification(skipped);
  s.isDisplaying = false;
  // The skipped record may have freed a place under the intensity limit, so another deferred one
  // can follow.
  DisplayLowPriorityMessagesIfPossible();
  DisplayNextIfNotBusy();
}

void NotificationService::OnNotificationHidden() {
  // Stopped whichever panel closed, and before the test below, so a stray report also ends the
  // music.
  AudioService::StopBossMessageMusic();
  auto& s = *g_notifications;
  // Nothing on a panel: a stray report, or a record still in its display routine, which
  // keeps the busy flag.
  if (!s.displayed) return;
  // Off the panel before its action runs, so that an action hiding everything cannot put
  // the finished record back into the queue; still busy until the action is done.
  NotificationPtr hidden = std::move(s.displayed);
  s.displayed.reset();
  CompleteNotification(hidden);
  s.isDisplaying = false;
  DisplayNextIfNotBusy();
}

// Runs a record's action at most once and does nothing for a record without one. The entry is
// moved out and erased before the call, so the action is free to add or remove entries. An
// exception derived from std::exception is logged and goes no further, which lets the caller clear
// the busy flag and carry on.
void NotificationService::CompleteNotification(const NotificationPtr& notification) {
  auto& actions = g_notifications->hiddenActions;
  auto found = actions.find(notification);
  if (found == actions.end()) return;
  Action action = std::move(found->second);
  actions.erase(found);
  if (!action) return;
  try {
    action();
  } catch (const std::exception& e) {
    engine::Log::Error("NotificationService: the hidden action of '" + notification->TitleText() +
                       "' failed: " + e.what());
  }
}

// Closes the panels without finishing the message on them: its action does not run and stays
// registered for the next showing.
void NotificationService::HideAllNotifications() {
  auto& s = *g_notifications;
  // The panels' closings come back here through DisplayNextIfNotBusy when the run is over.
  if (s.hidingAll) return;
  s.hidingAll = true;
  AudioService::StopBossMessageMusic();
  NotificationPtr taken = std::move(s.displayed);
  s.displayed.reset();
  if (taken) {
    // Stays busy while the panels close, so that their closings start nothing.
    s.isDisplaying = true;
    if (taken->LowPriority) s.preparedLowPriority.insert(taken);
  }
  EnsureRefs();
  for (auto& slot : s.panels)
    if (auto* root = slot.root.get(); root && root->activeSelf()) root->SetActive(false);
  if (taken) {
    // Back at the front, ahead of those that were waiting, so it is the first to be shown again.
    s.queue.push_front(std::move(taken));
    s.isDisplaying = false;
  }
  // A record still in its display routine keeps the busy flag: the routine shows it later.
  s.hidingAll = false;
}

// Forgets the queue and the records' state for a new game. Actions still registered are dropped
// without being called. The found panels and the portrait check are kept.
void NotificationService::Reset() {
  auto& s = *g_notifications;
  s.queue.clear();
  s.hiddenActions.clear();
  s.releasedLowPriority.clear();
  s.preparedLowPriority.clear();
  s.displayed.reset();
  s.isDisplaying = false;
  // Raised before the routine is stopped, so that its guard already sees a different generation
  // when its frame is destroyed.
  ++s.generation;
  if (s.routine) GameEngine::Stop(s.routine);
  s.routine = {};
  NotificationFolderService::UpdateFolderIcon();
  // Dropped first because ListenForNewMonths returns early while a subscription is held.
  s.onMonthChange.Reset();
  ListenForNewMonths();
}

// ---- questions -----------------------------------------------------------------------

bool NotificationService::HasAnyNotifications() {
  auto* history = PlayerService::GetPlayerHistoryData();
  return history && !history->recentNotifications.empty();
}

// Answers from the history's count for the GUID, and says no when there is no history.
bool NotificationService::HasBeenNotifiedBefore(const std::string& guid) {
  auto* history = PlayerService::GetPlayerHistoryData();
  return history && history->GetNotificationCount(guid) >= 1;
}

void NotificationService::SetPortraitTargetCheck(PortraitTargetCheck check) {
  g_notifications->portraitTargetCheck = std::move(check);
}

// Says no until a check has been set, so without one no portrait newspaper is made.
bool NotificationService::HasDisplayablePortraitTarget(const std::string& portraitCountryFormatName) {
  if (engine::IsBlank(portraitCountryFormatName)) return false;
  auto& check = g_notifications->portraitTargetCheck;
  return check && check(portraitCountryFormatName);
}

// Needs no player and counts nothing, so it can be asked at any point. A null record is not
// suppressed.
bool NotificationService::ShouldSuppressTutorialNotification(const NotificationPtr& notification) {
  return notification && notification->Mode == Mode::BossMessage && notification->Tutorial &&
         !PlayerPreferencesService::IsTutorialEnabled();
}

// Counts waiting records only, not the one in its display routine or on a panel.
std::size_t NotificationService::QueuedCount() { return g_notifications->queue.size(); }
bool NotificationService::IsDisplaying() { return g_notifications->isDisplaying; }
NotificationPtr NotificationService::DisplayedNotification() { return g_notifications->displayed; }

}  // namespace graft
