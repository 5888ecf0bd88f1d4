#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
struct EventSink : Component {
  std::vector<std::string> events;
  void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    auto* go = GameObject::Create("Model");
    anim = go->AddComponent<Animator>();
    sink = go->AddComponent<EventSink>();
    anim->AddState({"idle", 2.0f, true, {}, ""});
    anim->AddState({"shake", 0.5f, false, {}, "idle"});
    anim->AddState({"death", 1.0f, false, {{1.0f, "KillMeAndMyParent"}}, ""});
    anim->AddState({"disappear", 1.0f, false, {{0.5f, "half"}}, ""});
    anim->AddTransition({"", "death", "die", "", true, 0.1f});
    anim->AddTransition({"idle", "shake", "", "isMoving", true, 0.1f});
  }
  void TearDown() override { ResetStatics(); }
  Animator* anim = nullptr;
  EventSink* sink = nullptr;
};
}  // namespace

TEST_F(AnimatorTest, HashesAndStateInfo) {
  auto info = anim->GetCurrentAnimatorStateInfo();
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("idle"));
  EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.idle"));
  EXPECT_TRUE(info.IsName("idle"));
  EXPECT_TRUE(anim->HasState(0, Animator::StringToHash("Base Layer.shake")));
  EXPECT_FALSE(anim->HasState(0, Animator::StringToHash("lookaroundleft")));
  EXPECT_NE(Animator::StringToHash("lookaroundleft"), Animator::StringToHash("lookaroundright"));
}

TEST_F(AnimatorTest, ClipEndGoesOnAndEndEventFiresOnce) {
  anim->Play("shake");
  anim->Step(0.25f);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-6);
  anim->Step(0.3f);
  EXPECT_EQ(anim->currentStateName(), "idle");
  anim->SetTrigger("die");
  anim->Step(0.5f);  // the transition happens, then the new state plays for the step
  EXPECT_EQ(anim->currentStateName(), "death");
  anim->Step(0.4f);
  EXPECT_TRUE(sink->events.empty());
  anim->Step(0.6f);
  anim->Step(0.6f);
  EXPECT_EQ(sink->events, std::vector<std::string>{"KillMeAndMyParent"});
  EXPECT_EQ(anim->currentStateName(), "death");  // holds its last frame
}

TEST_F(AnimatorTest, RunsOnGameTimeAndBooleansDriveTransitions) {
  anim->Play("disappear");
  Time::SetTimeScale(0);
  FrameLoop::RunFrames(120);
  EXPECT_TRUE(sink->events.empty());
  Time::SetTimeScale(1);
  FrameLoop::RunFrames(40);
  EXPECT_EQ(sink->events, std::vector<std::string>{"half"});
  anim->Play("idle");
  anim->SetBool("isMoving", true);
  anim->Step(0.01f);
  EXPECT_EQ(anim->currentStateName(), "shake");
  EXPECT_TRUE(anim->IsInTransition());
  anim->CrossFade(Animator::StringToHash("idle"), 0.25f);
  EXPECT_EQ(anim->currentStateName(), "idle");
}

TEST_F(AnimatorTest, HandlerMayDestroyTheModel) {
  struct Killer : Component {
    void OnAnimationEvent(std::string_view) override { Scene::DestroyImmediate(gameObject()); }
  };
  anim->gameObject()->AddComponent<Killer>();
  Handle<Animator> h(anim);
  anim->Play("death");
  anim->Step(2.0f);
  EXPECT_FALSE(h);
}

TEST_F(AnimatorTest, EventsFireOnceEachInTimeOrderAcrossLoops) {
  anim->AddState({"clip", 1.0f, false, {{0.0f, "begin"}, {1.0f, "end"}}, ""});
  anim->AddState({"loop", 1.0f, true, {{0.0f, "s"}, {0.9f, "x"}}, ""});
  anim->Play("clip");
  for (int i = 0; i < 3; ++i) anim->Step(0.5f);
  EXPECT_EQ(sink->events, (std::vector<std::string>{"begin", "end"}));
  sink->events.clear();
  anim->Play("loop");
  anim->Step(0.8f);  // crosses 0 (start)
  anim->Step(0.5f);  // crosses 0.9, then the wrap at 1.0
  EXPECT_EQ(sink->events, (std::vector<std::string>{"s", "x", "s"}));
}

TEST_F(AnimatorTest, ReplayingTheSameStateFromAnEventSticks) {
  struct Replayer : Component {
    Animator* a = nullptr;
    void OnAnimationEvent(std::string_view name) override {
      if (name == "again") a->Play("pulse");
    }
  };
  anim->AddState({"pulse", 1.0f, false, {{1.0f, "again"}}, "idle"});
  anim->gameObject()->AddComponent<Replayer>()->a = anim;
  anim->Play("pulse");
  anim->Step(1.2f);
  EXPECT_EQ(anim->currentStateName(), "pulse");
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f, 1e-6);
}

// Transitions are looked at only after something they hang on changed: a boolean set while
// another state plays takes effect when a clip end brings its state round, and a trigger is
// consumed once, whatever plays afterwards.
TEST_F(AnimatorTest, ParametersSetEarlierTakeEffectWhenTheirStateComesRound) {
  anim->Play("shake");
  anim->SetBool("isMoving", true);
  anim->Step(0.1f);
  EXPECT_EQ(anim->currentStateName(), "shake");
  for (int i = 0; i < 5; ++i) anim->Step(0.01f);
  EXPECT_EQ(anim->currentStateName(), "shake");
  anim->Step(0.5f);  // the clip ends and goes on to idle
  EXPECT_EQ(anim->currentStateName(), "idle");
  anim->Step(0.01f);
  EXPECT_EQ(anim->currentStateName(), "shake");
  anim->SetBool("isMoving", false);
  anim->SetTrigger("die");
  anim->Step(0.01f);
  EXPECT_EQ(anim->currentStateName(), "death");
  anim->Play("idle");
  for (int i = 0; i < 5; ++i) anim->Step(0.01f);
  EXPECT_EQ(anim->currentStateName(), "idle");
  anim->SetBool("isMoving", true);
  anim->Step(0.01f);
  EXPECT_EQ(anim->currentStateName(), "shake");
}

