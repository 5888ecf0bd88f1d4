#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneState.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  explicit Recorder(std::string id = "r") : id_(std::move(id)) {}
  std::string id_;
  int updates = 0, fixed = 0;
  std::function<void()> onUpdate;

 protected:
  void Awake() override { g_calls.push_back(id_ + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id_ + ".OnEnable"); }
  void Start() override { g_calls.push_back(id_ + ".Start"); }
  void Update() override {
    ++updates;
    if (onUpdate) onUpdate();
  }
  void FixedUpdate() override { ++fixed; }
  void OnDisable() override { g_calls.push_back(id_ + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id_ + ".OnDestroy"); }
};

class Thrower : public Component {
 protected:
  void Update() override { throw std::runtime_error("boom"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    g_calls.clear();
  }
  void TearDown() override { ResetStatics(); }
};

using Calls = std::vector<std::string>;
}  // namespace

TEST_F(SceneTest, LifecycleOrderOverALife) {
  auto* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>("a");
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable"}));
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(g_calls.back(), "a.Start");
  EXPECT_EQ(r->updates, 1);
  go->SetActive(false);
  EXPECT_EQ(g_calls.back(), "a.OnDisable");  // synchronous
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(r->updates, 1);
  go->SetActive(true);
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(r->updates, 2);
  Scene::Destroy(go);
  EXPECT_EQ(g_calls.back(), "a.OnEnable");  // nothing until the end of the frame
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable", "a.OnDisable",
                            "a.OnDestroy"}));
}

TEST_F(SceneTest, InactiveObjectGetsAwakeButNotEnableUntilActivated) {
  auto* parent = GameObject::Create("P");
  parent->SetActive(false);
  auto* child = GameObject::Create("C", parent);
  child->AddComponent<Recorder>("c");
  EXPECT_EQ(g_calls, (Calls{"c.Awake"}));
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"c.Awake", "c.OnEnable"}));
}

TEST_F(SceneTest, BatchDefersAwakeUntilTheHierarchyExists) {
  struct FindsChild : Component {
    bool found = false;
    void Awake() override { found = gameObject()->GetComponentInChildren<Recorder>() != nullptr; }
  };
  FindsChild* f = nullptr;
  {
    Scene::BuildBatch batch;
    auto* root = GameObject::Create("Root");
    f = root->AddComponent<FindsChild>();
    GameObject::Create("Kid", root)->AddComponent<Recorder>("k");
    EXPECT_TRUE(g_calls.empty());
  }
  EXPECT_TRUE(f->found);
  EXPECT_EQ(g_calls, (Calls{"k.Awake", "k.OnEnable"}));
}

TEST_F(SceneTest, HandlesGoEmptyAtTheEndOfTheFrame) {
  auto* go = GameObject::Create("A");
  auto* child = GameObject::Create("B", go);
  auto* r = child->AddComponent<Recorder>();
  Handle<GameObject> hGo(go), hChild(child);
  Handle<Recorder> hr(r);
  Scene::Destroy(go);
  EXPECT_TRUE(hGo && hChild && hr);
  EXPECT_TRUE(child->IsDestroyRequested());
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_FALSE(hGo);
  EXPECT_FALSE(hChild);
  EXPECT_FALSE(hr);
  EXPECT_EQ(Scene::ObjectCount(), 0u);
  EXPECT_EQ(Scene::ComponentCount(), 0u);
}

TEST_F(SceneTest, DelayedDestroyFollowsGameTime) {
  auto* go = GameObject::Create("A");
  Handle<GameObject> h(go);
  Scene::Destroy(go, 1.0);
  Time::SetTimeScale(0);
  FrameLoop::RunFrames(120, 1.0 / 60);
  EXPECT_TRUE(h);  // paused: game time stands still
  Time::SetTimeScale(1);
  FrameLoop::RunFrames(59, 1.0 / 60);
  EXPECT_TRUE(h);
  FrameLoop::RunFrames(2, 1.0 / 60);
  EXPECT_FALSE(h);
}

