#include <gtest/gtest.h>

#include "engine/core/Statics.h"
#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
// A flat rectangle [x0,x1] x [z0,z1] at height y on the terrain layer.
void Island(const char* name, float x0, float x1, float z0, float z1, float y = 0) {
  auto* go = GameObject::Create(name);
  go->SetLayer(Layers::NameToLayer("NavMeshTerrain"));
  auto* mc = go->AddComponent<MeshCollider>();
  mc->SetMesh(std::make_shared<TriangleMesh>(
      std::vector<glm::vec3>{{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}},
      std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
}

class NavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    Island("West", -10, -2, -2, 2);
    Island("East", 2, 10, -2, 2, 0.1f);
    GameObject::Create("Sea")->AddComponent<BoxCollider>();  // not terrain: ignored
    NavMesh::Build(Layers::GetMask({"NavMeshTerrain"}), 0.25f);
  }
  void TearDown() override { ResetStatics(); }
};
}  // namespace

TEST_F(NavMeshTest, SamplesTheSurfaceAndItsHeight) {
  auto p = NavMesh::SamplePosition({-5, 3, 0}, 1.0f);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->x, -5);
  EXPECT_NEAR(p->y, 0, 1e-5);
  auto q = NavMesh::SamplePosition({5, 0, 0}, 1.0f);
  ASSERT_TRUE(q);
  EXPECT_NEAR(q->y, 0.1f, 1e-5);
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1.0f));  // mid-sea, 2 units from either shore
  auto r = NavMesh::SamplePosition({-1.5f, 0, 0}, 1.0f);
  ASSERT_TRUE(r);
  EXPECT_LT(r->x, -2 + 0.25f);
}

TEST_F(NavMeshTest, IslandsConnectOnlyThroughALink) {
  EXPECT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}).empty());
  NavMesh::AddLink({-2.5f, 0, 0}, {2.5f, 0.1f, 0}, 0.5f);
  auto path = NavMesh::CalculatePath({-8, 0, 1}, {8, 0, -1});
  ASSERT_GE(path.size(), 2u);
  EXPECT_FLOAT_EQ(path.front().x, -8);
  EXPECT_FLOAT_EQ(path.back().x, 8);
  for (auto& c : path) EXPECT_TRUE(NavMesh::IsWalkable(c));
}

TEST_F(NavMeshTest, AgentWalksOnGameTimeAndObstaclesCarve) {
  NavMesh::AddLink({-2.5f, 0, 0}, {2.5f, 0.1f, 0}, 0.5f);
  auto* go = GameObject::Create("Assassin");
  auto* agent = go->AddComponent<NavMeshAgent>();
  agent->speed = 4;
  ASSERT_TRUE(agent->Warp({-8, 5, 0}));
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  EXPECT_TRUE(agent->hasPath());
  float total = agent->remainingDistance();
  EXPECT_GT(total, 15.9f);
  FrameLoop::RunFrames(60);  // one second at speed 4
  EXPECT_NEAR(agent->remainingDistance(), total - 4, 0.1);
  EXPECT_GT(glm::length(agent->velocity()), 3.9f);
  FrameLoop::RunFrames(240);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_NEAR(go->transform().position().x, 8, 1e-3);
  // An obstacle across the link cuts the islands apart while it is enabled.
  auto* block = GameObject::Create("Block");
  auto* obstacle = block->AddComponent<NavMeshObstacle>();
  obstacle->size = {1, 1, 2};
  EXPECT_FALSE(agent->SetDestination({-8, 0, 0}));
  block->SetActive(false);
  EXPECT_TRUE(agent->SetDestination({-8, 0, 0}));
}

TEST_F(NavMeshTest, StoppingDistanceAndCarvingAcrossRebuilds) {
  auto* agent = GameObject::Create("A")->AddComponent<NavMeshAgent>();
  agent->stoppingDistance = 1;
  ASSERT_TRUE(agent->Warp({-6, 0, 0}));
  ASSERT_TRUE(agent->SetDestination({-5.7f, 0, 0}));
  FrameLoop::RunFrame(1.0 / 60);
  EXPECT_NEAR(agent->transform().position().x, -6, 1e-4);  // already close enough: no step back
  auto* block = GameObject::Create("Block");
  block->transform().SetLocalPosition({-4, 0, 0});
  block->AddComponent<NavMeshObstacle>()->size = {1, 1, 1};
  EXPECT_FALSE(NavMesh::IsWalkable({-4, 0, 0}));
  NavMesh::Build(Layers::GetMask({"NavMeshTerrain"}), 0.25f);
  EXPECT_FALSE(NavMesh::IsWalkable({-4, 0, 0}));  // re-applied to the new grid
  block->SetActive(false);
  EXPECT_TRUE(NavMesh::IsWalkable({-4, 0, 0}));
  block->SetActive(true);
  EXPECT_FALSE(NavMesh::IsWalkable({-4, 0, 0}));
}

