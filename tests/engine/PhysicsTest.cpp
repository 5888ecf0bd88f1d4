/*
 * Colliders are placed in small scenes and checked through ray casts, overlap queries and trigger
 * events, with expected results that follow from simple geometry. Queries are asked directly after
 * a change, while trigger events and destruction need FrameLoop to run first. The later tests
 * compare two routes to the same answer: batched rays against single ones, and kept bounds against
 * bounds worked out afresh. Static state is reset around each test, so colliders of one scene
 * cannot turn up in the next.
 */
#include <gtest/gtest.h>

#include <functional>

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
  // The triangles share the diagonal from vertex 0 to vertex 2, the line x = z.
  return std::make_shared<TriangleMesh>(std::vector<glm::vec3>{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                        std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
}

// Returns the collider, so a test can compare it directly with the one a hit reports.
MeshCollider* Land(const char* name, glm::vec3 at, int layer) {
  auto* go = GameObject::Create(name);
  go->transform().SetLocalPosition(at);
  go->SetLayer(layer);
  auto* mc = go->AddComponent<MeshCollider>();
  mc->SetMesh(Square());
  return mc;
}

// Must be added to the object whose collider is watched. It records the other collider's name, so
// one list shows both the order of events and any repeats.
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
  // With the default size of 1 and its centre at y = 3, the box has its top at 3.5, where the
  // first ray should land.
  box->AddComponent<BoxCollider>()->SetTrigger(true);

  // x and z differ so that the ray misses the shared diagonal of the squares and passes through
  // one triangle of each.
  Ray down{{0.2f, 10, 0.3f}, {0, -1, 0}};
  auto hit = Physics::Raycast(down);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "Trigger");
  EXPECT_NEAR(hit->point.y, 3.5f, 1e-5);
  // With the trigger ignored, the next surface down is High at y = 1.
  hit = Physics::Raycast(down, Physics::kInfinity, Layers::kAll, TriggerQuery::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, high);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5);
  hit = Physics::Raycast(down, Physics::kInfinity, Layers::GetMask({"NavMeshTerrain"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, low);
  EXPECT_NEAR(hit->distance, 10.0f, 1e-4);
  EXPECT_FALSE(Physics::Raycast({{5, 10, 0}, {0, -1, 0}}));       // beside the land
  // Low is 10 below the origin of the ray, twice the length allowed here.
  EXPECT_FALSE(Physics::Raycast(down, 5.0f, Layers::GetMask({"NavMeshTerrain"})));  // too short
  // The default query includes triggers, so the box and both squares count.
  EXPECT_EQ(Physics::RaycastAll(down).size(), 3u);
}

TEST_F(PhysicsTest, ScaledAndRotatedMeshesAndInactiveColliders) {
  auto* land = Land("Land", {10, 0, 0}, 0);
  // Scaling makes the half side 3, and the 45 degree turn puts the corners 3 x 1.414 = 4.24 from
  // the centre along x. The land thus spans 5.76 to 14.24 at z = 0, which holds 12 but not 14.5.
  land->transform().SetLocalScale({3, 1, 3});
  land->transform().SetLocalEulerAngles({0, 45, 0});
  EXPECT_TRUE(Physics::Raycast({{12, 5, 0}, {0, -1, 0}}));  // inside the scaled, turned square
  EXPECT_FALSE(Physics::Raycast({{14.5f, 5, 0}, {0, -1, 0}}));
  land->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({{12, 5, 0}, {0, -1, 0}}));
  land->gameObject()->SetActive(true);
  Scene::Destroy(land->gameObject());
  // Destruction is checked only after a frame has run; the collider must then have left the
  // physics list as well.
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
  t->AddComponent<SphereCollider>()->SetTrigger(true);
  Land("Land", {0, -3, 0}, 0);

  // The query reaches x = 4.1, past the sphere's near side at 4, and goes down only to 2.9, clear
  // of the box that ends at 1.
  EXPECT_EQ(Physics::OverlapSphere({3.5f, 0, 0}, 0.6f).size(), 1u);
  // This one spans 2.4 to 3.4 and so fits in the gap between the box and the sphere.
  EXPECT_EQ(Physics::OverlapSphere({2.9f, 0, 0}, 0.5f).size(), 0u);
  EXPECT_EQ(Physics::OverlapSphere({-5, 0, 0}, 0.1f).size(), 1u);
  EXPECT_EQ(Physics::OverlapSphere({-5, 0, 0}, 0.1f, Layers::kAll, TriggerQuery::Ignore).size(), 0u);
  // The centre is 0.2 above the land at y = -3, within the radius of 0.3, and the top at -2.5
  // stays below the box's underside at -1.
  EXPECT_EQ(Physics::OverlapSphere({0, -2.8f, 0.5f}, 0.3f).size(), 1u);  // touches the mesh surface
  // A box turned 45 degrees reaches corners an axis-aligned one of the same size does not.
  glm::quat turned = Transform::EulerToQuat({0, 0, 45});
  // Spanning 1.8 to 2.8 in x, the query box touches neither the box on its left nor the sphere on
  // its right.
  EXPECT_EQ(Physics::OverlapBox({2.3f, 0, 0}, {0.5f, 0.5f, 0.5f}).size(), 0u);
  // The turned box shows a flat face to the corner at (1, 1), which is 0.92 from its centre while
  // the face is only 0.5 away. Its world bounds start at 0.943 and do overlap, so a test on bounds
  // alone would report a false hit.
  EXPECT_EQ(Physics::OverlapBox({1.65f, 1.65f, 0}, {0.5f, 0.5f, 0.5f}, turned).size(), 0u);
  // Here a corner points at the box and reaches x = 1.4 - 0.707 = 0.693, inside the face at 1.
  EXPECT_EQ(Physics::OverlapBox({1.4f, 0, 0}, {0.5f, 0.5f, 0.5f}, turned).size(), 1u);
}

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothObjects) {
  auto* mover = GameObject::Create("Mover");
  mover->AddComponent<SphereCollider>()->SetTrigger(true);
  auto* moverLog = mover->AddComponent<TriggerLog>();
  auto* wall = GameObject::Create("Wall");
  wall->transform().SetLocalPosition({10, 0, 0});
  wall->AddComponent<BoxCollider>();
  auto* wallLog = wall->AddComponent<TriggerLog>();
  // Enters and exits are found while frames run, not when a position is set, so each move in this
  // test is followed by frames.
  FrameLoop::RunFrames(2);
  EXPECT_TRUE(moverLog->events.empty());
  // The wall spans x 9.5 to 10.5, so the mover's centre is already inside it and the overlap does
  // not depend on the sphere's radius.
  mover->transform().SetLocalPosition({9.6f, 0, 0});
  FrameLoop::RunFrames(2);
  // Comparing the whole list also proves that staying inside for a second frame adds no further
  // enter.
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
  // The sphere's bounds start at 0.4 and overlap the box, which ends at 0.5, so comparing bounds
  // would wrongly report a hit.
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}).empty());
  // Moved by 0.2, the box has its corner edge at (0.7, 0.7), 0.283 from the sphere's centre and
  // well within its radius.
  EXPECT_EQ(Physics::OverlapBox({0.2f, 0.2f, 0}, {0.5f, 0.5f, 0.5f}).size(), 1u);
}