TEST_F(SceneTest, ComponentDestroyedDuringUpdateIsSkippedNextFrame) {
  auto* a = GameObject::Create("A")->AddComponent<Recorder>("a");
  auto* b = GameObject::Create("B")->AddComponent<Recorder>("b");
  Handle<Recorder> hb(b);
  a->onUpdate = [&] {
    if (hb) Scene::Destroy(hb.get());
  };
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_FALSE(hb);
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(a->updates, 2);
}

TEST_F(SceneTest, LookupsArePreOrderAndIncludeInactive) {
  auto* gui = GameObject::Create("GameGUI");
  auto* modals = GameObject::Create("GameModals", gui);
  auto* first = GameObject::Create("Panel", modals);
  first->SetActive(false);
  GameObject::Create("Deep", first)->AddComponent<Recorder>("deep");
  auto* second = GameObject::Create("Panel", gui);
  second->AddComponent<Recorder>("second");
  EXPECT_EQ(Scene::Find("GameGUI/GameModals/Panel"), first);
  EXPECT_EQ(Scene::Find("GameGUI/Missing/Panel"), nullptr);
  EXPECT_EQ(Scene::FindByName("Panel"), first);
  EXPECT_EQ(gui->FindDescendant("Deep"), first->FindChild("Deep"));
  EXPECT_EQ(Scene::FindComponent<Recorder>()->id_, "deep");
  EXPECT_EQ(Scene::FindComponent<Recorder>(false)->id_, "second");
  EXPECT_EQ(first->FindChild("Deep")->GetComponentInParent<Recorder>(), first->FindChild("Deep")->GetComponent<Recorder>());
  EXPECT_EQ(first->Path(), "GameGUI/GameModals/Panel");
}

TEST_F(SceneTest, ReparentKeepsWorldPositionAndUpdatesActivity) {
  auto* a = GameObject::Create("A");
  a->transform().SetLocalPosition({10, 0, 0});
  a->transform().SetLocalScale({2, 2, 2});
  auto* b = GameObject::Create("B");
  b->transform().SetLocalPosition({12, 4, 0});
  b->SetParent(a);
  EXPECT_NEAR(b->transform().position().x, 12, 1e-5);
  EXPECT_NEAR(b->transform().localPosition().x, 1, 1e-5);
  EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-5);
  auto* r = b->AddComponent<Recorder>("b");
  a->SetActive(false);
  EXPECT_FALSE(r->isActiveAndEnabled());
  b->SetParent(nullptr);
  EXPECT_TRUE(r->isActiveAndEnabled());
  EXPECT_EQ(Scene::RootObjects().size(), 2u);
}

// The world matrix is worked out term by term: it must equal, value for value, the product
// of each level's translation, rotation and scale matrices, parents first.
TEST_F(SceneTest, WorldMatrixEqualsTheProductOfEachLevelsMatrices) {
  const struct {
    glm::vec3 position, degrees, scale;
  } levels[] = {
      {{10.5f, -3.25f, 7.0f}, {0, 90, 0}, {2, 2, 2}},
      {{-1.3f, 0.7f, 2.9f}, {33.3f, -71.0f, 12.5f}, {0.37f, 1.9f, -1.0f}},
      {{0.001f, 123.0f, -0.5f}, {-170.0f, 5.0f, 268.0f}, {1e-3f, 0.0f, 4.5f}},
  };
  GameObject* parent = nullptr;
  std::vector<glm::mat4> locals;
  for (const auto& level : levels) {
    auto* go = GameObject::Create("Level", parent);
    go->transform().SetLocalPosition(level.position);
    go->transform().SetLocalEulerAngles(level.degrees);
    go->transform().SetLocalScale(level.scale);
    glm::mat4 local = glm::translate(glm::mat4(1.0f), level.position) * glm::mat4_cast(go->transform().localRotation());
    locals.push_back(glm::scale(local, level.scale));
    EXPECT_EQ(go->transform().localMatrix(), locals.back());
    // From the object up to the root, as the world matrix has always been multiplied.
    glm::mat4 expected = locals.back();
    for (std::size_t i = locals.size() - 1; i-- > 0;) expected = locals[i] * expected;
    EXPECT_EQ(go->transform().localToWorldMatrix(), expected);
    parent = go;
  }
}

