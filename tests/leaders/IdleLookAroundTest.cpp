// The one look-around scheduler over many leader pieces: at most two start per check, the
// first idle leaders in the list when every one is offered, and a leader that is shaking or
// out of office neither moves nor counts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/EventManager.h"
#include "core/records/WorldLeaderData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderIdle.h"
#include "leaders/WorldLeaderIdleManager.h"
#include "leaders/WorldLeaderPrefab.h"

namespace graft {
namespace {

class IdleLookAroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetStatics();
    WorldLeaderPrefab::EnsureRegistered();
    engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
    manager_ = engine::GameObject::Create("Idles")->AddComponent<WorldLeaderIdleManager>();
    auto* holder = engine::GameObject::Create("Leaders");
    for (int i = 0; i < 200; ++i) {
      auto* piece = engine::Scene::Instantiate(std::string(WorldLeaderPrefab::kTemplateKey), holder);
      ASSERT_NE(piece, nullptr);
      auto* leader = piece->GetComponent<WorldLeader>();
      leader->data = std::make_shared<WorldLeaderData>();
      leader->data->alive = true;
      leaders_.push_back(leader);
    }
    engine::FrameLoop::RunFrame(1.0 / 60);  // first frames: every model stands idle
  }
  void TearDown() override { engine::ResetStatics(); }

  static engine::Animator* Model(WorldLeader* leader) {
    return leader->gameObject()->GetComponent<WorldLeaderIdle>()->GetModelAnimator();
  }
  static bool LooksAround(WorldLeader* leader) {
    const auto* a = Model(leader);
    return a->IsInTransition(0) &&
           (a->currentStateName(0) == "lookaroundleft" || a->currentStateName(0) == "lookaroundright");
  }
  std::vector<int> Moving() const {
    std::vector<int> moving;
    for (int i = 0; i < static_cast<int>(leaders_.size()); ++i)
      if (LooksAround(leaders_[i])) moving.push_back(i);
    return moving;
  }
  // Game time up to the next check, and the check's frame.
  void RunToCheck() {
    manager_->timer = manager_->checkInterval - 0.001f;
    engine::FrameLoop::RunFrame(1.0 / 60);
  }

  WorldLeaderIdleManager* manager_ = nullptr;
  std::vector<WorldLeader*> leaders_;
};

TEST_F(IdleLookAroundTest, EveryRegisteredLeaderIsCheckedAndAtMostTwoStart) {
  ASSERT_EQ(WorldLeaderIdleManager::Leaders().size(), 200u);
  for (int check = 0; check < 6; ++check) {
    for (auto* l : leaders_) Model(l)->Play("idle");
    RunToCheck();
    const auto moving = Moving();
    // 200 offers at 0.15 start two in practice; never more.
    EXPECT_EQ(moving.size(), 2u) << "check " << check;
  }
}

TEST_F(IdleLookAroundTest, OfferedToAllTheFirstIdleLeadersInOfficeMove) {
  manager_->chancePerLeader = 1;
  Model(leaders_[0])->Play("shake");  // busy: skipped, does not count
  leaders_[1]->data->alive = false;   // left office
  RunToCheck();
  EXPECT_EQ(Moving(), (std::vector<int>{2, 3}));
  EXPECT_EQ(Model(leaders_[0])->currentStateName(0), "shake");
}

TEST_F(IdleLookAroundTest, NoCheckWhilePausedAndAnUnregisteredLeaderIsForgotten) {
  manager_->chancePerLeader = 1;
  const float before = manager_->timer;
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 400; ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_TRUE(Moving().empty());
  EXPECT_FLOAT_EQ(manager_->timer, before);
  engine::Time::SetTimeScale(1);
  leaders_[0]->gameObject()->SetActive(false);
  EXPECT_EQ(WorldLeaderIdleManager::Leaders().size(), 199u);
  RunToCheck();
  EXPECT_EQ(Moving(), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace graft