// A strait narrower than a cell leaves only a diagonal step between two land cells: it is
// taken, while the corner of a carving obstacle is not cut. A link that obstacles do not
// carve stays open under an obstacle standing on it.
TEST_F(NavMeshTest, DiagonalStraitsAndUncarvedLinks) {
  Island("NorthEastCorner", 2, 2.25f, 2.25f, 2.5f);
  Island("SouthWestCorner", 1.75f, 2.0f, 2.0f, 2.25f);
  NavMesh::Build(Layers::GetMask({"NavMeshTerrain"}), 0.25f);
  EXPECT_FALSE(NavMesh::CalculatePath({1.875f, 0, 2.125f}, {2.125f, 0, 2.375f}).empty());
  NavMesh::AddLink({-2.5f, 0, 0}, {2.5f, 0.1f, 0}, 0.3f, false);
  auto* block = GameObject::Create("Block");
  block->AddComponent<NavMeshObstacle>()->size = {1, 1, 2};
  EXPECT_FALSE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}).empty());
  EXPECT_FALSE(NavMesh::IsWalkable({0, 0, 0.6f}));  // beside the link the obstacle still carves
}

// The search's bounds must never make a path longer or lose one: on a field of islands
// joined by links, with carving obstacles, after more ground is laid and after a rebuild,
// every pair of points gets the same grid length as the plain search.
TEST_F(NavMeshTest, BoundedSearchKeepsTheShortestPaths) {
  std::vector<glm::vec3> points;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) {
      const float x = -30 + col * 16.0f, z = 10 + row * 12.0f;
      Island("Field", x, x + 10 + row, z, z + 8 - col);
      points.push_back({x + 2 + row, 0, z + 1.5f});
      points.push_back({x + 8, 0, z + 6 - col});
    }
  NavMesh::Build(Layers::GetMask({"NavMeshTerrain"}), 0.25f);
  // A chain of links that wanders: the short way between neighbours is often not the straight one.
  NavMesh::AddLink({-20, 0, 14}, {-14, 0, 14});
  NavMesh::AddLink({-4, 0, 13}, {2, 0, 13});
  NavMesh::AddLink({-25, 0, 18}, {-25, 0, 22});
  NavMesh::AddLink({-9, 0, 27}, {-9, 0, 34});
  NavMesh::AddLink({7, 0, 30}, {13, 0, 30});
  NavMesh::AddLink({-20, 0, 38}, {-14, 0, 38});
  for (float z : {14.0f, 30.0f}) {
    auto* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({-22, 0, z + 2});
    wall->AddComponent<NavMeshObstacle>()->size = {0.5f, 1, 5};
  }
  auto compare = [&](const char* when) {
    int reachable = 0;
    for (std::size_t a = 0; a < points.size(); ++a)
      for (std::size_t b = a + 1; b < points.size(); b += 3) {
        NavMesh::SetLandmarkBounds(false);
        const auto plain = NavMesh::GridPathLength(points[a], points[b]);
        NavMesh::SetLandmarkBounds(true);
        const auto bounded = NavMesh::GridPathLength(points[a], points[b]);
        ASSERT_EQ(plain.has_value(), bounded.has_value()) << when << " " << a << "-" << b;
        if (!plain) continue;
        ++reachable;
        EXPECT_NEAR(*plain, *bounded, 1e-6) << when << " " << a << "-" << b;
        EXPECT_EQ(NavMesh::CalculatePath(points[a], points[b]).empty(), false);
      }
    EXPECT_GT(reachable, 10) << when;
  };
  compare("first");
  NavMesh::AddLink({23, 0, 14}, {23, 0, 23});  // new ground: an island joins the rest
  compare("after a link");
  NavMesh::Build(Layers::GetMask({"NavMeshTerrain"}), 0.25f);
  compare("after a rebuild");
}