TEST_F(SceneTest, TemplatesCloneUnderAParentWithCloneName) {
  Scene::RegisterTemplate("prefab_thing", [](GameObject* parent) {
    auto* root = GameObject::Create("Thing", parent);
    GameObject::Create("Body", root)->AddComponent<Recorder>("body");
    return root;
  });
  auto* holder = GameObject::Create("Actors");
  auto* made = Scene::Instantiate("prefab_thing", holder);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Thing(Clone)");
  EXPECT_EQ(made->parent(), holder);
  EXPECT_EQ(Scene::Find("Actors/Thing(Clone)/Body"), made->FindChild("Body"));
  LogCapture log;
  EXPECT_EQ(Scene::Instantiate("prefab_missing"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "prefab_missing"), 1u);
}

TEST_F(SceneTest, CallbackErrorsAreLoggedWithTheComponentAndTheFrameGoesOn) {
  LogCapture log;
  GameObject::Create("Bad")->AddComponent<Thrower>();
  auto* r = GameObject::Create("Good")->AddComponent<Recorder>();
  FrameLoop::RunFrames(2);
  EXPECT_EQ(r->updates, 2);
  EXPECT_EQ(log.Count(LogLevel::Error, "Thrower.Update failed on 'Bad': boom"), 2u);
}

TEST_F(SceneTest, FixedStepsFollowGameTimeAndClampTheRealDelta) {
  auto* r = GameObject::Create("A")->AddComponent<Recorder>();
  FrameLoop::RunFrame(1.0 / 60);  // Start
  int before = r->fixed;
  FrameLoop::RunFrame(5.0);  // clamped to 1/3 s: game time 0.35 s holds 17 steps of 0.02
  EXPECT_EQ(r->fixed - before, 17);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 3.0, 1e-12);
  Time::SetTimeScale(0);
  before = r->fixed;
  FrameLoop::RunFrames(30);
  EXPECT_EQ(r->fixed, before);
  EXPECT_EQ(Time::deltaTime(), 0.0);
}

// ---- routines ----------------------------------------------------------------------

namespace {
Routine Counter(int* ticks, std::vector<std::string>* log) {
  struct Local {
    std::vector<std::string>* log;
    ~Local() { log->push_back("locals destroyed"); }
  } local{log};
  log->push_back("started");
  while (true) {
    co_await wait::NextFrame{};
    ++*ticks;
  }
}

Routine Timed(std::vector<std::string>* log) {
  co_await wait::Seconds{0.5};
  log->push_back("game");
  co_await wait::RealSeconds{0.5};
  log->push_back("real");
  co_await wait::EndOfFrame{};
  log->push_back("eof");
}
}  // namespace

TEST_F(SceneTest, RoutineStartsEagerlyAndStopsOnDisableAndDestroy) {
  for (int how = 0; how < 3; ++how) {
    ResetStatics();
    auto* go = GameObject::Create("Host");
    auto* host = go->AddComponent<Recorder>();
    int ticks = 0;
    std::vector<std::string> log;
    RoutineId id = host->StartRoutine(Counter(&ticks, &log));
    EXPECT_EQ(log, (Calls{"started"}));
    FrameLoop::RunFrames(3);
    EXPECT_EQ(ticks, 3);
    if (how == 0) host->SetEnabled(false);
    if (how == 1) Scene::Destroy(go);
    if (how == 2) host->StopRoutine(id);
    FrameLoop::RunFrames(3);
    EXPECT_LE(ticks, 4) << how;
    EXPECT_EQ(log.back(), "locals destroyed") << how;
    EXPECT_EQ(Scene::RoutineCount(), 0u);
  }
}