// The step skips its pair search while no trigger is listed, so the listed triggers are
// counted: a listed collider made a trigger, a trigger disabled and enabled again, and one
// made a trigger while unlisted all report their enters and exits.
TEST_F(PhysicsTest, TriggersReportWhateverOrderTheyAreSwitchedAndListedIn) {
  // Wall and probe both stay at the origin, so they overlap throughout and only the switches below
  // can cause events.
  auto* wall = GameObject::Create("Wall");
  wall->AddComponent<BoxCollider>();
  auto* wallLog = wall->AddComponent<TriggerLog>();
  auto* probe = GameObject::Create("Probe");
  auto* collider = probe->AddComponent<SphereCollider>();
  FrameLoop::RunFrames(2);
  EXPECT_TRUE(wallLog->events.empty());  // two solids
  using Events = std::vector<std::string>;
  // The steps build on each other: each starts from the state the previous one left, so their
  // order matters.
  const std::pair<std::function<void()>, Events> steps[] = {
      {[&] { collider->SetTrigger(true); }, {"enter Probe"}},
      {[&] { collider->SetEnabled(false); }, {"exit Probe"}},
      {[&] { collider->SetEnabled(true); }, {"enter Probe"}},
      {[&] { collider->SetTrigger(false); }, {"exit Probe"}},
      {[&] {
         // The collider becomes a trigger while its object is inactive, so the count of listed
         // triggers has to pick it up on activation.
         probe->SetActive(false);
         collider->SetTrigger(true);
         probe->SetActive(true);
       },
       {"enter Probe"}},
  };
  for (const auto& [change, expected] : steps) {
    // Clearing first leaves just the events of this change, so a missing or doubled one shows.
    wallLog->events.clear();
    change();
    FrameLoop::RunFrames(2);
    EXPECT_EQ(wallLog->events, expected);
  }
}