// An animator holding a loop sleeps out of the Update walk. Its clock must read exactly as
// if it had been stepped every frame, through time-scale changes, a pause, many frames of
// catching up, and reads from components walked before and after it; and an event after it
// wakes must arrive on the same frame as when it never slept.
TEST_F(AnimatorTest, ASleepingLoopKeepsTheClockOfEveryFrame) {
  struct Probe : Component {
    Animator* a = nullptr;
    std::vector<float> seen;
    void Update() override {
      if (a) seen.push_back(a->GetCurrentAnimatorStateInfo().normalizedTime);
    }
  };
  auto* before = GameObject::Create("Before")->AddComponent<Probe>();
  auto* model = GameObject::Create("Sleeper");
  auto* a = model->AddComponent<Animator>();
  auto* events = model->AddComponent<EventSink>();
  a->AddState({"idle", 2.0f, true, {}, ""});
  a->AddState({"death", 0.5f, false, {{1.0f, "KillMeAndMyParent"}}, ""});
  a->AddTransition({"", "death", "die", "", true, 0.0f});
  a->SetSpeed(1.25f);
  auto* after = GameObject::Create("After")->AddComponent<Probe>();
  FrameLoop::RunFrames(1);  // Start
  before->a = after->a = a;

  std::vector<float> expectBefore, expectAfter;
  float t = a->GetCurrentAnimatorStateInfo().normalizedTime;
  const float scales[] = {1.0f, 4.0f, 0.0f, 2.5f, 1.0f};
  bool slept = false;
  for (float scale : scales) {
    Time::SetTimeScale(scale);
    for (int i = 0; i < 70; ++i) {
      FrameLoop::RunFrames(1);
      expectBefore.push_back(t);
      const float adv = static_cast<float>(Time::deltaTime()) * 1.25f / 2.0f;
      if (adv > 0) t = t + adv;
      expectAfter.push_back(t);
      slept = slept || a->callbackAsleep(Component::kUpdateList);
    }
  }
  EXPECT_TRUE(slept);
  EXPECT_EQ(before->seen, expectBefore);
  EXPECT_EQ(after->seen, expectAfter);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, t);

  // Woken by a trigger, the death clip plays from the next frame on; its end event arrives
  // on the frame its clock reaches the end.
  int expectedFrames = 0;
  for (float x = 0; x < 1.0f; ++expectedFrames)
    x = std::min(x + static_cast<float>(Time::deltaTime()) * 1.25f / 0.5f, 1.0f);
  a->SetTrigger("die");
  EXPECT_FALSE(a->callbackAsleep(Component::kUpdateList));
  int frames = 0;
  while (events->events.empty() && frames < 100) {
    FrameLoop::RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(frames, expectedFrames);
  EXPECT_EQ(events->events, std::vector<std::string>{"KillMeAndMyParent"});
}

// Nobody reads a sleeper for a long while, over steps that repeat, steps that change every
// frame (more changes than the clock's log holds at once) and a pause: read at last, each
// clock, on game or real time, equals its frame-by-frame sum.
TEST_F(AnimatorTest, AnUnreadSleeperCatchesUpOverEveryKindOfStep) {
  auto* game = GameObject::Create("Game")->AddComponent<Animator>();
  game->AddState({"idle", 2.0f, true, {}, ""});
  game->SetSpeed(1.25f);
  auto* real = GameObject::Create("Real")->AddComponent<Animator>();
  real->AddState({"idle", 3.0f, true, {}, ""});
  real->SetSpeed(0.8f);
  real->SetUnscaledTime(true);
  FrameLoop::RunFrames(1);  // Start, then asleep
  float tGame = game->GetCurrentAnimatorStateInfo().normalizedTime;
  float tReal = real->GetCurrentAnimatorStateInfo().normalizedTime;
  struct Stretch {
    int frames;
    double realDelta, drift, scale;
  };
  const Stretch stretches[] = {
      {500, 1.0 / 60, 0, 1}, {150, 1.0 / 60, 1e-4, 2}, {200, 1.0 / 60, 0, 0}, {100, 1.0 / 30, 0, 4}};
  for (const Stretch& s : stretches) {
    Time::SetTimeScale(s.scale);
    for (int i = 0; i < s.frames; ++i) {
      FrameLoop::RunFrame(s.realDelta + s.drift * i);
      const float advGame = static_cast<float>(Time::deltaTime()) * 1.25f / 2.0f;
      if (advGame > 0) tGame = tGame + advGame;
      const float advReal = static_cast<float>(Time::unscaledDeltaTime()) * 0.8f / 3.0f;
      if (advReal > 0) tReal = tReal + advReal;
    }
  }
  EXPECT_TRUE(game->callbackAsleep(Component::kUpdateList));
  EXPECT_TRUE(real->callbackAsleep(Component::kUpdateList));
  EXPECT_EQ(game->GetCurrentAnimatorStateInfo().normalizedTime, tGame);
  EXPECT_EQ(real->GetCurrentAnimatorStateInfo().normalizedTime, tReal);
}