TEST_F(SceneTest, RoutineWaitsUseTheirClocks) {
  auto* host = GameObject::Create("Host")->AddComponent<Recorder>();
  std::vector<std::string> log;
  host->StartRoutine(Timed(&log));
  Time::SetTimeScale(0);
  FrameLoop::RunFrames(60);
  EXPECT_TRUE(log.empty());  // game seconds do not pass while paused
  Time::SetTimeScale(1);
  FrameLoop::RunFrames(31);
  EXPECT_EQ(log, (Calls{"game"}));
  Time::SetTimeScale(0);  // real time runs while paused
  FrameLoop::RunFrames(31);
  EXPECT_EQ(log, (Calls{"game", "real", "eof"}));
}

TEST_F(SceneTest, RoutineThatStopsItsOwnHostFinishesSafely) {
  auto* host = GameObject::Create("Host")->AddComponent<Recorder>();
  std::vector<std::string> log;
  auto self = [](Component* h, std::vector<std::string>* out) -> Routine {
    co_await wait::NextFrame{};
    h->StopAllRoutines();  // stops this very routine while it runs
    out->push_back("after stop");
    co_await wait::NextFrame{};
    out->push_back("never");
  };
  host->StartRoutine(self(host, &log));
  FrameLoop::RunFrames(3);
  EXPECT_EQ(log, (Calls{"after stop"}));
  EXPECT_EQ(Scene::RoutineCount(), 0u);
}

// The end of a frame serves its waiters whatever became of other routines, waiting for it or
// for something else: stopped, destroyed with their host or disabled, or waiting again from
// the end of the frame itself.
TEST_F(SceneTest, EndOfFrameWaitsOutliveOtherRoutines) {
  auto waiter = [](int* ends, int times) -> Routine {
    for (int i = 0; i < times; ++i) {
      co_await wait::EndOfFrame{};
      ++*ends;
    }
  };
  for (int how = 0; how < 8; ++how) {
    ResetStatics();
    const bool goneWaitsForTheEnd = how & 1;
    auto* go = GameObject::Create("Gone");
    auto* gone = go->AddComponent<Recorder>();
    auto* stays = GameObject::Create("Stays")->AddComponent<Recorder>();
    int goneEnds = 0, goneTicks = 0, ends = 0;
    std::vector<std::string> log;
    stays->StartRoutine(waiter(&ends, 3));
    RoutineId id = goneWaitsForTheEnd ? gone->StartRoutine(waiter(&goneEnds, 5))
                                      : gone->StartRoutine(Counter(&goneTicks, &log));
    switch (how >> 1) {
      case 0: gone->StopRoutine(id); break;
      case 1: gone->StopAllRoutines(); break;
      case 2: Scene::Destroy(go); break;  // at this frame's end, after its waits are served
      default: gone->SetEnabled(false); break;
    }
    FrameLoop::RunFrames(1);
    EXPECT_EQ(ends, 1) << how;
    FrameLoop::RunFrames(4);
    EXPECT_EQ(ends, 3) << how;  // once a frame, never twice in one
    EXPECT_EQ(goneEnds, goneWaitsForTheEnd && (how >> 1) == 2 ? 1 : 0) << how;
    EXPECT_EQ(Scene::RoutineCount(), 0u) << how;
  }
}