// A navigation build casts its rays many at a time: each hit is the one a single cast gives,
// to the bit, on a turned, scaled and nested collider of every kind.
TEST_F(PhysicsTest, ManyRaysAtOnceHitWhatOneAtATimeDoes) {
  // Turn and uneven scale on the parent, with a further turn on the ridge, take the rays through a
  // full chain of transforms rather than a plain offset.
  auto* parent = GameObject::Create("Parent");
  parent->transform().SetLocalPosition({1, 2, 3});
  parent->transform().SetLocalEulerAngles({5, 30, 0});
  parent->transform().SetLocalScale({2, 1, 1.5f});
  auto* ridge = GameObject::Create("Ridge", parent);
  ridge->transform().SetLocalEulerAngles({10, 20, 0});
  auto* mesh = ridge->AddComponent<MeshCollider>();
  mesh->SetMesh(std::make_shared<TriangleMesh>(
      std::vector<glm::vec3>{{-1, 0, -1}, {1, 0.3f, -1}, {1, -0.2f, 1}, {-1, 0.1f, 1}, {0, 0.7f, 0}},
      std::vector<std::uint32_t>{0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}));
  auto* box = GameObject::Create("Box", parent)->AddComponent<BoxCollider>();
  box->size = {0.5f, 2, 0.7f};
  auto* ball = GameObject::Create("Ball", parent)->AddComponent<SphereCollider>();
  ball->center = {0.3f, 0, -0.2f};
  std::vector<Ray> rays;
  // 169 downward rays cover x from -1.4 to 3.4 and z from 0.6 to 5.4 around the parent at (1, 2,
  // 3), so that each collider gets both hits and misses.
  for (int z = 0; z < 13; ++z)
    for (int x = 0; x < 13; ++x) rays.push_back({{x * 0.4f - 1.4f, 9, z * 0.4f + 0.6f}, {0, -1, 0}});
  // One slanted ray keeps the batch from being all parallel.
  rays.push_back({{-5, 2.5f, 3}, glm::normalize(glm::vec3(1, -0.1f, 0.05f))});
  for (const Collider* c : std::initializer_list<const Collider*>{mesh, box, ball}) {
    // The results are sized before the call, and entry i answers ray i.
    std::vector<std::optional<RaycastHit>> many(rays.size());
    c->RaycastMany(rays, 20.0f, many);
    int hits = 0;
    for (std::size_t i = 0; i < rays.size(); ++i) {
      const auto one = c->Raycast(rays[i], 20.0f);
      // This has to be an ASSERT: the comparisons below dereference both results.
      ASSERT_EQ(one.has_value(), many[i].has_value()) << c->name() << " ray " << i;
      if (!one) continue;
      ++hits;
      // Exact equality is meant here. A tolerance would hide a batched path that rounds
      // differently from the single cast.
      EXPECT_EQ(one->point, many[i]->point) << c->name() << " ray " << i;
      EXPECT_EQ(one->normal, many[i]->normal) << c->name() << " ray " << i;
      EXPECT_EQ(one->distance, many[i]->distance) << c->name() << " ray " << i;
      EXPECT_EQ(one->collider, many[i]->collider);
    }
    // Without this, a collider that every ray missed would pass with nothing compared.
    EXPECT_GT(hits, 3) << c->name();
  }
}

