#include <gtest/gtest.h>

#include "engine/core/Statics.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStatics(); }
  void TearDown() override { ResetStatics(); }
};

// A flat 2x2 square at y = 0 made of two triangles, local space.
std::shared_ptr<const TriangleMesh> Square() {
  return std::make_shared<TriangleMesh>(std::vector<glm::vec3>{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                        std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
}

MeshCollider* Land(const char* name, glm::vec3 at, int layer) {
  auto* go = GameObject::Create(name);
  go->transform().SetLocalPosition(at);
  go->SetLayer(layer);
  auto* mc = go->AddComponent<MeshCollider>();
  mc->SetMesh(Square());
  return mc;
}

struct TriggerLog : Component {
  std::vector<std::string> events;
  void OnTriggerEnter(Collider* other) override { events.push_back("enter " + other->name()); }
  void OnTriggerExit(Collider* other) override { events.push_back("exit " + other->name()); }
};
}  // namespace

TEST_F(PhysicsTest, RaycastFindsNearestHitRespectingLayersAndTriggers) {
  int terrain = Layers::NameToLayer("NavMeshTerrain");
  auto* low = Land("Low", {0, 0, 0}, terrain);
  auto* high = Land("High", {0, 1, 0}, 0);
  auto* box = GameObject::Create("Trigger");
  box->transform().SetLocalPosition({0, 3, 0});
  box->AddComponent<BoxCollider>()->isTrigger = true;

  Ray down{{0.2f, 10, 0.3f}, {0, -1, 0}};
  auto hit = Physics::Raycast(down);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "Trigger");
  EXPECT_NEAR(hit->point.y, 3.5f, 1e-5);
  hit = Physics::Raycast(down, Physics::kInfinity, Layers::kAll, TriggerQuery::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, high);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5);
  hit = Physics::Raycast(down, Physics::kInfinity, Layers::GetMask({"NavMeshTerrain"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, low);
  EXPECT_NEAR(hit->distance, 10.0f, 1e-4);
  EXPECT_FALSE(Physics::Raycast({{5, 10, 0}, {0, -1, 0}}));       // beside the land
  EXPECT_FALSE(Physics::Raycast(down, 5.0f, Layers::GetMask({"NavMeshTerrain"})));  // too short
  EXPECT_EQ(Physics::RaycastAll(down).size(), 3u);
}

TEST_F(PhysicsTest, ScaledAndRotatedMeshesAndInactiveColliders) {
  auto* land = Land("Land", {10, 0, 0}, 0);
  land->transform().SetLocalScale({3, 1, 3});
  land->transform().SetLocalEulerAngles({0, 45, 0});
  EXPECT_TRUE(Physics::Raycast({{12, 5, 0}, {0, -1, 0}}));  // inside the scaled, turned square
  EXPECT_FALSE(Physics::Raycast({{14.5f, 5, 0}, {0, -1, 0}}));
  land->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({{12, 5, 0}, {0, -1, 0}}));
  land->gameObject()->SetActive(true);
  Scene::Destroy(land->gameObject());
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_TRUE(Physics::Colliders().empty());
}

TEST_F(PhysicsTest, OverlapsOfSpheresAndBoxes) {
  auto* s = GameObject::Create("Sphere");
  s->transform().SetLocalPosition({5, 0, 0});
  s->AddComponent<SphereCollider>()->radius = 1;
  auto* b = GameObject::Create("Box");
  b->AddComponent<BoxCollider>()->size = {2, 2, 2};
  auto* t = GameObject::Create("Trig");
  t->transform().SetLocalPosition({-5, 0, 0});
  t->AddComponent<SphereCollider>()->isTrigger = true;
  Land("Land", {0, -3, 0}, 0);

  EXPECT_EQ(Physics::OverlapSphere({3.5f, 0, 0}, 0.6f).size(), 1u);
  EXPECT_EQ(Physics::OverlapSphere({2.9f, 0, 0}, 0.5f).size(), 0u);
  EXPECT_EQ(Physics::OverlapSphere({-5, 0, 0}, 0.1f).size(), 1u);
  EXPECT_EQ(Physics::OverlapSphere({-5, 0, 0}, 0.1f, Layers::kAll, TriggerQuery::Ignore).size(), 0u);
  EXPECT_EQ(Physics::OverlapSphere({0, -2.8f, 0.5f}, 0.3f).size(), 1u);  // touches the mesh surface
  // A box turned 45 degrees reaches corners an axis-aligned one of the same size does not.
  glm::quat turned = Transform::EulerToQuat({0, 0, 45});
  EXPECT_EQ(Physics::OverlapBox({2.3f, 0, 0}, {0.5f, 0.5f, 0.5f}).size(), 0u);
  EXPECT_EQ(Physics::OverlapBox({1.65f, 1.65f, 0}, {0.5f, 0.5f, 0.5f}, turned).size(), 0u);
  EXPECT_EQ(Physics::OverlapBox({1.4f, 0, 0}, {0.5f, 0.5f, 0.5f}, turned).size(), 1u);
}

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothObjects) {
  auto* mover = GameObject::Create("Mover");
  mover->AddComponent<SphereCollider>()->isTrigger = true;
  auto* moverLog = mover->AddComponent<TriggerLog>();
  auto* wall = GameObject::Create("Wall");
  wall->transform().SetLocalPosition({10, 0, 0});
  wall->AddComponent<BoxCollider>();
  auto* wallLog = wall->AddComponent<TriggerLog>();
  FrameLoop::RunFrames(2);
  EXPECT_TRUE(moverLog->events.empty());
  mover->transform().SetLocalPosition({9.6f, 0, 0});
  FrameLoop::RunFrames(2);
  EXPECT_EQ(moverLog->events, std::vector<std::string>{"enter Wall"});
  EXPECT_EQ(wallLog->events, std::vector<std::string>{"enter Mover"});
  mover->transform().SetLocalPosition({0, 0, 0});
  FrameLoop::RunFrames(2);
  EXPECT_EQ(moverLog->events.back(), "exit Wall");
}

TEST_F(PhysicsTest, BoxOverlapAgainstASphereUsesTheTrueDistance) {
  auto* s = GameObject::Create("S");
  s->transform().SetLocalPosition({0.9f, 0.9f, 0});
  s->AddComponent<SphereCollider>()->radius = 0.5f;  // 0.566 from the unit box's corner edge
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}).empty());
  EXPECT_EQ(Physics::OverlapBox({0.2f, 0.2f, 0}, {0.5f, 0.5f, 0.5f}).size(), 1u);
}