// Each timed wait ends on the first frame its clock reaches the deadline, whatever the other
// waits are: a short wait begun while only a long one is pending, waits begun again from the
// frame's look through the routines, real time while the game is paused; and a polled
// condition still ends on the frame it first holds.
TEST_F(SceneTest, TimedRoutineWaitsEndOnTheFirstFrameTheirTimeHasCome) {
  auto* host = GameObject::Create("Host")->AddComponent<Recorder>();
  double game[2] = {0, 0}, real[2] = {0, 0};  // the clocks at the previous frame and at this one
  host->onUpdate = [&] {
    game[0] = game[1];
    game[1] = Time::time();
    real[0] = real[1];
    real[1] = Time::unscaledTime();
  };
  std::vector<std::string> woke, late;
  auto timed = [&](std::string name, std::vector<double> waits, bool realClock) -> Routine {
    for (double w : waits) {
      const double deadline = (realClock ? Time::unscaledTime() : Time::time()) + w;
      if (realClock)
        co_await wait::RealSeconds{w};
      else
        co_await wait::Seconds{w};
      const double* clock = realClock ? real : game;
      woke.push_back(name);
      if (!(clock[1] >= deadline && clock[0] < deadline)) late.push_back(name);
    }
  };
  std::uint64_t untilFrame = 10, untilWoke = 0;
  auto until = [&]() -> Routine {
    co_await wait::Until{[&] { return Time::frameCount() >= untilFrame; }};
    untilWoke = Time::frameCount();
  };
  host->StartRoutine(timed("long", {1.0}, false));
  host->StartRoutine(timed("chain", {0.1, 0.1, 0.1}, false));
  host->StartRoutine(timed("real", {0.3}, true));
  host->StartRoutine(until());
  FrameLoop::RunFrames(25);  // the chain is done: only the long wait is left on game time
  host->StartRoutine(timed("short", {0.2}, false));
  FrameLoop::RunFrames(20);
  Time::SetTimeScale(0);
  host->StartRoutine(timed("paused", {0.25}, true));
  host->StartRoutine(timed("frozen", {0.05}, false));
  FrameLoop::RunFrames(30);
  EXPECT_EQ(std::count(woke.begin(), woke.end(), "frozen"), 0);  // no game time passed
  Time::SetTimeScale(1);
  FrameLoop::RunFrames(30);
  std::sort(woke.begin(), woke.end());
  EXPECT_EQ(woke, (Calls{"chain", "chain", "chain", "frozen", "long", "paused", "real", "short"}));
  EXPECT_EQ(late, Calls{});
  EXPECT_EQ(untilWoke, untilFrame);
}

TEST_F(SceneTest, RoutineOnInactiveHostIsRefused) {
  auto* go = GameObject::Create("Host");
  auto* host = go->AddComponent<Recorder>();
  go->SetActive(false);
  LogCapture log;
  int ticks = 0;
  std::vector<std::string> out;
  EXPECT_FALSE(host->StartRoutine(Counter(&ticks, &out)));
  EXPECT_EQ(log.Count(LogLevel::Warning, "Refusing to start a routine"), 1u);
}

TEST_F(SceneTest, CallbacksThatReshapeTheTreeDuringActivationAndDestroy) {
  // OnEnable deactivating its own object: the children stay inactive.
  struct SelfOff : Component {
    void OnEnable() override { gameObject()->SetActive(false); }
  };
  auto* p = GameObject::Create("P");
  p->SetActive(false);
  auto* c = GameObject::Create("C", p);
  auto* rc = c->AddComponent<Recorder>("c");
  p->AddComponent<SelfOff>();
  p->SetActive(true);
  EXPECT_FALSE(p->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_FALSE(rc->isActiveAndEnabled());
  // OnEnable moving a sibling to the end: every sibling still becomes active once.
  struct ToBack : Component {
    void OnEnable() override { gameObject()->SetAsLastSibling(); }
  };
  auto* q = GameObject::Create("Q");
  q->SetActive(false);
  GameObject::Create("A", q)->AddComponent<ToBack>();
  auto* b = GameObject::Create("B", q);
  auto* rb = b->AddComponent<Recorder>("b");
  GameObject::Create("Cc", q);
  q->SetActive(true);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_TRUE(rb->isActiveAndEnabled());
  // OnDestroy adding debris (with a collider) to the dying object: it goes too, never enabled.
  struct Debris : Component {
    void OnDestroy() override { GameObject::Create("debris", gameObject())->AddComponent<Recorder>("debris"); }
  };
  auto* d = GameObject::Create("D");
  d->AddComponent<Debris>();
  g_calls.clear();
  Scene::Destroy(d);
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(Scene::FindByName("debris"), nullptr);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "debris.OnEnable"), 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "debris.OnDestroy"), 1);
}

