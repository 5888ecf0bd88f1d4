/*
 * Checks the bubbles and big messages that BubbleService puts on the canvas. A test places a piece
 * on the map, asks for a bubble, runs frames and then inspects the container that holds the live
 * copies. The frame counts matter because the clocks differ: speech bubbles run out in real time,
 * while cost bubbles and big messages use game time. Bubbles also differ in what they do when
 * their target goes: a speech bubble leaves with it, a cost bubble stays at the last known place.
 */
#include <gtest/gtest.h>

#include <string>

#include "PresentationFixture.h"
#include "core/EconomyService.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/BubbleService.h"
#include "presentation/Bubbles.h"

using namespace graft;
using graft::testing::PresentationFixture;
using engine::GameObject;

namespace {

class BubblesTest : public PresentationFixture {
 protected:
  void SetUp() override {
    PresentationFixture::SetUp();
    // The camera looks down at the origin from above and behind, so pieces near the origin are in
    // view and a move along +x shows as a move to the right.
    GameObject* cameraObject = engine::Scene::Find("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 20, -10});
    cameraObject->transform().LookAt({0, 0, 0});
    if (!cameraObject->GetComponent<engine::Camera>()) cameraObject->AddComponent<engine::Camera>();
  }
  // A map object with a collider whose top is at y = 1.
  static GameObject* Piece(const char* name, glm::vec3 at = {0, 0, 0}) {
    GameObject* piece = GameObject::Create(name);
    piece->transform().SetPosition(at);
    auto* box = piece->AddComponent<engine::BoxCollider>();
    box->center = {0, 0.5f, 0};
    box->size = {1, 1, 1};
    return piece;
  }
  static int LiveChildren(const char* container) {
    int n = 0;
    // An object marked for destruction can stay in its parent's list until the frame ends, so such
    // children are left out of the count.
    for (GameObject* child : BubbleService::FindContainer(container)->children()) n += !child->IsDestroyRequested();
    return n;
  }
  static void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(dt);
  }
  static glm::vec2 Anchored(GameObject* o) { return o->GetComponent<engine::ui::RectTransform>()->anchoredPosition(); }
};

TEST_F(BubblesTest, ASpeechBubbleFollowsItsTargetAndANewOneReplacesIt) {
  GameObject* leader = Piece("Leader");
  BubbleService::CreateSpeechBubble(leader, "!", 10);
  BubbleService::CreateSpeechBubble(leader, "Can't afford", 10);
  Frames(1);
  EXPECT_EQ(LiveChildren("SpeechBubbles"), 1);
  GameObject* bubble = BubbleService::GetTargetSpeechBubble(leader);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->name(), "SpeechBubble(Clone)");
  EXPECT_EQ(bubble->FindChild("BubbleText")->GetComponent<engine::ui::Text>()->text(), "Can't afford");
  // The font follows the screen width: 1280 pixels give a size of 20.
  EXPECT_EQ(bubble->FindChild("BubbleText")->GetComponent<engine::ui::Text>()->fontSize(),
            engine::ui::Screen::width() / 64);

  const glm::vec2 before = Anchored(bubble);
  leader->transform().SetPosition({4, 0, 0});
  Frames(1);
  // The bubble's position is only recomputed when a frame runs, hence the frame between the move
  // and this check.
  EXPECT_GT(Anchored(bubble).x, before.x + 1);

  // A gone target takes its bubble with it in the next frame, without an animation.
  engine::Scene::Destroy(leader);
  Frames(2);
  EXPECT_EQ(LiveChildren("SpeechBubbles"), 0);
}

TEST_F(BubblesTest, ASpeechBubbleRunsOutInRealTimeWhilePaused) {
  GameObject* leader = Piece("Leader");
  engineObject().Pause();
  // With the time scale at 0 game time cannot advance, so the bubble can only run out by real
  // time.
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  BubbleService::CreateSpeechBubble(leader, "Can't afford", 1.0f);
  Frames(50);  // 0.83 s
  EXPECT_EQ(LiveChildren("SpeechBubbles"), 1);
  // 110 frames in all make 1.83 s, well past the 1.3 s of life plus animation.
  Frames(60);  // past its life and its 0.3 s disappear animation
  EXPECT_EQ(LiveChildren("SpeechBubbles"), 0);
}

