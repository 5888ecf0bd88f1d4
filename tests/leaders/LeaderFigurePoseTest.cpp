// A leader figure's pose follows its machine only once frames are drawn: before that
// (headless) nothing can be seen, and the first frame after one was drawn poses it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/records/WorldLeaderData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Statics.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderIdle.h"
#include "leaders/WorldLeaderPrefab.h"

namespace graft {
namespace {

class LeaderFigurePoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetStatics();
    engine::Graphics::framesDrawn = 0;
    WorldLeaderPrefab::EnsureRegistered();
  }
  void TearDown() override {
    engine::Graphics::framesDrawn = 0;
    engine::ResetStatics();
  }
};

TEST_F(LeaderFigurePoseTest, TheIdleBobStartsWithTheFirstDrawnFrame) {
  auto* piece = engine::Scene::Instantiate(std::string(WorldLeaderPrefab::kTemplateKey), nullptr);
  ASSERT_NE(piece, nullptr);
  auto* leader = piece->GetComponent<WorldLeader>();
  leader->data = std::make_shared<WorldLeaderData>();
  leader->data->alive = true;
  engine::Animator* animator = piece->GetComponent<WorldLeaderIdle>()->GetModelAnimator();
  ASSERT_NE(animator, nullptr);
  engine::GameObject* model = animator->gameObject();
  engine::FrameLoop::RunFrames(40);
  EXPECT_EQ(model->transform().localPosition(), glm::vec3(0.0f));  // nothing drawn: never posed

  engine::Graphics::framesDrawn = 1;  // as if the backend drew a frame and saw the figure
  for (auto* r : piece->GetComponentsInChildren<engine::MeshRenderer>(true)) r->MarkSeen();
  engine::FrameLoop::RunFrames(1);
  const float t = animator->GetCurrentAnimatorStateInfo().normalizedTime;
  ASSERT_EQ(animator->currentStateName(), "idle");
  ASSERT_GT(t, 0.0f);
  EXPECT_FLOAT_EQ(model->transform().localPosition().y, 0.015f * std::sin(t * 2 * 3.14159265f));
}

}  // namespace
}  // namespace graft