TEST_F(SceneTest, AThrowingTemplateLeavesNothingBehind) {
  Scene::RegisterTemplate("prefab_bad", [](GameObject* parent) -> GameObject* {
    GameObject::Create("Half", parent)->AddComponent<Recorder>("half");
    throw std::runtime_error("no model");
  });
  LogCapture log;
  EXPECT_EQ(Scene::Instantiate("prefab_bad"), nullptr);
  EXPECT_EQ(Scene::FindByName("Half"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "template 'prefab_bad' failed: no model"), 1u);
}

namespace {
// Counts the per-frame callbacks it has; the flags say which of them it overrides.
template <bool kUpdate, bool kLate, bool kFixed>
class Walked : public Component {
 public:
  int updates = 0, lates = 0, fixeds = 0;
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    if constexpr (kUpdate) {
      ++updates;
      if (onUpdate) onUpdate();
    } else {
      Component::Update();
    }
  }
  void LateUpdate() override {
    if constexpr (kLate) ++lates;
    else Component::LateUpdate();
  }
  void FixedUpdate() override {
    if constexpr (kFixed) ++fixeds;
    else Component::FixedUpdate();
  }
};
using UpdateOnly = Walked<true, false, false>;
using LateOnly = Walked<false, true, false>;
using FixedOnly = Walked<false, false, true>;
}  // namespace

// Each frame callback walks its own list: a component leaves a list once it turns out to
// have only the engine's version, and enabling, disabling or destroying mid-frame still
// decides whether the rest of this frame's walk reaches it.
TEST_F(SceneTest, FrameCallbacksReachExactlyTheComponentsThatHaveThem) {
  Time::SetTimeScale(1);
  auto* first = GameObject::Create("First")->AddComponent<UpdateOnly>();
  auto* late = GameObject::Create("Late")->AddComponent<LateOnly>();
  auto* fixed = GameObject::Create("Fixed")->AddComponent<FixedOnly>();
  auto* disabledMidFrame = GameObject::Create("Disabled")->AddComponent<UpdateOnly>();
  auto* destroyedMidFrame = GameObject::Create("Destroyed")->AddComponent<UpdateOnly>();
  auto* enabledMidFrame = GameObject::Create("Enabled")->AddComponent<UpdateOnly>();
  Handle<UpdateOnly> destroyed(destroyedMidFrame);
  for (int i = 0; i < 3; ++i) FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(first->updates, 3);
  EXPECT_EQ(late->lates, 3);
  EXPECT_EQ(late->updates, 0);
  EXPECT_GT(fixed->fixeds, 0);
  EXPECT_EQ(fixed->lates, 0);
  enabledMidFrame->SetEnabled(false);

  int frame = 0;
  first->onUpdate = [&] {
    if (frame == 0) {
      disabledMidFrame->SetEnabled(false);
      Scene::DestroyImmediate(destroyed->gameObject());
      enabledMidFrame->SetEnabled(true);
    } else if (frame == 1) {
      disabledMidFrame->SetEnabled(true);
    }
  };
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(disabledMidFrame->updates, 3) << "disabled earlier in the same walk";
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(enabledMidFrame->updates, 4) << "enabled again before the walk reached it";
  ++frame;
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(disabledMidFrame->updates, 4) << "enabled again before the walk reached it";
  EXPECT_EQ(late->lates, 5);

  // Many components without a callback, made and destroyed: the lists shrink back and the
  // ones that have it keep their order and their calls.
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 300; ++i) crowd.push_back(GameObject::Create("Crowd"));
  for (auto* o : crowd) o->AddComponent<FixedOnly>();
  auto* after = GameObject::Create("After")->AddComponent<LateOnly>();
  FrameLoop::RunFrame(1.0 / 60);
  for (auto* o : crowd) Scene::Destroy(o);
  for (int i = 0; i < 2; ++i) FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(after->lates, 3);
  EXPECT_EQ(first->updates, 8);
  EXPECT_EQ(late->lates, 8);

  // The last component with a fixed step leaves its walk and comes back to it.
  fixed->SetEnabled(false);
  const int fixedBefore = fixed->fixeds;
  for (int i = 0; i < 3; ++i) FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(fixed->fixeds, fixedBefore);
  fixed->SetEnabled(true);
  for (int i = 0; i < 3; ++i) FrameLoop::RunFrame(1.0 / 60);
  EXPECT_GT(fixed->fixeds, fixedBefore);
}

