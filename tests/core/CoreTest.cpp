/*
 * Checks the core's services against a real scene without a window: the calendar, the event bus,
 * modal pausing, money, player records, preferences and the engine object. CoreFixture builds the
 * scene and runs one frame before each test, so the player, the clock and the engine already
 * exist, and the scene's own listeners are on the bus. Tests that count listeners therefore
 * compare with a number taken beforehand. Time moves only when a test advances the timer or runs a
 * frame, and failures that show up only as messages are read through LogCapture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <numeric>

#include "CoreFixture.h"
#include "core/DataManagerService.h"
#include "core/EconomyService.h"
#include "core/EventManager.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/Phases.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "screens/GameGUI.h"

using namespace graft;
using graft::testing::CoreFixture;
using engine::LogCapture;
using engine::LogLevel;

namespace {
// One calendar event as the tests saw it, with the name of its kind, so that the order across
// different kinds can be checked in one list.
struct Recorded {
  std::string kind;
  TimeChangedEvent e;
};

// Adds to the core scene a listener for year, month and day changes that writes them to one log in
// the order they are raised.
class CalendarTest : public CoreFixture {
 protected:
  // The base SetUp must come first, since it builds the scene in which the timer is looked up.
  void SetUp() override {
    CoreFixture::SetUp();
    timer = TimeService::GetWorldTimer();
    ASSERT_NE(timer, nullptr);
    for (auto kind : {GameEvents::YearChange, GameEvents::MonthChange, GameEvents::DayChange}) {
      std::string name(engine::EnumName(kind));
      // The three listeners share one owner and are told apart by their kind and key. Each lambda
      // copies the name, because the loop variable is gone by the time an event arrives.
      listening.push_back(EventManager::StartListening<TimeChangedEvent>(
          kind, this, name, [this, name](TimeChangedEvent e) { log.push_back({name, e}); }));
    }
  }
  WorldTimer* timer = nullptr;
  std::vector<Recorded> log;
  // Keeps the subscriptions alive for the length of the test. A subscription removes its listener
  // when it is destroyed, so dropping the returned values would leave the log empty.
  std::vector<EventManager::Subscription> listening;
};

// World builds that fail in the ways a step may fail.
engine::Task<void> ThrowsAnInt() {
  // The co_return after the throw is not reached, but it makes the function a coroutine. Without
  // it the exception would leave the call itself, before FinishWorldBuild had a task to wait for.
  throw 42;
  co_return;
}
engine::Task<void> ThrowsNoMessage() {
  // An exception with an empty text, for which the report has to put words of its own.
  throw std::runtime_error("");
  co_return;
}
engine::Task<void> ThrowsText() {
  throw std::runtime_error("World/Countries not found in scene");
  co_return;
}
}  // namespace

TEST_F(CoreFixture, SceneHoldsEveryPathTheCoreLooksUp) {
  // Lookups by path depend on the exact names and nesting of the scene, so renaming or moving one
  // of these objects breaks the code that looks it up. The path is printed on failure to show
  // which one is gone.
  for (const char* path :
       {"GameGUI/Top/TimeHolder/WorldTimer", "GameGUI/Top/Controls", "GameGUI/Top/Economy/Cash/IncomeStatements/IncomeStatement",
        "GameGUI/Bottom/CorruptionMeter", "GameGUI/Bottom/MessageFolder", "GameGUI/GameModals/Win",
        "GameGUI/GameModals/GameOver", "GameGUI/GameModals/WorldEventModal", "GameGUI/GameModals/MessageLog",
        "GameGUI/GameModals/TutorialModal", "GameGUI/GameModals/AssassinModal", "GameGUI/GameModals/PoliceModal",
        "GameGUI/GameModals/CountryModal", "GameGUI/GameModals/HQModal", "GameGUI/GameModals/Notifications/Newspaper",
        "GameGUI/GameModals/Notifications/NewspaperPortrait", "GameGUI/GameModals/Notifications/Intel",
        "GameGUI/GameModals/Notifications/LeaderMessage",
        "GameGUI/GameModals/Notifications/BossMessage/BossBackground/MessageColumn/Message/Description",
        "GameGUI/GameModals/Notifications/BossMessage/BossBackground/MessageColumn/Title/Text",
        "GameGUI/GameModals/Notifications/BossMessage/BossBackground/MessageColumn/Bottom/CloseButton",
        "GameGUI/WelcomeModal", "GameGUI/MainMenu", "GameGUI/SettingsGUI", "GameGUI/LoadGamePicker",
        "GameGUI/CreditsGUI", "GameGUI/HighscoreGUI", "Actors/HQ", "Actors/WorldLeaders", "Actors/Police", "World/Countries", "World/OuterPlane",
        "WorldHolder/World/OceanBackground", "Music", "SFX", "Main Camera"})
    EXPECT_NE(engine::Scene::Find(path), nullptr) << path;
  // The player is a component of the HQ object rather than an object of its own.
  EXPECT_NE(engine::Scene::FindByName("HQ")->GetComponent<Player>(), nullptr);
  EXPECT_NE(engine::Scene::FindByName("Cash"), nullptr);
  EXPECT_NE(GameEngineService::Engine(), nullptr);
  EXPECT_NE(GameEngineService::GetGameGUI(), nullptr);
  EXPECT_TRUE(GameEngineService::IsGameSetup());
}

TEST_F(CalendarTest, MonthChangeAtNineSecondsThenTheNewMonthsFirstDay) {
  // The first frame has already moved the clock, so the difference is advanced and it stands at
  // 8.99 whatever that frame took. The step of 0.03 then ends at 9.02, just past the change of
  // month.
  timer->Advance(8.99 - timer->currentTime);
  log.clear();
  timer->Advance(0.03);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, "MonthChange");
  // The month change comes while the day is still that of the old month: 31 with month 2. A
  // listener must not take these fields for a valid date; the DayChange that follows brings day 1.
  EXPECT_EQ(log[0].e, (TimeChangedEvent{31, 2, 1960}));
  EXPECT_EQ(log[1].kind, "DayChange");
  EXPECT_EQ(log[1].e, (TimeChangedEvent{1, 2, 1960}));
  EXPECT_EQ(timer->DateLabel(), "Feb 1960");
}

TEST_F(CalendarTest, DecemberRolloverRaisesYearBeforeMonth) {
  while (timer->month != 12) timer->Advance(1.0);
  // Drops the events of the eleven months before, so the log starts within December.
  log.clear();
  while (timer->month == 12) timer->Advance(0.25);
  ASSERT_GE(log.size(), 3u);
  // Days of December may come first in the log, so the year change is searched for instead of
  // being expected at the front.
  std::size_t y = 0;
  while (log[y].kind != "YearChange") ++y;
  EXPECT_EQ(log[y].e.month, 1);
  EXPECT_EQ(log[y].e.year, 1961);
  EXPECT_EQ(log[y + 1].kind, "MonthChange");
  // Month and year changes of one rollover carry the same leftover day. Both come before the
  // DayChange for 1 January, so listeners to that day already find the new month and year.
  EXPECT_EQ(log[y + 1].e, (TimeChangedEvent{log[y].e.day, 1, 1961}));
  EXPECT_EQ(log[y + 2].e, (TimeChangedEvent{1, 1, 1961}));
}

TEST_F(CalendarTest, EveryCrossedDayIsRaisedOnceInOrder) {
  // A whole 1960 and 1961 in frames of 2 s of game time (a 0.5 s frame at "Fastestest"):
  // each frame crosses several days, and every day of every month still comes once.
  std::map<std::pair<int, int>, std::vector<int>> days;
  // This local subscription hides the fixture's list of the same name, whose listeners stay
  // active. Its key, "days", also keeps it apart from the fixture's own DayChange listener, which
  // has the same owner.
  auto listening = EventManager::StartListening<TimeChangedEvent>(GameEvents::DayChange, this, "days", [&](TimeChangedEvent e) {
    days[{e.year, e.month}].push_back(e.day);
  });
  while (timer->year < 1962) timer->Advance(2.0);
  for (int year : {1960, 1961})
    for (int month = 1; month <= 12; ++month) {
      auto& got = days[{year, month}];
      // The days before this listener was added are missing from January 1960, so that month is
      // only checked for having some.
      if (year == 1960 && month == 1) {  // the run started part-way through the first month
        ASSERT_FALSE(got.empty());
        continue;
      }
      // Builds the full list from 1 to the month's length. Comparing whole lists catches a skipped
      // day, a repeated one and a wrong order alike.
      std::vector<int> all(engine::DaysInMonth(year, month));
      std::iota(all.begin(), all.end(), 1);
      EXPECT_EQ(got, all) << year << "-" << month;
    }
  // 1960 is a leap year and 1961 is not, so both lengths of February are covered.
  EXPECT_EQ(days[std::make_pair(1960, 2)].size(), 29u);
  EXPECT_EQ(days[std::make_pair(1961, 2)].size(), 28u);
}

TEST_F(CalendarTest, SpeedsAndTheClockOnTheTimeScale) {
  // A name that is not a known speed, the empty one included, gives the normal speed of 1.
  struct S { const char* name; float speed; };
  for (auto s : {S{"Slower", 0.5f}, S{"Normal", 1}, S{"Fast", 2}, S{"Faster", 3}, S{"Fastestest", 4}, S{"Turbo", 1},
                 S{"", 1}})
    EXPECT_EQ(WorldTimer::SpeedOf(s.name), s.speed) << s.name;
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the menu holds the game paused
  timer->ChangeGameSpeed("Faster");
  timer->Resume();
  // The time scale takes on the chosen speed once the clock has been resumed: 0 in the menu, 3
  // after "Faster" and Resume.
  EXPECT_EQ(engine::Time::timeScale(), 3.0f);
  EXPECT_EQ(TimeService::GetYearsSinceStart(), 1);
  // The fields are set directly, as the counts depend on the date and not on time played. Both
  // counts include the period they start in: December 1960 is still year 1, while January 1961 is
  // month 13 and year 2.
  timer->month = 12;
  EXPECT_EQ(TimeService::GetYearsSinceStart(), 1);
  timer->year = 1961;
  timer->month = 1;
  EXPECT_EQ(TimeService::GetMonthsSinceStart(), 13);
  EXPECT_EQ(TimeService::GetYearsSinceStart(), 2);
}

// Two owners use the same key, "x", and both stay subscribed, so a listener is known by its owner
// together with its key.
TEST_F(CoreFixture, EventBusOrderSnapshotAndMismatch) {
  std::vector<std::string> calls;
  struct Owner {};
  Owner a, b;
  const std::size_t sceneListeners = EventManager::ListenerCount(GameEvents::DayChange);  // the scene's own
  // Declared before it is assigned because the listener captures it by reference, to end its own
  // subscription from inside the call.
  EventManager::Subscription listensA;
  listensA = EventManager::StartListening<TimeChangedEvent>(GameEvents::DayChange, &a, "x", [&](TimeChangedEvent) {
    calls.push_back("A");
    listensA.Reset();  // still called in this raise
  });
  auto listensB = EventManager::StartListening<TimeChangedEvent>(GameEvents::DayChange, &b, "x",
                                                                 [&](TimeChangedEvent) { calls.push_back("B"); });
  EventManager::TriggerEvent(GameEvents::DayChange, TimeChangedEvent{2, 1, 1960});
  EventManager::TriggerEvent(GameEvents::DayChange, TimeChangedEvent{3, 1, 1960});
  // The first raise calls A and then B in the order they subscribed. A has removed itself by the
  // second, which adds just another B.
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "B"}));
  EventManager::StopListeningKey(GameEvents::DayChange, &a, "never");  // changes nothing
  EXPECT_EQ(EventManager::ListenerCount(GameEvents::DayChange), sceneListeners + 1);  // B and the scene's
  LogCapture log;
  EventManager::TriggerEvent(GameEvents::ZoomChange, ZoomChangedEvent{0.5f});  // nobody listens
  EXPECT_TRUE(log.Entries().empty());
  int wrong = 0;
  auto listensS =
      EventManager::StartListening<StateChangeEvent>(GameEvents::StateChange, &a, "s", [&](StateChangeEvent) { ++wrong; });
  // Raises StateChange with the payload of another event. The listener is skipped and an error is
  // logged, in which "Expected" names the type that was raised and "got" the type the listener
  // takes.
  EventManager::TriggerEvent(GameEvents::StateChange, TimeChangedEvent{});
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "Event type mismatch for StateChange. Expected TimeChangedEvent, got StateChangeEvent"),
            1u);
}

// A raise walks the listeners it began with, whatever they do meanwhile: a later one removed
// is still called this time (and freed only after), one added is called from the next raise
// on, and a raise inside a listener walks its own list.
TEST_F(CoreFixture, ARaiseCallsTheListenersItBeganWithWhateverTheyDo) {
  struct Owner {};
  Owner a;
  std::vector<std::string> calls;
  // Makes a listener that notes its name. Its parameter is auto so that it fits both event types
  // used here, and the name is copied because record has returned by the time it is called.
  auto record = [&calls](const char* name) { return [&calls, name](auto) { calls.push_back(name); }; };
  // These must outlive the listener called "first", which holds references to later and added and
  // changes both during the raise.
  EventManager::Subscription first, later, added;
  auto inner = EventManager::StartListening<StateChangeEvent>(GameEvents::StateChange, &a, "inner", record("inner"));
  first = EventManager::StartListening<TimeChangedEvent>(GameEvents::DayChange, &a, "first", [&](TimeChangedEvent) {
    calls.push_back("first");
    later.Reset();
    // "first" runs again in the second raise, and the check keeps it from subscribing "added" a
    // second time.
    if (!added) added = EventManager::StartListening<TimeChangedEvent>(GameEvents::DayChange, &a, "added", record("added"));
    EventManager::TriggerEvent(GameEvents::StateChange, StateChangeEvent{});
  });
  later = EventManager::StartListening<TimeChangedEvent>(GameEvents::DayChange, &a, "later", record("later"));
  EventManager::TriggerEvent(GameEvents::DayChange, TimeChangedEvent{2, 1, 1960});
  // "inner" stands before "later" because the nested raise finishes before the outer one goes on.
  // "later" has already been reset but is still in the outer raise's list, and "added" is not.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "inner", "later"}));
  calls.clear();
  EventManager::TriggerEvent(GameEvents::DayChange, TimeChangedEvent{3, 1, 1960});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "inner", "added"}));
}

TEST_F(CoreFixture, ASubscriptionRemovesItsListenerWhenItGoes) {
  struct Owner {};
  Owner a;
  const std::size_t sceneListeners = EventManager::ListenerCount(GameEvents::DayChange);
  std::vector<std::string> calls;
  // Subscribes under the given name as key and notes that name when called. Unless told otherwise
  // it joins the Rules order, where listeners run as they subscribed.
  auto listen = [&](const char* name, ListenOrder order = ListenOrder::Rules) {
    return EventManager::StartListening<TimeChangedEvent>(
        GameEvents::DayChange, &a, name, [&calls, name](TimeChangedEvent) { calls.push_back(name); }, nullptr, order);
  };
  EventManager::Subscription kept;
  {
    auto late = listen("late", ListenOrder::AfterRules);  // subscribed first, called after the rules
    auto scoped = listen("scoped");
    kept = listen("kept");
    // Moving hands over the duty to remove the listener. The source becomes empty, so destroying
    // it later removes nothing, and the listener is still called below.
    EventManager::Subscription moved = std::move(scoped);
    EXPECT_FALSE(scoped);
    EXPECT_TRUE(moved);
    EventManager::TriggerEvent(GameEvents::DayChange, TimeChangedEvent{2, 1, 1960});
    EXPECT_EQ(calls, (std::vector<std::string>{"scoped", "kept", "late"}));
  }
  // Leaving the block destroyed late and moved, and their two listeners with them. kept was
  // declared outside, so one listener remains on top of the scene's.
  EXPECT_EQ(EventManager::ListenerCount(GameEvents::DayChange), sceneListeners + 1);
  calls.clear();
  EventManager::TriggerEvent(GameEvents::DayChange, TimeChangedEvent{3, 1, 1960});
  EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));

  // Removed by hand first, then gone: nothing else leaves. Outliving the bus is harmless.
  auto second = listen("second");
  EventManager::StopListeningKey(GameEvents::DayChange, &a, "second");
  // This subscription's listener has already been removed by key. Resetting it must leave the
  // count alone, or the listener of kept would be lost.
  second.Reset();
  EXPECT_EQ(EventManager::ListenerCount(GameEvents::DayChange), sceneListeners + 1);
  LogCapture log;
  // Destroys the bus while kept still refers to a listener on it. The reset that follows has to
  // cope with the missing bus, become empty and log nothing.
  engine::Scene::DestroyImmediate(EventManager::Instance()->gameObject());
  kept.Reset();
  EXPECT_FALSE(kept);
  EXPECT_TRUE(log.Entries().empty());
}

// A listener may destroy the owner of another one that is still waiting in the same raise. The bus
// has to notice this before it calls a method on the destroyed component.
TEST_F(CoreFixture, ListenerOfADestroyedOwnerIsSkipped) {
  struct Listener : engine::Component {
    int calls = 0;
    void OnDay(TimeChangedEvent) { ++calls; }
  };
  auto* first = engine::GameObject::Create("First")->AddComponent<Listener>();
  auto* second = engine::GameObject::Create("Second")->AddComponent<Listener>();
  // The handle turns false once its component is destroyed, which a plain pointer could not show.
  engine::Handle<Listener> hs(second);
  auto kills = EventManager::StartListening<TimeChangedEvent>(GameEvents::DayChange, first, "kill", [&](TimeChangedEvent) {
    if (hs) engine::Scene::DestroyImmediate(hs->gameObject());
  });
  // Subscribed after "kill", so in the raise below its turn comes when its owner is already gone.
  auto counts = EventManager::StartListening(GameEvents::DayChange, second, &Listener::OnDay);
  EventManager::TriggerEvent(GameEvents::DayChange, TimeChangedEvent{5, 1, 1960});
  // Confirms that the destruction took place. The call counter cannot be read any more, since it
  // went with the component.
  EXPECT_FALSE(hs);
}

TEST_F(CoreFixture, ModalPauseTable) {
  GameEngine* engine = GameEngineService::Engine();
  GameGUI* gui = GameEngineService::GetGameGUI();
  gui->ToggleGameMenu(false);  // leave the menu: the game runs
  ASSERT_FALSE(engine->IsPaused);
  // Open A, open B, close B: still paused; close A: resumed.
  GUIService::ModalOpened("A");
  // With two modals open, closing one must not resume the game. The pause, the frozen camera and
  // the overlay last until the last open modal is closed.
  GUIService::ModalOpened("B");
  GUIService::ModalClosed("B");
  EXPECT_TRUE(engine->IsPaused);
  EXPECT_TRUE(engine->FrozenCamera);
  EXPECT_TRUE(gui->OverlayIsActive());
  GUIService::ModalClosed("A");
  EXPECT_FALSE(engine->IsPaused);
  EXPECT_FALSE(engine->FrozenCamera);
  EXPECT_FALSE(gui->OverlayIsActive());
  // Player pause, open, close: stays paused, camera free.
  engine->Pause();
  // The game was already paused when this modal opened, so closing it gives back the camera but
  // not the running game.
  GUIService::ModalOpened("A");
  GUIService::ModalClosed("A");
  EXPECT_TRUE(engine->IsPaused);
  EXPECT_FALSE(engine->FrozenCamera);
  engine->Unpause();
  // Open while running, the player toggles pause twice, close: the game runs.
  GUIService::ModalOpened("A");
  // Pausing and unpausing under an open modal does not change what happens on closing. The game
  // was running when the modal opened, so it runs again, although the last call here was Pause.
  engine->Unpause();
  engine->Pause();
  GUIService::ModalClosed("A");
  EXPECT_FALSE(engine->IsPaused);
  // Close with none open: one warning, camera unfrozen, the pause as it was.
  engine->Pause();
  // Freezes the camera by hand, so that the unmatched close below has something to release.
  engine->FreezeCamera();
  LogCapture log;
  GUIService::ModalClosed("Ghost");
  EXPECT_EQ(log.Count(LogLevel::Warning, "ModalClosed called for Ghost, but no blocking modals were registered."), 1u);
  EXPECT_TRUE(engine->IsPaused);
  EXPECT_FALSE(engine->FrozenCamera);
}

TEST_F(CoreFixture, MoneyPaymentsAndFormat) {
  PlayerData* data = PlayerService::GetPlayerData();
  ASSERT_NE(data, nullptr);
  data->money = 1000;
  // One more than the player has: the payment is refused whole, leaving both the money and the
  // payment history as they were.
  EXPECT_FALSE(EconomyService::Pay(1001, CostCategories::UPGRADE));
  EXPECT_EQ(data->money, 1000);
  EXPECT_TRUE(data->history.payHistory.empty());
  EXPECT_TRUE(EconomyService::Pay(1000, CostCategories::UPGRADE));
  EXPECT_EQ(data->money, 0);
  // Adds to the existing UPGRADE entry, giving 1000 + 50 = 1050 in one entry instead of two. The
  // total of money spent stays at 1000, as AddPayment writes to the history without counting as
  // spending.
  data->AddPayment(CostCategories::UPGRADE, 50);
  ASSERT_EQ(data->history.payHistory.size(), 1u);
  EXPECT_EQ(data->history.payHistory[0].totalPrice, 1050);
  EXPECT_EQ(data->history.GetStat(StatNames::MoneySpentTotal), 1000);
  // The money is 0 here, so the first call reaches the largest 64-bit value exactly and the second
  // would overflow it.
  EconomyService::Collect(INT64_MAX);
  EconomyService::Collect(INT64_MAX);  // saturates, never wraps
  EXPECT_EQ(data->money, INT64_MAX);
  // The flag adds the currency sign and a space. Thousands are parted by commas, and a negative
  // amount keeps its minus sign in front.
  EXPECT_EQ(EconomyService::ProperFormat(1234567, true), "$ 1,234,567");
  EXPECT_EQ(EconomyService::ProperFormat(-500, false), "-500");
}

TEST_F(CoreFixture, PlayerRecordRules) {
  Player* player = PlayerService::GetPlayer();
  PlayerData* data = player->data.get();
  EXPECT_EQ(player->GetMyAge(), 41);
  // Logs C0 to C300, one more than the log holds. The oldest entry makes room, so C1 is now at the
  // front.
  for (int i = 0; i < 301; ++i)
    PlayerLogService::LogEvent(std::make_shared<CorruptionLogEntry>("C" + std::to_string(i)));
  ASSERT_EQ(data->history.log.size(), 300u);
  // The cast is unchecked. It holds because the 300 entries kept are the last ones added above,
  // which are CorruptionLogEntry objects.
  EXPECT_EQ(static_cast<CorruptionLogEntry*>(data->history.log.front().get())->countryFormatName, "C1");
  for (int i = 0; i < 81; ++i) data->history.AddRecentNotification(std::make_shared<Notification>("t", "m"));
  EXPECT_EQ(data->history.recentNotifications.size(), 80u);
  for (int m : {1, 2, 2, 5}) data->RecordMessage(m);
  EXPECT_EQ(data->messageIntensity, 1);
  // With a limit of 2, the first two calls count the notification and return false. The third
  // returns true, meaning the limit had been reached, and leaves the count at 2.
  EXPECT_FALSE(player->AddToHasBeenNotified("id", 2));
  EXPECT_FALSE(player->AddToHasBeenNotified("id", 2));
  EXPECT_TRUE(player->AddToHasBeenNotified("id", 2));
  EXPECT_EQ(data->history.GetNotificationCount("id"), 2);
  // The order matters in this comparison: a new player owns exactly these two upgrades, in this
  // sequence.
  EXPECT_EQ(data->upgradesUnlocked, (std::vector<UpgradeNames>{UpgradeNames::LEADER_ACADEMY, UpgradeNames::HQ_PIPES_MK1}));
}

TEST_F(CoreFixture, PhasesUnlockOnce) {
  LogCapture log;
  // The result tells whether anything changed, so a second unlock returns false and writes no
  // second message. Callers can use it to act once.
  EXPECT_TRUE(PhaseService::Unlock(Phases::MINERALS));
  EXPECT_FALSE(PhaseService::Unlock(Phases::MINERALS));
  EXPECT_EQ(log.Count(LogLevel::Info, "Phase UNLOCKED: MINERALS"), 1u);
  // Removing a phase that was not unlocked changes nothing, returns false and stays silent.
  EXPECT_FALSE(PhaseService::Remove(Phases::END_GAME));
  EXPECT_EQ(log.Count(LogLevel::Info, "Phase REMOVED"), 0u);
  // Completing a phase twice keeps one entry, so the list can be counted without looking for
  // duplicates.
  PhaseService::Complete(Phases::WELCOME);
  PhaseService::Complete(Phases::WELCOME);
  EXPECT_EQ(PlayerService::GetPlayerData()->completedPhases.size(), 1u);
  DifficultyService::Apply(GameMode::NGPlus);
  EXPECT_TRUE(DifficultyService::IsNGPlus());
  EXPECT_EQ(log.Count(LogLevel::Info, "Difficulty mode applied: NGPlus"), 1u);
}

TEST_F(CoreFixture, PreferenceValues) {
  PlayerPreferences prefs;
  struct C { const char* text; float expect; };
  // Values stay between 0 and 1: 1.5 gives 1 and -3 gives 0. Text that is not wholly a number
  // gives the default passed in, here 1, so "0,5" is not cut short to 0. "NaN" gives the default
  // too, while the exponent in "1e-1" is understood.
  for (auto c : {C{"0.25", 0.25f}, C{"1.5", 1}, C{"-3", 0}, C{"loud", 1}, C{"0,5", 1}, C{"NaN", 1}, C{"", 1},
                 C{"1e-1", 0.1f}}) {
    prefs.general["musicVolume"] = c.text;
    EXPECT_FLOAT_EQ(PlayerPreferencesService::GetFloatPreference(&prefs, "musicVolume", 1), c.expect) << c.text;
  }
  EXPECT_FALSE(PlayerPreferencesService::IsTutorialEnabled());
  Player* player = PlayerService::GetPlayer();
  player->preferences->general["tutorial"] = "YES";
  EXPECT_FALSE(PlayerPreferencesService::IsTutorialEnabled());  // exact comparison
  // Returns true just for the call that unlocks the mode; asking again reports that there was
  // nothing to do.
  EXPECT_TRUE(player->UnlockNGPlusIfNeeded());
  EXPECT_FALSE(player->UnlockNGPlusIfNeeded());
}

TEST_F(CoreFixture, RoutinesOnTheEngineObject) {
  GameEngine* engine = GameEngineService::Engine();
  LogCapture log;
  EXPECT_FALSE(engine->RunRoutine(std::nullopt));
  EXPECT_EQ(log.Count(LogLevel::Warning, "GameEngine.RunCoroutine was called with a null routine."), 1u);
  // From here on the engine counts as unavailable, and routines handed to it are refused.
  engine->BeginQuit();
  int ran = 0;
  // The counter is passed as an argument because a coroutine keeps its parameters in its own
  // frame. Captures would stay in the lambda object, and the coroutine must not outlive that.
  auto body = [](int* n) -> engine::Routine {
    ++*n;
    co_return;
  };
  EXPECT_FALSE(engine->RunRoutine(body(&ran)));
  // Creating the routine runs none of its body, so a refused routine leaves no trace: the counter
  // is still 0.
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "GameEngine.RunCoroutine was called while GameEngine is unavailable."), 1u);
}

// Every failure of the world build leaves the engine not loading, not set up, and says so.
TEST_F(CoreFixture, AnyFailureOfTheWorldBuildIsReportedAndClearsTheFlags) {
  GameEngine* e = GameEngine::Instance();
  ASSERT_NE(e, nullptr);
  // Pairs each failing build with the text expected in the log. An exception that is not a
  // std::exception and one with an empty message still get a readable reason.
  const std::pair<engine::Task<void> (*)(), const char*> builds[] = {
      {ThrowsAnInt, "an error of an unknown kind"},
      {ThrowsNoMessage, "an error without a message"},
      {ThrowsText, "World/Countries not found in scene"},
  };
  for (const auto& [build, text] : builds) {
    // Both flags are raised first, so finding them false afterwards proves that the failure
    // cleared them.
    e->GameIsSetup = true;
    e->IsLoading = true;
    LogCapture log;
    auto finish = e->FinishWorldBuild(build());
    // The builds throw without waiting for anything, so the task ends within the call and no frame
    // has to be run.
    ASSERT_TRUE(finish.IsDone());
    EXPECT_FALSE(e->IsLoading) << text;
    EXPECT_FALSE(e->GameIsSetup) << text;
    EXPECT_EQ(log.Count(LogLevel::Error, std::string("GameEngine failed while building world: ") + text), 1u);
  }
}

TEST_F(CoreFixture, SecondEngineObjectRemovesItself) {
  GameEngine* first = GameEngine::Instance();
  auto* second = engine::GameObject::Create("GameEngine2")->AddComponent<GameEngine>();
  // Held as a handle because the component is expected to be gone after the frame, when a plain
  // pointer could no longer be used.
  engine::Handle<GameEngine> h(second);
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_FALSE(h);
  // The first engine must remain the instance; the second one's removal may not clear or replace
  // it.
  EXPECT_EQ(GameEngine::Instance(), first);
}

TEST_F(CoreFixture, AWrongPayloadListenerOnABusyKindStopsEveryRaise) {
  // The player already listens to DayChange with TimeChangedEvent.
  struct Owner {};
  Owner o;
  int wrong = 0;
  // Subscribes to a kind that already has proper listeners, but with the wrong payload type.
  auto listensW =
      EventManager::StartListening<StateChangeEvent>(GameEvents::DayChange, &o, "w", [&](StateChangeEvent) { ++wrong; });
  LogCapture log;
  EventManager::TriggerEvent(GameEvents::DayChange, TimeChangedEvent{2, 1, 1960});
  EventManager::TriggerEvent(GameEvents::DayChange, TimeChangedEvent{3, 1, 1960});
  EXPECT_EQ(wrong, 0);
  // One error for each of the two raises: the mismatch is reported every time and not just once.
  EXPECT_EQ(log.Count(LogLevel::Error, "Event type mismatch for DayChange. Expected TimeChangedEvent, got StateChangeEvent"),
            2u);

  // Once the wrong listener has left, the kind's own listeners are called again.
  int right = 0;
  auto listensR =
      EventManager::StartListening<TimeChangedEvent>(GameEvents::DayChange, &o, "r", [&](TimeChangedEvent) { ++right; });
  // Removes the listener by owner and key while listensW still exists. That subscription then has
  // nothing left to remove when it goes.
  EventManager::StopListeningKey(GameEvents::DayChange, &o, "w");
  // Forgets the two errors above, so the count below speaks for the last raise alone.
  log.Clear();
  EventManager::TriggerEvent(GameEvents::DayChange, TimeChangedEvent{4, 1, 1960});
  EXPECT_EQ(right, 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Event type mismatch"), 0u);
  EventManager::StopListeningKey(GameEvents::DayChange, &o, "r");
}

TEST_F(CoreFixture, PreferencesFileRules) {
  namespace fs = std::filesystem;
  auto path = dir_ / "preferences.json";
  // Clears away a file that building the scene may have left, so the load below takes the path for
  // a missing file.
  fs::remove(path);
  LogCapture log;
  PlayerPreferences fresh = DataManagerService::LoadPreferences();
  // The file's path follows this text in the message and differs between runs, so just the fixed
  // beginning is looked for.
  EXPECT_EQ(log.Count(LogLevel::Info, "Preferences file not found \u2014 creating new one at "), 1u);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fresh.general.at("gamespeed"), "Normal");
  // A JSON null, an empty file and a general section of the wrong type. Each must load as the
  // defaults without an exception.
  for (const char* text : {"null", "", "{\"general\": 5}"}) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded on the next line.
    std::ofstream(path) << text;
    PlayerPreferences p = DataManagerService::LoadPreferences();
    EXPECT_EQ(p.general.at("scenario"), "None") << text;
    std::ifstream in(path);
    std::string back((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(back, text);  // a file that does not read is left as it is
  }
  // A partial file is laid over the defaults key by key: gamespeed comes from the file, and
  // tutorial, which it lacks, keeps its default.
  std::ofstream(path) << R"({"general": {"gamespeed": "Fast"}})";
  PlayerPreferences p = DataManagerService::LoadPreferences();
  EXPECT_EQ(p.general.at("gamespeed"), "Fast");
  EXPECT_EQ(p.general.at("tutorial"), "no");  // defaults the file does not set stay
}