// A collider keeps its world bounds from one query to the next: whatever moves it (its own
// transform, one up its chain, a new parent) or reshapes it (a box's centre or size, a new
// mesh) must give the bounds worked out afresh, and a ray must find it where it now is.
TEST_F(PhysicsTest, KeptBoundsFollowEveryMoveAndReshape) {
  // Land and crate start two levels below Root, so a change to Root or Arm must reach their kept
  // bounds through the chain.
  auto* root = GameObject::Create("Root");
  auto* arm = GameObject::Create("Arm", root);
  auto* other = GameObject::Create("Other");
  auto* land = GameObject::Create("Land", arm);
  // A layer of its own lets the ray at the end select the land alone, although the crate hangs
  // from the same parent and may be in the way.
  land->SetLayer(3);
  auto* mesh = land->AddComponent<MeshCollider>();
  mesh->SetMesh(Square());
  auto* crate = GameObject::Create("Crate", arm);
  auto* box = crate->AddComponent<BoxCollider>();
  // Works out world bounds from the eight corners of the local box. The three bits of i choose min
  // or max for x, y and z: i = 5 takes max x, min y and max z.
  auto expected = [](const Transform& t, const Aabb& local) {
    // The box starts inside out, so the first corner sets both its min and its max.
    Aabb out{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (int i = 0; i < 8; ++i)
      out.Encapsulate(t.TransformPoint({(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                                        (i & 4) ? local.max.z : local.min.z}));
    return out;
  };
  // Its local centre is (1, 0, 1) rather than the origin, so bounds left over from the old mesh
  // differ in position as well as size.
  auto big = std::make_shared<TriangleMesh>(std::vector<glm::vec3>{{-3, 0, -1}, {5, 0, -1}, {5, 0, 3}, {-3, 0, 3}},
                                            std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
  // Changes accumulate from step to step. The first two alter nothing and check that bounds asked
  // for repeatedly stay right.
  const struct {
    const char* change;
    std::function<void()> make;
  } steps[] = {
      {"none yet", [] {}},
      {"the same again", [] {}},
      {"its own move", [&] { land->transform().SetLocalPosition({4, 0, 0}); }},
      {"the parent's turn", [&] { arm->transform().SetLocalEulerAngles({0, 90, 0}); }},
      {"the root's scale", [&] { root->transform().SetLocalScale({2, 1, 3}); }},
      {"a new parent", [&] {
         land->SetParent(other, false);
         crate->SetParent(other, false);
       }},
      {"the new parent's move", [&] { other->transform().SetLocalPosition({-5, 1, 2}); }},
      {"the box's centre and size", [&] {
         // These are plain field writes with no setter call, so the box has to notice the new
         // values when its bounds are next asked for.
         box->center = {0, 1, 0};
         box->size = {2, 4, 6};
       }},
      {"another mesh", [&] { mesh->SetMesh(big); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    // The first pass follows a change; the second asks again with nothing changed, so the kept
    // result is checked as well as the fresh one.
    for (int twice = 0; twice < 2; ++twice) {
      const Aabb m = mesh->bounds(), wantM = expected(land->transform(), mesh->mesh()->localBounds());
      const Aabb b = box->bounds(), wantB = expected(crate->transform(), Aabb::FromCenterSize(box->center, box->size));
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.min[k], wantM.min[k], 1e-4f);
        EXPECT_NEAR(m.max[k], wantM.max[k], 1e-4f);
        EXPECT_NEAR(b.min[k], wantB.min[k], 1e-4f);
        EXPECT_NEAR(b.max[k], wantB.max[k], 1e-4f);
      }
    }
    // The land fills its bounds and is only turned about y, so a ray dropped through their centre
    // must hit it. It starts 50 above, half its allowed length.
    const glm::vec3 middle = mesh->bounds().center();
    auto hit = Physics::Raycast({middle + glm::vec3(0, 50, 0), {0, -1, 0}}, 100.0f, 1u << 3);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, mesh);
  }
}