// The walk reads its list 64 slots at a time. What a callback changes in a slot ahead counts
// in this frame's walk, whether the slot lies in the same 64 or a later one, the last slot
// included; a slot behind is not walked twice.
TEST_F(SceneTest, AWalkSeesChangesAheadOfItInEveryStretchOfItsList) {
  struct Napper : UpdateOnly {
    void Nap(bool on) { SetCallbackAsleep(kUpdateList, on); }
  };
  std::vector<Napper*> all;
  for (int i = 0; i < 150; ++i) all.push_back(GameObject::Create("N")->AddComponent<Napper>());
  FrameLoop::RunFrame(1.0 / 60);
  // Seven asleep; 10, 70 and the last wake mid-walk, 9 and 90 go to sleep.
  for (int i : {5, 10, 63, 64, 70, 100, 149}) all[i]->Nap(true);
  all[8]->onUpdate = [&] {
    for (int i : {10, 70, 149}) all[i]->Nap(false);
    for (int i : {9, 90}) all[i]->Nap(true);
    all[3]->Nap(true);
    all[2]->Nap(false);  // behind, and awake already
  };
  FrameLoop::RunFrame(1.0 / 60);
  std::vector<int> walked;
  for (int i = 0; i < 150; ++i)
    if (all[i]->updates == 2) walked.push_back(i);
  std::vector<int> expected;
  for (int i = 0; i < 150; ++i)
    if (i != 5 && i != 63 && i != 64 && i != 100 && i != 9 && i != 90) expected.push_back(i);
  EXPECT_EQ(walked, expected);
  for (int i : {5, 63, 64, 100, 9, 90}) EXPECT_EQ(all[i]->updates, 1) << i;
}

// Start runs in the order the components were made, whatever order they became live in. A
// Start that wakes others: those made after it start in the same frame, those made before
// it or during the frame start in the next; one destroyed or disabled before its Start never
// gets it, and gets it once enabled again.
TEST_F(SceneTest, StartsFollowTheOrderOfMakingAndSkipWhatLeftFirst) {
  struct Waker : Component {
    std::function<void()> onStart;
    void Start() override {
      g_calls.push_back("waker.Start");
      if (onStart) onStart();
    }
  };
  auto* early = GameObject::Create("Early");
  early->SetActive(false);
  early->AddComponent<Recorder>("early");
  auto* waker = GameObject::Create("Waker")->AddComponent<Waker>();
  auto* late = GameObject::Create("Late");
  late->SetActive(false);
  late->AddComponent<Recorder>("late");
  auto* gone = GameObject::Create("Gone")->AddComponent<Recorder>("gone");
  auto* paused = GameObject::Create("Paused")->AddComponent<Recorder>("paused");
  GameObject* made = nullptr;
  waker->onStart = [&] {
    late->SetActive(true);
    early->SetActive(true);
    made = GameObject::Create("Made");
    made->AddComponent<Recorder>("made");
    Scene::DestroyImmediate(gone->gameObject());
    paused->SetEnabled(false);
  };
  g_calls.clear();
  FrameLoop::RunFrame(1.0 / 60);
  auto starts = [] {
    Calls out;
    for (auto& c : g_calls)
      if (c.ends_with(".Start")) out.push_back(c);
    return out;
  };
  EXPECT_EQ(starts(), (Calls{"waker.Start", "late.Start"}));
  g_calls.clear();
  paused->SetEnabled(true);
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(starts(), (Calls{"early.Start", "paused.Start", "made.Start"}));
  g_calls.clear();
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(starts(), Calls{});
  EXPECT_EQ(paused->updates, 2);  // from the frame of its Start on
}

