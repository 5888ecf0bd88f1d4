/*
 * Drives the message folder in the bottom toolbar, its toasts and the message log window through a
 * running interface, and checks what they show. Records reach them either through the notification
 * services or by being placed straight into the history; frames of 1/60 s then move shakes, fades
 * and timers on. Frame counts therefore stand for spans of time, and an assertion with no frame
 * before it checks what happens within the call itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/MessageFolder.h"
#include "presentation/NotificationFolderService.h"

using namespace graft;
using graft::testing::PresentationFixture;
using engine::GameObject;

namespace {

using Mode = Notification::DisplayMode;

class MessageFolderTest : public PresentationFixture {
 protected:
  void SetUp() override {
    PresentationFixture::SetUp();
    EnsureInterfaceCanvas();
    GameEngineService::GetGameGUI()->ShowBottomToolbar();
  }
  static MessageFolder* Folder() {
    return engine::Scene::Find("GameGUI/Bottom/MessageFolder")->GetComponent<MessageFolder>();
  }
  static GameObject* Holder() { return engine::Scene::Find("GameGUI/Bottom/MessageFolder/Left/MessageSummaryHolder"); }
  // A toast whose destruction was requested may still hang in the hierarchy, so such toasts are
  // left out; otherwise a count taken right after one ends could be too high.
  static std::vector<MessageFolderSummary*> Toasts() {
    std::vector<MessageFolderSummary*> live;
    for (auto* t : Holder()->GetComponentsInChildren<MessageFolderSummary>(false))
      if (!t->gameObject()->IsDestroyRequested()) live.push_back(t);
    return live;
  }
  static void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(dt);
  }
  // Appends straight to the history, so no panel opens and no toast appears. The order of the
  // calls is the order of age, oldest first.
  static NotificationPtr Stored(std::optional<std::string> title, std::optional<std::string> message, int year,
                                std::string guid = "") {
    auto n = std::make_shared<Notification>(std::move(title), std::move(message), Mode::Misc, std::move(guid));
    n->Year = year;
    data().history.recentNotifications.push_back(n);
    return n;
  }
};

TEST_F(MessageFolderTest, TheFolderIsInertUntilTheHistoryHoldsAMessage) {
  Frames(1);  // its first frame, with the toolbar shown
  MessageFolder* folder = Folder();
  ASSERT_NE(folder, nullptr);
  EXPECT_NE(folder->folderImage->sprite(), nullptr);  // the committed icon
  EXPECT_FLOAT_EQ(folder->folderImage->color().a, 0.2f);
  EXPECT_FALSE(folder->canvasGroup->interactable());
  EXPECT_FALSE(folder->canvasGroup->blocksRaycasts());
  Frames(40);  // let the first frame's shake end

  NotificationService::StoreMessageAsNotification("a line");
  NotificationFolderService::UpdateFolderIcon();
  EXPECT_FLOAT_EQ(folder->folderImage->color().a, 1.0f);
  EXPECT_TRUE(folder->canvasGroup->interactable());
  EXPECT_TRUE(folder->isShaking);
}

TEST_F(MessageFolderTest, OneShakeAtATimeAndHidingTheToolbarMidShakeRestoresTheFolder) {
  Frames(40);
  MessageFolder* folder = Folder();
  auto* target = folder->shakeTarget.get();
  // The resting pose is read after the 40 frames above. Taken during the first frame's shake it
  // would already be tilted, and the comparison after hiding would prove nothing.
  const float rotation = target->localRotationZ();
  const glm::vec3 scale = target->localScale();
  folder->Shake();
  Frames(3);
  EXPECT_TRUE(folder->isShaking);
  EXPECT_NE(target->localRotationZ(), rotation);
  const float tilted = target->localRotationZ();
  folder->Shake();  // ignored: the running shake goes on from where it is
  EXPECT_EQ(target->localRotationZ(), tilted);

  engine::Scene::Find("GameGUI/Bottom")->SetActive(false);
  EXPECT_FALSE(folder->isShaking);
  EXPECT_EQ(target->localRotationZ(), rotation);
  EXPECT_EQ(target->localScale(), scale);
  engine::Scene::Find("GameGUI/Bottom")->SetActive(true);
  // A running shake makes Shake() do nothing, so a flag left set by hiding would keep the folder
  // still for good.
  folder->Shake();
  EXPECT_TRUE(folder->isShaking);
}

TEST_F(MessageFolderTest, ToastsOnlyForPreviewedRepeatsAndTheyEndByEitherClock) {
  Frames(1);
  // The first showing of an identity makes no toast, a previewed repeat does.
  NotificationService::Intel("Spy", "body", "spy");
  EXPECT_TRUE(Toasts().empty());
  if (openPanel()) openPanel()->HideImmediately();
  NotificationService::Intel("Spy", "body", "spy");
  ASSERT_EQ(Toasts().size(), 1u);
  if (openPanel()) openPanel()->HideImmediately();
  NotificationService::Intel("Spy", "body", "spy", "", 0, std::nullopt, false);  // no preview
  // No frame has run since the first toast appeared, so it is still alive and a count of 1 means
  // that none was added.
  EXPECT_EQ(Toasts().size(), 1u);
  if (openPanel()) openPanel()->HideImmediately();

  // Without a title the toast shows the body.
  auto untitled = std::make_shared<Notification>(std::string(""), std::string("only body"), Mode::Intel, "spy");
  NotificationFolderService::SpawnSummary(untitled);
  ASSERT_EQ(Toasts().size(), 2u);
  Frames(20);
  EXPECT_EQ(Toasts().back()->text->text(), "only body");

  // Game time stands still while paused: the toast's own real-time animation ends it.
  engineObject().Pause();
  // 360 frames are 6 s of real time, during which the service's game-time limit cannot run out.
  Frames(60 * 6);
  EXPECT_TRUE(Toasts().empty());

  // Running, the service's 4.3 s of game time ends it before its own fade-out.
  engineObject().Unpause();
  NotificationFolderService::SpawnSummary(untitled);
  // 252 frames stop just short of the limit; the 12 after them reach 4.4 s and pass it. Full alpha
  // at 4.2 s shows that the toast's own fade had not begun.
  Frames(60 * 4 + 12);  // 4.2 s
  ASSERT_EQ(Toasts().size(), 1u);
  EXPECT_FLOAT_EQ(Toasts().front()->canvasGroup->alpha(), 1.0f);
  Frames(12);
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(MessageFolderTest, TheLogListsNewestFirstUnderYearHeadings) {
  EXPECT_TRUE(NotificationFolderService::GetPreviousMessagesSummerized().empty());
  // Read backwards, the four records give the blank one and "Title only" under 1962, then "no
  // title" and "Old news" under 1961. Titles and bodies are trimmed, and a record with nothing but
  // blanks still takes an empty line.
  Stored("  Old news ", "  first  ", 1961);
  Stored(std::nullopt, "no title", 1961);
  Stored("Title only", std::nullopt, 1962);
  Stored(" ", " ", 1962);
  EXPECT_EQ(NotificationFolderService::GetPreviousMessagesSummerized(),
            (std::vector<std::string>{"<YEAR>1962</YEAR>", "", "<b>Title only</b>", "<YEAR>1961</YEAR>", "no title",
                                      "<b>Old news</b>\nfirst"}));
}

TEST_F(MessageFolderTest, TheLogOpensWithItsLinesAndClosesOnAClickOutside) {
  MessageLog* log = MessageLog::Instance;
  ASSERT_NE(log, nullptr);
  // Toggling refills the log with no frame in between, so lines from the previous filling are
  // skipped if they are inactive or waiting to be destroyed.
  auto lineTexts = [&] {
    std::vector<std::string> texts;
    for (GameObject* line : log->content->gameObject()->children())
      if (line->activeSelf() && !line->IsDestroyRequested()) texts.push_back(line->GetComponentInChildren<engine::ui::Text>()->text());
    return texts;
  };
  log->Toggle();
  EXPECT_EQ(lineTexts(), (std::vector<std::string>{"<i>No notifications to read yet!</i>"}));
  log->Toggle();
  EXPECT_FALSE(log->gameObject()->activeSelf());

  Stored("Coup", "in Chile", 1962);
  // Opening again rebuilds the lines: the placeholder is gone and the year marker has become a
  // small bold heading.
  log->Toggle();
  EXPECT_EQ(lineTexts(), (std::vector<std::string>{"<size=50%><b>1962</b></size>", "<b>Coup</b>\nin Chile"}));
  EXPECT_EQ(blocking(), 0);  // not a blocking screen

  const glm::vec2 inside = log->messageLogBkg->ScreenRect().center();
  EXPECT_TRUE(log->IsPointerInsidePanel(inside));
  engine::ui::EventSystem::Click(inside);
  EXPECT_TRUE(log->gameObject()->activeSelf());
  EXPECT_FALSE(log->IsPointerInsidePanel({2, 2}));
  engine::ui::EventSystem::Click({2, 2});
  EXPECT_FALSE(log->gameObject()->activeSelf());
}

}  // namespace