TEST_F(BubblesTest, ACostBubbleShowsTheAmountAndStaysWhereItsTargetWas) {
  GameObject* hq = Piece("HQ2", {2, 0, 2});
  BubbleService::CreateCostBubble(hq, 250000, 3);
  Frames(1);
  GameObject* bubble = BubbleService::GetCostTargetBubble(hq);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->GetComponentInChildren<engine::ui::Text>()->text(),
            "- " + EconomyService::ProperFormat(250000, true));
  // Taken before the target is destroyed, because the bubble is looked up through that target.
  auto* cost = bubble->GetComponent<CostBubble>();
  engine::Scene::Destroy(hq);
  Frames(30);
  ASSERT_TRUE(cost->HasWorldPosition());
  EXPECT_EQ(cost->LastWorldPosition(), glm::vec3(2, 0, 2));  // where the target was
  Frames(40);  // 1.4 s of game time, then the disappear animation removes it
  // With the earlier frames this makes 111, or 1.85 s, which leaves 0.45 s after the 1.4 s mark
  // for the animation.
  Frames(40);
  EXPECT_EQ(LiveChildren("CostBubbles"), 0);
}

TEST_F(BubblesTest, BigMessagesDismissOnlyAfterTheirDelayAndOnlyWhenAsked) {
  BubbleService::CreateMegaMessage("CONTINENT WON", {1, 0.8f, 0.2f, 1});
  // The last argument makes this message ignore dismissal, so it is the one left over further
  // down.
  BubbleService::CreateMegaMessage("WORLD TAKEN", {1, 0, 0, 1}, false);
  GameObject* container = engine::Scene::Find("GameGUI/GameModals/MegaMessages");
  ASSERT_NE(container, nullptr);
  auto messages = container->GetComponentsInChildren<MegaMessage>(false);
  // The template sits in the same container but is not counted, so two requests give exactly two.
  ASSERT_EQ(messages.size(), 2u);
  // Big messages are also added to the notification history, the newest at the back.
  EXPECT_EQ(data().history.recentNotifications.back()->TitleText(), "WORLD TAKEN");

  Frames(60);  // 1 s of game time
  // At 1 s the 1.2 s delay has not passed, so both calls must have no effect.
  for (auto* m : messages) m->TryKill();
  Frames(1);
  EXPECT_EQ(container->GetComponentsInChildren<MegaMessage>(false).size(), 2u);
  // Brings the total to 76 frames, or 1.27 s, just past the delay.
  Frames(15);  // past 1.2 s
  for (auto* m : messages) m->TryKill();
  Frames(1);
  auto left = container->GetComponentsInChildren<MegaMessage>(false);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_FALSE(left[0]->ClickKills());

  // Hiding everything spares the template, so the next message still works.
  BubbleService::HideAllMessages();
  Frames(1);
  EXPECT_EQ(container->GetComponentsInChildren<MegaMessage>(false).size(), 0u);
  ASSERT_NE(container->FindChild("MegaMessage"), nullptr);
  BubbleService::CreateMegaMessage("AGAIN", {1, 1, 1, 1});
  EXPECT_EQ(container->GetComponentsInChildren<MegaMessage>(false).size(), 1u);
  // 300 frames are 5 s, which leaves 0.8 s for the animation that begins at 4.2 s.
  Frames(60 * 5);  // its disappear animation at 4.2 s ends it
  EXPECT_EQ(container->GetComponentsInChildren<MegaMessage>(false).size(), 0u);
}

TEST_F(BubblesTest, AMissingBigMessageTemplateIsLogged) {
  // Destroyed immediately rather than at the end of the frame, because the request below comes
  // before any frame runs.
  engine::Scene::DestroyImmediate(engine::Scene::Find("GameGUI/GameModals/MegaMessages/MegaMessage"));
  engine::LogCapture log;
  BubbleService::CreateMegaMessage("X", {1, 1, 1, 1});
  // Any count above zero passes, so this asks for at least one such error, not exactly one.
  EXPECT_TRUE(log.Count(engine::LogLevel::Error, "MegaMessageTemplate not found!"));
}

}  // namespace