// A run of a phase's hooks calls the hooks that were there when it began, whatever they
// add or remove meanwhile, and a hook added during a run is called from the next one on.
TEST(FrameHooks, ARunCallsTheHooksItBeganWith) {
  std::vector<std::string> calls;
  int later = 0, added = 0;
  const int first = FrameLoop::AddHook(LoopPhase::EndOfFrame, [&] {
    calls.push_back("first");
    if (later) {
      FrameLoop::RemoveHook(later);  // still called in this run, never again
      later = 0;
      added = FrameLoop::AddHook(LoopPhase::EndOfFrame, [&] { calls.push_back("added"); });
    }
  });
  later = FrameLoop::AddHook(LoopPhase::EndOfFrame, [&, frames = 0]() mutable {
    calls.push_back("later");
    if (++frames == 1) throw std::runtime_error("a failing hook stops no other");
  });
  const int other = FrameLoop::AddHook(LoopPhase::Render, [&] { calls.push_back("render"); });
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"render", "first", "later"}));
  calls.clear();
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"render", "first", "added"}));
  for (int id : {first, added, other}) FrameLoop::RemoveHook(id);
  calls.clear();
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_TRUE(calls.empty());
}

// Sorting children puts them where a stable sort of the list would, whether the list was
// sorted but for its last child or in any order; equals keep the order they had.
TEST(SortChildrenTest, ChildrenEndWhereAStableSortPutsThem) {
  const std::vector<std::vector<std::string>> lists = {
      {},
      {"b"},
      {"a", "b", "c"},
      {"a", "c", "e", "b"},
      {"b", "c", "a"},
      {"a", "B", "c", "b"},
      {"b", "a", "B"},
      {"c", "b", "a", "A"},
  };
  const auto less = [](const GameObject* a, const GameObject* b) { return CompareIgnoreCase(a->name(), b->name()) < 0; };
  for (const auto& names : lists) {
    SCOPED_TRACE(::testing::PrintToString(names));
    GameObject* parent = GameObject::Create("Parent");
    std::vector<GameObject*> expected;
    for (const auto& n : names) expected.push_back(GameObject::Create(n, parent));
    std::stable_sort(expected.begin(), expected.end(), less);
    parent->SortChildren(less);
    std::vector<GameObject*> got;
    for (std::size_t i = 0; i < parent->childCount(); ++i) got.push_back(parent->child(i));
    EXPECT_EQ(got, expected);
    Scene::DestroyImmediate(parent);
  }
}

// The due bits answer every search as a plain list of flags would, through growth, changes,
// shrinking and clearing, across word and second-level boundaries.
TEST(DueBitsTest, SearchesAgreeWithAPlainListOfFlags) {
  std::mt19937 rng(20260101);
  DueBits bits;
  std::vector<bool> model;
  const auto next = [&](std::size_t from, std::size_t end) {
    for (std::size_t i = from; i < end; ++i)
      if (model[i]) return i;
    return end;
  };
  for (int step = 0; step < 4000; ++step) {
    const unsigned op = rng() % 100;
    if (op < 30 || model.empty()) {
      const bool on = rng() % 8 == 0;
      bits.push_back(on);
      model.push_back(on);
    } else if (op < 75) {
      const std::size_t i = rng() % model.size();
      const bool on = rng() % 3 == 0;
      bits.Set(i, on);
      model[i] = on;
    } else if (op < 78) {
      const std::size_t n = rng() % 9000;  // up to a few second-level words
      bits.resize(n);
      model.resize(n, false);
    } else if (op < 79) {
      bits.clear();
      model.clear();
    }
    ASSERT_EQ(bits.size(), model.size());
    for (int q = 0; q < 4 && !model.empty(); ++q) {
      const std::size_t end = rng() % (model.size() + 1), from = end ? rng() % (end + 1) : 0;
      ASSERT_EQ(bits.Next(from, end), next(from, end)) << "step " << step << " from " << from << " end " << end;
    }
    // A whole walk, as the frame does it.
    std::size_t seen = 0;
    for (std::size_t i = bits.Next(0, model.size()); i < model.size(); i = bits.Next(i + 1, model.size())) {
      ASSERT_TRUE(model[i]);
      ++seen;
    }
    ASSERT_EQ(seen, static_cast<std::size_t>(std::count(model.begin(), model.end(), true)));
  }
}
