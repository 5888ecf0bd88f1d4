/*
 * Checks the full-screen message panels: the text they print, how they are dismissed, and how they
 * borrow or copy leader portraits that load asynchronously. Some tests fill a panel directly
 * through its setter, which leaves the queue out of play; others send messages through
 * NotificationService and follow them from panel to panel. Portrait loading is replaced by a gated
 * source, so a test decides in which order the answers arrive. Showing a message pauses the game,
 * so waiting is done in frames of real time, and the blocking count must return to zero once the
 * last panel has closed.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "PresentationFixture.h"
#include "core/WorldTimer.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "leaders/Portrait.h"
#include "leaders/WorldLeader.h"
#include "presentation/MessageLinks.h"
#include "session/SessionDriver.h"

using namespace graft;
using graft::testing::PresentationFixture;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

namespace {

using Mode = Notification::DisplayMode;

// A null panel, a wrong path or an object without a Text gives "<missing>", so a broken hierarchy
// fails the comparison with a readable value instead of crashing. It also stays distinct from "",
// which is a valid expected text.
std::string TextAt(NotificationBase* panel, const char* path) {
  GameObject* at = panel ? panel->gameObject()->Find(path) : nullptr;
  auto* text = at ? at->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->text() : "<missing>";
}

// Builds a record without sending it, so a test can hand it to a panel's setter itself. The guid
// is left empty, and the portrait argument is the country name passed on to the portrait source.
NotificationPtr Record(Mode mode, std::optional<std::string> title, std::string message = "body",
                       std::optional<std::string> portrait = std::nullopt, std::string link = "",
                       std::optional<std::string> header = std::nullopt) {
  return std::make_shared<Notification>(std::move(title), std::move(message), mode, "", std::move(portrait),
                                        std::move(link), 0, std::nullopt, true, 1, false, std::move(header));
}

// Portraits handed out when the test says so, per country.
struct HeldPortraits {
  // Read when the gate opens, not when the request is made. A country with no entry yields a null
  // portrait, because operator[] inserts an empty pointer.
  std::map<std::string, std::shared_ptr<Portrait>> ready;
  // One gate per country. Asking for an unknown one inserts false, so a request waits until the
  // test sets its gate to true.
  std::map<std::string, bool> released;
  int requests = 0;
  // The returned function keeps a pointer to this object, so the object must outlive every request
  // made through the source.
  MessageLinks::PortraitSource Source() {
    return [this](std::string name) -> engine::Task<std::shared_ptr<Portrait>> {
      ++requests;
      // Only pointers go into the lambda: GCC 12 miscompiles a coroutine's lambda that
      // captures a string by value.
      std::map<std::string, bool>* gates = &released;
      // The name is a by-value parameter and lives in the coroutine's own frame, so this pointer
      // stays valid while the coroutine is suspended.
      const std::string* country = &name;
      // When the gate is already open the portrait arrives within the requesting call; several
      // tests rely on this and check the panel without running a frame.
      co_await engine::WaitUntil([gates, country] { return (*gates)[*country]; });
      co_return ready[name];
    };
  }
};

class MessagePanelsTest : public PresentationFixture {
 protected:
  void SetUp() override {
    PresentationFixture::SetUp();
    EnsureInterfaceCanvas();
    // 5 March 1962, the date the panels' examples print.
    auto* timer = TimeService::GetWorldTimer();
    timer->year = 1962;
    timer->month = 3;
    timer->day = 5;
  }
  void TearDown() override {
    // The source outlives a single test and may point at a test's local HeldPortraits, so it is
    // removed before the next test can ask for a portrait.
    MessageLinks::SetPortraitSource(nullptr);
    PresentationFixture::TearDown();
  }
  // Counts in frames, which go on while the game is paused. The small tolerance absorbs rounding:
  // sixty additions of 1/60 may end slightly below 1.0, and without it one second could run a 61st
  // frame.
  static void RealSeconds(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) engine::FrameLoop::RunFrame(1.0 / 60);
  }
  // A leader piece with a portrait object to borrow (a rectangle with an image, closed eyes
  // and a frame among its layers).
  std::shared_ptr<Portrait> PortraitOf(const std::string& country) {
    auto* leader = GameObject::Create("Leader_" + country)->AddComponent<WorldLeader>();
    leader->data = std::make_shared<WorldLeaderData>();
    leader->data->countryFormatName = country;
    auto* object = engine::ui::CreateImage(leader->gameObject(), "Portrait_" + country)->gameObject();
    engine::ui::CreateImage(object, "eyes_closed");
    engine::ui::CreateImage(object, "frame");
    // The object starts inactive under its leader. That is its home state, which a panel has to
    // restore when it gives the portrait back.
    object->SetActive(false);
    auto portrait = std::make_shared<Portrait>();
    // The owner is where a borrowed portrait returns to, so it must be set before a panel takes
    // the object.
    portrait->owner = leader;
    portrait->SetPortraitObject(object);
    return portrait;
  }
};

TEST_F(MessagePanelsTest, FillsPrintTheirDefaultsAndTheDateOfTheShowing) {
  struct Case {
    Mode mode;
    std::optional<std::string> title;
    const char* panelRoot;
    const char* titlePath;
    const char* datePath;
    // The expected title, while the field without the underscore is the input. Missing and blank
    // titles both fall back to the panel's default.
    std::string title_;
    std::string date;
  };
  const Case cases[] = {
      {Mode::News, std::nullopt, "Newspaper", "NewspaperBackground/NewsTitle/Text",
       "NewspaperBackground/TitleAndDate/NewsDate/Text", "SHOCKING NEWS", "MARCH 1962"},
      {Mode::News, "  ", "Newspaper", "NewspaperBackground/NewsTitle/Text",
       "NewspaperBackground/TitleAndDate/NewsDate/Text", "SHOCKING NEWS", "MARCH 1962"},
      {Mode::News, "Coup!", "Newspaper", "NewspaperBackground/NewsTitle/Text",
       "NewspaperBackground/TitleAndDate/NewsDate/Text", "Coup!", "MARCH 1962"},
      {Mode::Intel, std::nullopt, "Intel", "IntelBackground/Subject/Text", "IntelBackground/TitleAndDate/Date/Text",
       "INTEL REPORT", "05 MARCH 1962"},
      {Mode::Intel, "Wiretap", "Intel", "IntelBackground/Subject/Text", "IntelBackground/TitleAndDate/Date/Text",
       "Wiretap", "05 MARCH 1962"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.panelRoot) + " " + c.title.value_or("<none>"));
    auto* p = panel<NotificationBase>(c.panelRoot);
    ASSERT_NE(p, nullptr);
    auto record = Record(c.mode, c.title);
    // The casts are unchecked, so each row must pair its mode with the matching panel root: News
    // with "Newspaper", Intel with "Intel".
    if (c.mode == Mode::News)
      static_cast<NewspaperGUI*>(p)->SetNewspaper(record);
    else
      static_cast<IntelNotification*>(p)->SetIntel(record);
    EXPECT_EQ(TextAt(p, c.titlePath), c.title_);
    EXPECT_EQ(TextAt(p, c.datePath), c.date);
  }
  auto* news = panel<NewspaperGUI>("Newspaper");
  // A record with no message at all must print an empty text, neither a default nor whatever the
  // previous fill left behind.
  news->SetNewspaper(std::make_shared<Notification>(std::string("t"), std::nullopt, Mode::News));
  EXPECT_EQ(TextAt(news, "NewspaperBackground/NewsText/Description"), "");
}

// The country-named title in the state colour is in MessagesOnTheMapTest.
TEST_F(MessagePanelsTest, LeaderMessageTitlesByHeaderThenTitleAndUnknownNationsInBlack) {
  auto* leaderPanel = panel<WorldLeaderNotification>("LeaderMessage");
  const char* kTitle = "LeaderMessageBackground/TextHolder/TitleAndDate/Title/Text";
  auto titleColour = [&] {
    return leaderPanel->gameObject()->Find(kTitle)->GetComponent<engine::ui::Text>()->color();
  };
  struct Case {
    std::optional<std::string> title, header;
    std::string country;
    std::string expected;
  };
  // The header wins, then the title, then the fixed text for an unknown nation. A blank header
  // counts as none, so the last row gives "T" even though a header was passed.
  const Case cases[] = {
      {"T", "Header", "NOWHERE", "Header"},
      {"T", std::nullopt, "NOWHERE", "T"},
      {std::nullopt, std::nullopt, "NOWHERE", "UNKNOWN NATION"},
      {"T", " ", "", "T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    leaderPanel->SetMessage(Record(Mode::LeaderMessage, c.title, "hello", c.country, "", c.header));
    EXPECT_EQ(TextAt(leaderPanel, kTitle), c.expected);
    EXPECT_EQ(glm::vec4(titleColour()), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(TextAt(leaderPanel, "LeaderMessageBackground/TextHolder/TitleAndDate/NewsDate/Text"), "MARCH 1962");
    EXPECT_EQ(TextAt(leaderPanel, "LeaderMessageBackground/TextHolder/Content/NewsText/Description"), "hello");
    // The leader panel has its title in the date row, so the separate title object within the
    // content must stay off.
    EXPECT_FALSE(leaderPanel->gameObject()->Find("LeaderMessageBackground/TextHolder/Content/NewsTitle")->activeSelf());
  }
}

TEST_F(MessagePanelsTest, DismissLockHoldsOkAndTapsForRealTimeWhilePausedButNotTheGotoButton) {
  NotificationService::Intel("A", "first", "", "NOWHERE");
  auto* intel = panel<IntelNotification>("Intel");
  ASSERT_EQ(openPanel(), intel);
  ASSERT_TRUE(engineObject().IsPaused);  // only real time can pass
  ASSERT_NE(intel->OkButton(), nullptr);

  // The lock ends somewhere between the two presses: at 1.0 s OK is ignored, at 1.6 s in total it
  // closes the panel.
  RealSeconds(1.0);
  intel->OkButton()->Click();
  EXPECT_EQ(openPanel(), intel);
  RealSeconds(0.6);
  intel->OkButton()->Click();
  EXPECT_EQ(openPanel(), nullptr);
  EXPECT_EQ(blocking(), 0);

  // The go-to button ignores the lock; a link to no country logs and keeps the panel.
  NotificationService::Intel("B", "second", "", "NOWHERE");
  ASSERT_TRUE(intel->gotoButton);
  EXPECT_TRUE(intel->gotoButton->gameObject()->activeSelf());
  {
    LogCapture log;
    // No time has passed since this message was shown, so the lock is still on. The warning proves
    // that the click got through, since a swallowed click would also have left the panel open.
    intel->gotoButton->Click();
    EXPECT_TRUE(log.Count(LogLevel::Warning, "NotificationBase: Could not find country 'NOWHERE'."));
  }
  EXPECT_EQ(openPanel(), intel);
  intel->HideImmediately();

  // No link: no go-to button.
  NotificationService::Intel("C", "third");
  EXPECT_FALSE(intel->gotoButton->gameObject()->activeSelf());
}

TEST_F(MessagePanelsTest, LeftSwipesAndTapsOutsideHideOnceUnlocked) {
  auto* news = panel<NewspaperGUI>("Newspaper");
  const glm::vec2 centre = engine::ui::Screen::size() * 0.5f;
  struct Case {
    glm::vec2 from, to;
    bool hides;
  };
  // The rows sit on the edges of the gesture. A move of 80 to the left is enough and 79 is not; at
  // 80 left, a vertical drift of 60 still passes in either direction and 61 does not. The same
  // distance to the right does nothing.
  const Case cases[] = {
      {centre, centre + glm::vec2(-80, 60), true},   {centre, centre + glm::vec2(-80, -60), true},
      {centre, centre + glm::vec2(-79, 0), false},   {centre, centre + glm::vec2(80, 0), false},
      {centre, centre + glm::vec2(-80, 61), false},  {centre, centre + glm::vec2(-300, 10), true},
      {{5, 5}, {5, 5}, true},  // a tap outside the content
      {centre, centre, false},  // a tap inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
    NotificationService::News("N", "body");
    ASSERT_EQ(openPanel(), news);
    // Waits out the dismiss lock, so that a panel which stays open does so because of the gesture
    // and not because of the lock.
    RealSeconds(1.6);
    // The gesture is sent step by step because a swipe needs different points for press and
    // release. Leaving at the end finishes pointer 0 before the next row uses it again.
    engine::ui::EventSystem::PointerDown(0, c.from);
    engine::ui::EventSystem::PointerMove(0, c.to);
    engine::ui::EventSystem::PointerUp(0, c.to);
    engine::ui::EventSystem::PointerLeave(0);
    EXPECT_EQ(openPanel() == nullptr, c.hides);
    // Each row needs a freshly shown panel, so one that correctly stayed open is closed here.
    if (openPanel()) openPanel()->HideImmediately();
  }
  // Locked, a tap outside does nothing.
  NotificationService::News("N", "body");
  engine::ui::EventSystem::Click({5, 5});
  EXPECT_EQ(openPanel(), news);
}

TEST_F(MessagePanelsTest, OnBeforeHideRunsTwiceWhenAPanelHidesItselfAndOnceFromOutside) {
  // The portrait newspaper's override gives its borrowed portrait back: the second run
  // must find nothing left to return, and the panel reports its closing once.
  auto cuba = PortraitOf("CUBA");
  HeldPortraits held;
  held.ready["CUBA"] = cuba;
  held.released["CUBA"] = true;
  MessageLinks::SetPortraitSource(held.Source());
  auto* paper = panel<NewspaperPortraitGUI>("NewspaperPortrait");
  GameObject* holder = paper->gameObject()->Find("NewspaperBackground/PortraitAndTextHolder/Left/PortraitHolder");

  paper->Show();
  paper->SetNewspaper(Record(Mode::NewsWithPortrait, "Portrait", "b", "CUBA"));
  // The pointer is kept to show that the newspaper moves this very object into its holder and
  // back, unlike the leader panel, which shows a copy.
  GameObject* object = cuba->GetPortraitObject();
  EXPECT_EQ(object->parent(), holder);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_FALSE(object->FindChild("eyes_closed")->activeSelf());
  EXPECT_FALSE(object->FindChild("frame")->activeSelf());
  EXPECT_EQ(blocking(), 1);

  paper->HideImmediately();  // runs OnBeforeHide, then the disable step runs it again
  EXPECT_EQ(object->parent(), cuba->owner->gameObject());
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(paper->currentPortrait, nullptr);
  // Had the second run reported the closing again, the count would now be -1 instead of 0.
  EXPECT_EQ(blocking(), 0);

  paper->Show();
  paper->SetNewspaper(Record(Mode::NewsWithPortrait, "Again", "b", "CUBA"));
  EXPECT_EQ(object->parent(), holder);
  NotificationService::HideAllNotifications();  // from outside: the disable step alone
  EXPECT_EQ(object->parent(), cuba->owner->gameObject());
  EXPECT_EQ(blocking(), 0);
}

TEST_F(MessagePanelsTest, LatePortraitsNeverLandInAReusedPanel) {
  auto cuba = PortraitOf("CUBA"), chile = PortraitOf("CHILE");
  HeldPortraits held;
  held.ready = {{"CUBA", cuba}, {"CHILE", chile}};
  MessageLinks::SetPortraitSource(held.Source());

  // Two portrait newspapers in quick succession: the first portrait arrives last.
  auto* paper = panel<NewspaperPortraitGUI>("NewspaperPortrait");
  paper->Show();
  paper->SetNewspaper(Record(Mode::NewsWithPortrait, "first", "b", "CUBA"));
  // No frame runs between the two fills, so both requests are waiting when the second record takes
  // over the panel.
  paper->SetNewspaper(Record(Mode::NewsWithPortrait, "second", "b", "CHILE"));
  held.released["CHILE"] = true;
  engine::FrameLoop::RunFrame(1.0 / 60);
  held.released["CUBA"] = true;
  engine::FrameLoop::RunFrame(1.0 / 60);
  // CUBA's portrait arrived after CHILE's, so a panel that simply took the latest arrival would
  // hold the wrong one here.
  EXPECT_EQ(paper->currentPortrait, chile);
  EXPECT_NE(cuba->GetPortraitObject()->parent(), paper->gameObject()->Find("NewspaperBackground/PortraitAndTextHolder/Left/PortraitHolder"));
  paper->HideImmediately();

  // Two leader messages: the first portrait, released last, is dropped; only a copy of the
  // second is shown, and it is destroyed on hiding.
  auto* leader = panel<WorldLeaderNotification>("LeaderMessage");
  // Shuts both gates again. Left open from the first half, they would deliver the portraits at
  // once and there would be no late arrival to check.
  held.released.clear();
  // Here the panel is filled before it is shown, so the first request is already under way when
  // Show() runs.
  leader->SetMessage(Record(Mode::LeaderMessage, "first", "b", "CUBA"));
  leader->Show();
  leader->SetMessage(Record(Mode::LeaderMessage, "second", "b", "CHILE"));
  held.released["CHILE"] = true;
  engine::FrameLoop::RunFrame(1.0 / 60);
  held.released["CUBA"] = true;
  engine::FrameLoop::RunFrame(1.0 / 60);
  GameObject* holder = leader->gameObject()->Find("LeaderMessageBackground/PortraitAndContentHolder/PortraitHolder");
  ASSERT_NE(leader->currentPortrait, nullptr);
  GameObject* view = leader->currentPortrait->GetPortraitObject();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->parent(), holder);
  EXPECT_EQ(view->name(), "Portrait_CHILE(Clone)");
  // The copy keeps the original's leader as its owner, although its object hangs in the panel.
  EXPECT_EQ(leader->currentPortrait->owner.get(), chile->owner.get());
  EXPECT_EQ(chile->GetPortraitObject()->parent(), chile->owner->gameObject());  // the original stays home
  leader->HideImmediately();
  // Destruction is only requested on hiding; one frame lets it take effect before the holder's
  // children are counted.
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(holder->childCount(), 0u);
  EXPECT_EQ(leader->currentPortrait, nullptr);
}

TEST_F(MessagePanelsTest, APortraitNewspaperWithoutAPortraitClosesAndThePipelineGoesOn) {
  HeldPortraits held;  // a portrait of nobody: null
  held.released["CUBA"] = true;
  MessageLinks::SetPortraitSource(held.Source());
  // A leader for CUBA exists and the gate is open, so the null portrait is the one thing that goes
  // wrong.
  auto* leader = GameObject::Create("Leader")->AddComponent<WorldLeader>();
  leader->data = std::make_shared<WorldLeaderData>();
  leader->data->countryFormatName = "CUBA";
  NotificationService::NewsWithPortrait("portrait", "", "CUBA");
  NotificationService::News("after", "");
  EXPECT_EQ(shownTitle(), "after");
  // Only the second message is counted: the newspaper that closed itself has given its blocking
  // count back.
  EXPECT_EQ(blocking(), 1);
}

TEST_F(MessagePanelsTest, EachKindGoesThroughThePipelineOntoItsPanel) {
  auto cuba = PortraitOf("CUBA");
  cuba->owner->data->alive = true;
  HeldPortraits held;
  held.ready["CUBA"] = cuba;
  held.released["CUBA"] = true;
  MessageLinks::SetPortraitSource(held.Source());

  NotificationService::News("news", "n");
  NotificationService::NewsWithPortrait("portrait", "p", "CUBA");
  NotificationService::Intel("intel", "i");
  NotificationService::LeaderMessage("leader", "l", "", std::string("CUBA"));
  // Four messages were sent, but one panel opens at a time and the others wait their turn.
  EXPECT_EQ(openPanel(), panel<NewspaperGUI>("Newspaper"));

  // Taken back mid-display, the shown message comes first again.
  NotificationService::HideAllNotifications();
  EXPECT_EQ(openPanel(), nullptr);
  // Hiding everything does not move the queue on by itself, so the next display has to be asked
  // for.
  NotificationService::DisplayNextIfNotBusy();
  EXPECT_EQ(shownTitle(), "news");

  // The headless player's hands press OK once each lock has passed.
  std::vector<std::string> order;
  // The limit of 600 frames, 10 s, keeps a stuck panel from hanging the test. Four locks of less
  // than 1.6 s each fit well inside it.
  for (int frame = 0; frame < 600 && openPanel(); ++frame) {
    std::string shown = shownTitle();
    // A title stays up for many frames, so it is noted only when it changes. It is read before the
    // panels are closed, otherwise the first one could be missed.
    if (order.empty() || order.back() != shown) order.push_back(shown);
    SessionDriver::CloseShownMessagePanels();
    engine::FrameLoop::RunFrame(1.0 / 60);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"news", "portrait", "intel", "leader"}));
  EXPECT_EQ(openPanel(), nullptr);
  EXPECT_EQ(blocking(), 0);
  EXPECT_FALSE(engineObject().IsPaused);
}

}  // namespace
