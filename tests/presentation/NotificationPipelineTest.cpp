#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "core/WorldTimer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Record.h"
#include "engine/loop/FrameLoop.h"
#include "leaders/WorldLeader.h"

using namespace graft;
using graft::testing::PresentationFixture;
using engine::LogCapture;
using engine::LogLevel;

namespace {

using Mode = Notification::DisplayMode;

class NotificationPipelineTest : public PresentationFixture {
 protected:
  // A Boss-Boss memo whose onHidden counts into `completions[title]`.
  void Memo(const std::string& title, const std::string& guid = "", int times = 1, bool lowPriority = false,
            bool store = true, bool tutorial = false) {
    NotificationService::BossMessage(title, "body", guid, "", 0, std::nullopt, true, times, store,
                                     [this, title] { ++completions[title]; }, tutorial, lowPriority);
  }
  std::size_t historyCount() const { return data().history.recentNotifications.size(); }
  int historyCountOf(const std::string& title) const {
    int n = 0;
    for (auto& r : data().history.recentNotifications) n += r->TitleText() == title;
    return n;
  }
  void AdvanceMonths(int months) {
    auto* timer = TimeService::GetWorldTimer();
    for (int i = 0; i < months; ++i) timer->Advance(GameConfig::monthTime);
  }
  std::map<std::string, int> completions;
};

TEST_F(NotificationPipelineTest, EveryRootCarriesThePanelOfItsMode) {
  EXPECT_NE(panel<NewspaperGUI>("Newspaper"), nullptr);
  EXPECT_NE(panel<NewspaperPortraitGUI>("NewspaperPortrait"), nullptr);
  EXPECT_NE(panel<IntelNotification>("Intel"), nullptr);
  EXPECT_NE(panel<BossBossNotification>("BossMessage"), nullptr);
  EXPECT_NE(panel<WorldLeaderNotification>("LeaderMessage"), nullptr);
  EXPECT_EQ(openPanel(), nullptr);  // all start hidden
}

TEST_F(NotificationPipelineTest, OneMessageAtATimeWhilePausedAndTheLastClosingResumes) {
  ASSERT_FALSE(engineObject().IsPaused);
  NotificationService::Intel("A", "first");
  NotificationService::News("B", "second");

  // A shows in the call itself; B waits behind the open panel.
  EXPECT_EQ(shownTitle(), "A");
  EXPECT_NE(panel<IntelNotification>("Intel"), nullptr);
  EXPECT_TRUE(panel<IntelNotification>("Intel")->gameObject()->activeSelf());
  EXPECT_EQ(blocking(), 1);
  EXPECT_TRUE(engineObject().IsPaused);
  EXPECT_EQ(NotificationService::QueuedCount(), 1u);
  EXPECT_EQ(historyCount(), 2u);

  engine::FrameLoop::RunFrames(30);  // nothing moves on while A is open
  EXPECT_EQ(shownTitle(), "A");

  EXPECT_EQ(closeShown(), "A");
  EXPECT_EQ(shownTitle(), "B");  // the closing showed the next at once
  EXPECT_EQ(blocking(), 1);
  EXPECT_TRUE(engineObject().IsPaused);

  EXPECT_EQ(closeShown(), "B");
  EXPECT_EQ(openPanel(), nullptr);
  EXPECT_EQ(blocking(), 0);
  EXPECT_FALSE(engineObject().IsPaused);
  EXPECT_FALSE(NotificationService::IsDisplaying());
  EXPECT_GT(engine::Time::timeScale(), 0.0f);

  // A pause the player made survives a message.
  engineObject().Pause();
  NotificationService::Intel("C", "third");
  EXPECT_EQ(closeShown(), "C");
  EXPECT_TRUE(engineObject().IsPaused);
}

TEST_F(NotificationPipelineTest, DisplayCountsPerIdentity) {
  struct Case {
    const char* guid;
    int times;
    int sends;
    int shown;
  };
  const Case cases[] = {
      {"", 1, 3, 3},       // no identity: always shown, never counted
      {"once", 1, 3, 1},   // the usual one-off
      {"twice", 2, 3, 2},  //
      {"never", 0, 2, 0},  // 0 or less with an identity: never a panel
      {"minus", -1, 1, 0},
  };
  for (const auto& c : cases) {
    completions.clear();
    std::size_t before = historyCount();
    int shown = 0;
    const std::string title = std::string("memo ") + c.guid;
    for (int i = 0; i < c.sends; ++i) {
      Memo(title, c.guid, c.times);
      if (openPanel()) {
        ++shown;
        closeShown();
      }
    }
    EXPECT_EQ(shown, c.shown) << c.guid;
    // Every send is stored and completed exactly once, shown or not.
    EXPECT_EQ(historyCount() - before, static_cast<std::size_t>(c.sends)) << c.guid;
    EXPECT_EQ(completions[title], c.sends) << c.guid;
    EXPECT_EQ(data().history.GetNotificationCount(c.guid), c.guid[0] ? c.shown : 0) << c.guid;
    EXPECT_EQ(NotificationService::HasBeenNotifiedBefore(c.guid), c.guid[0] && c.shown > 0) << c.guid;
  }
  // An identity without a count entry was never added for the empty one.
  for (auto& e : data().history.notificationHistory) EXPECT_FALSE(e.name.empty());
}

TEST_F(NotificationPipelineTest, TutorialMemosFollowThePreference) {
  ASSERT_FALSE(PlayerPreferencesService::IsTutorialEnabled());
  Memo("off", "", 1, false, true, true);
  EXPECT_EQ(openPanel(), nullptr);
  EXPECT_EQ(historyCountOf("off"), 1);  // stored, never shown
  EXPECT_EQ(completions["off"], 1);

  Memo("off-low", "", 1, true, true, true);  // as a low-priority memo too: stored, not held back
  EXPECT_EQ(historyCountOf("off-low"), 1);
  EXPECT_EQ(completions["off-low"], 1);
  EXPECT_TRUE(data().lowPriorityMessages.empty());

  PlayerPreferencesService::SetTutorialEnabled(true);
  NotificationService::Intel("blocker", "");
  Memo("on", "", 1, false, true, true);
  EXPECT_EQ(NotificationService::QueuedCount(), 1u);
  // Turned off while the memo waits: it is suppressed on its way and the pipeline goes on.
  PlayerPreferencesService::SetTutorialEnabled(false);
  NotificationService::Intel("after", "");
  EXPECT_EQ(closeShown(), "blocker");
  EXPECT_EQ(completions["on"], 1);
  EXPECT_EQ(shownTitle(), "after");
}

TEST_F(NotificationPipelineTest, LowPriorityBudgetOverMonthsSurvivesASaveAndLoad) {
  ASSERT_EQ(TimeService::GetMonthsSinceStart(), 1);
  // Two messages shown this month.
  NotificationService::Intel("n1", "");
  NotificationService::Intel("n2", "");
  closeShown();
  closeShown();
  ASSERT_EQ(data().messageIntensity, 2);

  Memo("L1", "l1", 1, true);
  Memo("L1-again", "l1", 1, true);  // same identity while the first is deferred: dropped
  Memo("L2", "l2", 1, true, /*store=*/false);
  Memo("L3", "", 1, true);
  EXPECT_EQ(completions["L1-again"], 1);

  // With two shown, one deferred message fits the budget of three.
  EXPECT_EQ(shownTitle(), "L1");
  EXPECT_EQ(data().messageIntensity, 3);
  EXPECT_EQ(historyCountOf("L1"), 1);  // stored when shown, not when deferred
  ASSERT_EQ(data().lowPriorityMessages.size(), 2u);
  closeShown();
  EXPECT_EQ(openPanel(), nullptr);

  // Months 2 and 3 still count the three of month 1.
  AdvanceMonths(2);
  ASSERT_EQ(TimeService::GetMonthsSinceStart(), 3);
  EXPECT_EQ(openPanel(), nullptr);
  EXPECT_EQ(data().lowPriorityMessages.size(), 2u);

  // Month 4: the budget frees up; L2 shows and L3 is released behind it, in deferral order.
  AdvanceMonths(1);
  EXPECT_EQ(shownTitle(), "L2");
  EXPECT_EQ(historyCountOf("L2"), 0);  // deferred with store false
  EXPECT_EQ(NotificationService::QueuedCount(), 1u);
  ASSERT_EQ(data().lowPriorityMessages.size(), 1u);  // L3 is released but still deferred

  // Save now and load into a fresh game: the released L3 comes back.
  const std::string saved = engine::ToJsonText(data());
  auto loaded = std::make_shared<PlayerData>();
  ASSERT_TRUE(engine::FromJsonText(saved, *loaded));
  ASSERT_EQ(loaded->lowPriorityMessages.size(), 1u);
  const auto& entry = loaded->lowPriorityMessages[0];
  ASSERT_NE(entry.notification, nullptr);
  EXPECT_EQ(entry.notification->TitleText(), "L3");
  EXPECT_EQ(entry.notification->Mode, Mode::BossMessage);
  EXPECT_TRUE(entry.notification->LowPriority);
  EXPECT_TRUE(entry.store);
  EXPECT_EQ(engine::ToJsonText(*loaded), saved);

  GameEngineService::GetGameGUI()->Reset();  // the game reset before a load
  EXPECT_EQ(openPanel(), nullptr);
  player()->data = loaded;
  loaded->RefreshMessageIntensity(TimeService::GetMonthsSinceStart());
  NotificationService::DisplayLowPriorityMessagesIfPossible();
  EXPECT_EQ(shownTitle(), "L3");
  EXPECT_TRUE(loaded->lowPriorityMessages.empty());
}

TEST_F(NotificationPipelineTest, TheMonthsReleaseComesAfterTheMonthsRulesWhoeverSubscribedFirst) {
  for (const char* title : {"n1", "n2", "n3"}) {
    NotificationService::Intel(title, "");
    closeShown();
  }
  Memo("L", "", 1, true);
  ASSERT_EQ(openPanel(), nullptr);
  ASSERT_EQ(data().lowPriorityMessages.size(), 1u);
  // A month rule subscribed after the service: it still runs before the release.
  std::vector<std::size_t> waiting;
  int owner = 0;
  auto rule = EventManager::StartListening<TimeChangedEvent>(
      GameEvents::MonthChange, &owner, "rule", [&](TimeChangedEvent) { waiting.push_back(data().lowPriorityMessages.size()); });
  AdvanceMonths(3);  // the fourth month frees the budget
  EXPECT_EQ(shownTitle(), "L");
  EXPECT_EQ(waiting, (std::vector<std::size_t>{1, 1, 1}));
}

TEST_F(NotificationPipelineTest, HideAllReturnsTheShownMessageFirstAndCompletesItOnlyAfterItsSecondShowing) {
  Memo("A");
  NotificationService::Intel("B", "");
  ASSERT_EQ(shownTitle(), "A");

  // A world event opens: every message is hidden, then the event's own screen opens.
  GameEngineService::GetGameGUI()->HideAllGameMessages();
  GUIService::ModalOpened("WorldEvent");
  EXPECT_EQ(openPanel(), nullptr);
  EXPECT_EQ(completions["A"], 0);
  EXPECT_EQ(NotificationService::QueuedCount(), 2u);
  EXPECT_EQ(blocking(), 1);

  GUIService::ModalClosed("WorldEvent");
  EXPECT_EQ(shownTitle(), "A");
  EXPECT_EQ(completions["A"], 0);
  EXPECT_EQ(closeShown(), "A");
  EXPECT_EQ(completions["A"], 1);
  EXPECT_EQ(closeShown(), "B");
  EXPECT_EQ(completions["A"], 1);
  EXPECT_EQ(historyCountOf("A"), 1);
}

TEST_F(NotificationPipelineTest, ALowPriorityMessageTakenBackIsShownAgainAndStoredOnce) {
  Memo("L", "once", 1, true);
  ASSERT_EQ(shownTitle(), "L");
  NotificationService::HideAllNotifications();
  EXPECT_EQ(openPanel(), nullptr);
  NotificationService::DisplayNextIfNotBusy();  // the screen that hid it closed
  EXPECT_EQ(shownTitle(), "L");
  EXPECT_EQ(closeShown(), "L");
  EXPECT_EQ(completions["L"], 1);
  EXPECT_EQ(historyCountOf("L"), 1);
  EXPECT_EQ(data().history.GetNotificationCount("once"), 1);
  EXPECT_EQ(data().messageIntensity, 1);
}

TEST_F(NotificationPipelineTest, EveryOnHiddenRunsOnceEvenWhenTheMessageCannotShow) {
  // No player record.
  auto kept = player()->data;
  player()->data.reset();
  Memo("no-player");
  EXPECT_EQ(completions["no-player"], 1);
  player()->data = kept;

  // The run ends while the message waits out its delay: dropped, completed, nothing shown.
  NotificationService::BossMessage("late", "", "", "", 0.2f, std::nullopt, true, 1, true,
                                   [this] { ++completions["late"]; });
  EXPECT_TRUE(NotificationService::IsDisplaying());
  engineObject().GameIsRunning = false;
  engine::FrameLoop::RunFrames(30);
  EXPECT_EQ(completions["late"], 1);
  EXPECT_EQ(openPanel(), nullptr);
  EXPECT_FALSE(NotificationService::IsDisplaying());

  // While the game is not running nothing starts; it starts once the game runs again.
  NotificationService::Intel("waiting", "");
  EXPECT_EQ(openPanel(), nullptr);
  EXPECT_EQ(NotificationService::QueuedCount(), 1u);
  engineObject().GameIsRunning = true;
  NotificationService::DisplayNextIfNotBusy();
  EXPECT_EQ(shownTitle(), "waiting");
  EXPECT_EQ(completions["late"], 1);
}

TEST_F(NotificationPipelineTest, AMissingPanelIsLoggedCompletedAndSkipped) {
  engine::Scene::DestroyImmediate(engine::Scene::Find("GameGUI/GameModals/Notifications/BossMessage"));
  LogCapture log;
  Memo("lost");
  NotificationService::Intel("next", "");
  EXPECT_EQ(log.Count(LogLevel::Warning, "no panel shows BossMessage messages; skipped 'lost'"), 1u);
  EXPECT_EQ(completions["lost"], 1);
  EXPECT_EQ(shownTitle(), "next");
  EXPECT_EQ(historyCountOf("lost"), 1);
}

TEST_F(NotificationPipelineTest, DelaysRunOnRealTimeOnlyWhileNoBlockingScreenIsOpen) {
  engineObject().Pause();  // real time runs while the game stands still
  NotificationService::Intel("delayed", "", "", "", 0.5f);
  EXPECT_TRUE(NotificationService::IsDisplaying());
  engine::FrameLoop::RunFrames(1, 0.1);
  GUIService::ModalOpened("Settings");
  engine::FrameLoop::RunFrames(20, 0.1);  // frozen behind the settings
  GUIService::ModalClosed("Settings");
  EXPECT_EQ(openPanel(), nullptr);
  engine::FrameLoop::RunFrames(2, 0.1);
  EXPECT_EQ(openPanel(), nullptr);
  engine::FrameLoop::RunFrames(3, 0.1);
  EXPECT_EQ(shownTitle(), "delayed");
  closeShown();

  // A focus position waits a quarter second, and always at least one frame.
  NotificationService::Intel("focused", "", "", "", 0, glm::vec3(1, 0, 2));
  EXPECT_EQ(openPanel(), nullptr);
  engine::FrameLoop::RunFrames(1, 0.1);
  EXPECT_EQ(openPanel(), nullptr);
  engine::FrameLoop::RunFrames(3, 0.1);
  EXPECT_EQ(shownTitle(), "focused");
  closeShown();
  NotificationService::Intel("far", "", "", "", 0, glm::vec3(1, 0, 2));
  engine::FrameLoop::RunFrames(1, 1.0);  // one long frame: the wait is over, one frame passed
  engine::FrameLoop::RunFrames(1, 0.0);
  EXPECT_EQ(shownTitle(), "far");
}

TEST_F(NotificationPipelineTest, PortraitNewsNeedsALeaderInOffice) {
  auto* leader = engine::GameObject::Create("Leader")->AddComponent<WorldLeader>();
  leader->data = std::make_shared<WorldLeaderData>();
  leader->data->countryFormatName = "CUBA";

  std::size_t before = historyCount();
  NotificationService::NewsWithPortrait("nobody", "", "FRANCE");
  NotificationService::NewsWithPortrait("blank", "", " ");
  EXPECT_EQ(historyCount(), before);  // nothing was made at all

  NotificationService::Intel("blocker", "");
  NotificationService::NewsWithPortrait("cuba", "", "CUBA");
  NotificationService::News("after", "");
  leader->data->alive = false;  // the leader leaves office while the news waits
  EXPECT_EQ(closeShown(), "blocker");
  EXPECT_EQ(shownTitle(), "after");
  EXPECT_EQ(historyCountOf("cuba"), 1);
  closeShown();

  leader->data->alive = true;
  NotificationService::NewsWithPortrait("cuba again", "", "CUBA");
  auto* portraitPanel = panel<NewspaperPortraitGUI>("NewspaperPortrait");
  EXPECT_EQ(openPanel(), portraitPanel);
  ASSERT_NE(portraitPanel->CurrentNotification(), nullptr);
  EXPECT_EQ(portraitPanel->CurrentNotification()->PortraitCountryFormatName, "CUBA");
}

TEST_F(NotificationPipelineTest, ResetEmptiesEverythingWithoutRunningActions) {
  NotificationService::BossMessage("on its way", "", "", "", 1.0f, std::nullopt, true, 1, true,
                                   [this] { ++completions["on its way"]; });
  Memo("queued");
  ASSERT_TRUE(NotificationService::IsDisplaying());
  ASSERT_EQ(NotificationService::QueuedCount(), 1u);
  GameEngineService::GetGameGUI()->Reset();
  EXPECT_EQ(openPanel(), nullptr);
  EXPECT_EQ(NotificationService::QueuedCount(), 0u);
  EXPECT_FALSE(NotificationService::IsDisplaying());
  engine::FrameLoop::RunFrames(120);
  EXPECT_EQ(openPanel(), nullptr);
  EXPECT_TRUE(completions.empty());
  // The pipeline is idle and works for the next game.
  NotificationService::Intel("next game", "");
  EXPECT_EQ(shownTitle(), "next game");
}

}  // namespace
