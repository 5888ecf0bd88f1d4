// The map camera: zoom, clamping to the world, focus moves on game time and camera input
// around them, framing, and the real map's leaders coming into view.
#include <gtest/gtest.h>

#include <vector>

#include "MapFixture.h"
#include "core/EventManager.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace graft::testing {
namespace {

// A camera model with the component's own defaults over an outer plane of 120 x 130
// units around the origin, on a 1280 x 720 screen (orthographic size 5: width margin
// 10 / 720 × 1280 / 8.5 = 2.0915, height margin 10 / 7.8 = 1.2821).
class DefaultCameraTest : public ::testing::Test {
 protected:
  // The screen size is set before the camera exists, because the margins are derived from it. The
  // closing frame gives the components an update before the test body starts.
  void SetUp() override {
    engine::ResetStatics();
    engine::Screen::SetSize(1280, 720);
    engine::GameObject::Create("EventSystem")->AddComponent<EventManager>();
    auto* plane = engine::GameObject::Create("OuterPlane", engine::GameObject::Create("World"));
    plane->AddComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Plane(120, 130);
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({0, 14, 0});
    model = cam->AddComponent<CameraModel>();
    // The subscription is kept in a member so that it stays in force for the whole test.
    zoomListener = EventManager::StartListening<ZoomChangedEvent>(GameEvents::ZoomChange, this, "zoom",
                                                                  [this](ZoomChangedEvent e) { zooms.push_back(e.normalizedZoom); });
    engine::FrameLoop::RunFrame(1.0 / 60);
  }
  void TearDown() override { engine::ResetStatics(); }
  CameraModel* model = nullptr;
  std::vector<float> zooms;
  EventManager::Subscription zoomListener;
};

TEST_F(DefaultCameraTest, ZoomStaysWithinItsBoundsAndReportsTheDistanceFactor) {
  EXPECT_FLOAT_EQ(model->transform().localPosition().y, 14.0f);
  // From 14, a step of 100 in either direction overshoots and stops at the bound: 5.2 when zooming
  // in, 23 when zooming out.
  model->ZoomBy(100);
  EXPECT_FLOAT_EQ(model->transform().position().y, 5.2f);
  model->ZoomBy(-100);
  EXPECT_FLOAT_EQ(model->transform().position().y, 23.0f);
  ASSERT_EQ(zooms.size(), 2u);
  // The reported factor is 1 at the closest height and 0 at the farthest.
  EXPECT_FLOAT_EQ(zooms[0], 1.0f);
  EXPECT_FLOAT_EQ(zooms[1], 0.0f);
  // Half the base scale at every zoom: the bracket never reaches its lower bound.
  auto* piece = engine::GameObject::Create("Piece");
  // The camera stands at 23 for the first pass and at 5.2 for the second, so the same scale has to
  // come out at both ends of the range.
  for (float delta : {0.0f, 100.0f}) {
    model->ZoomBy(delta);
    CameraService::ScaleAccordingToCamera(piece, {2, 4, 6});
    EXPECT_EQ(piece->transform().localScale(), glm::vec3(1, 2, 3));
  }
}

TEST_F(DefaultCameraTest, ClampWidensAsTheCameraComesDown) {
  // In the formula below, d is 23 minus the height: 0 at 23, 9 at 14 and 17.8 at 5.2. For maxX at
  // height 14 that gives 60 - 2.0915 + 9 - 51 = 15.9085. The upper z bound subtracts 56, so at
  // height 23 it is 65 - 1.2821 - 56 = 7.7179.
  struct Case {
    float height, minX, maxX, minZ, maxZ;
  };
  // x in [-60 + 2.0915 - d + 45, 60 - 2.0915 + d - 51], z in [-65 + 1.2821 - d + 54, ...].
  const Case cases[] = {
      {23.0f, -12.9085f, 6.9085f, -9.7179f, 7.7179f},
      {14.0f, -21.9085f, 15.9085f, -18.7179f, 16.7179f},
      {5.2f, -30.7085f, 24.7085f, -27.5179f, 25.5179f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    // A point far outside on both axes returns both upper bounds in one call; the next line does
    // the same for the lower ones.
    const glm::vec3 high = model->ClampToWorld({500, c.height, 500});
    const glm::vec3 low = model->ClampToWorld({-500, c.height, -500});
    EXPECT_NEAR(high.x, c.maxX, 1e-3);
    EXPECT_NEAR(high.z, c.maxZ, 1e-3);
    EXPECT_NEAR(low.x, c.minX, 1e-3);
    EXPECT_NEAR(low.z, c.minZ, 1e-3);
    EXPECT_EQ(high.y, c.height);
    // A point inside the bounds comes back unchanged.
    EXPECT_EQ(model->ClampToWorld({1, c.height, -2}), glm::vec3(1, c.height, -2));
  }
}

TEST_F(DefaultCameraTest, MarginsFollowTheScreenSize) {
  EXPECT_NEAR(model->WidthOffset(), 2.0915f, 1e-4);
  EXPECT_NEAR(model->HeightOffset(), 1.2821f, 1e-4);
  engine::Screen::SetSize(720, 1280);
  // The margins pick up the new screen size only once a frame has run.
  engine::FrameLoop::RunFrame(1.0 / 60);
  // In portrait the width margin shrinks to about 0.66, while the height margin does not depend on
  // the screen.
  EXPECT_NEAR(model->WidthOffset(), 10.0f / 1280 * 720 / 8.5f, 1e-4);
  EXPECT_NEAR(model->HeightOffset(), 1.2821f, 1e-4);
}

TEST_F(DefaultCameraTest, WithoutAnOuterPlaneNothingMovesAndCameraInputStaysAsItWas) {
  engine::Scene::DestroyImmediate(engine::Scene::Find("World/OuterPlane"));
  // The model's own reference is cleared as well, so it has neither the plane nor a way to find it
  // again.
  model->outerPlane.Reset();
  const glm::vec3 before = model->transform().position();
  model->Focus({30, 0, 30});
  model->PanTo({30, 14, 30});
  // A focus normally switches camera input off until its move has ended. Without a move nothing
  // would switch it back on, so it must not be touched here.
  EXPECT_TRUE(ControlService::IsCameraInputEnabled());
  EXPECT_FALSE(model->IsStriving());
  EXPECT_EQ(model->transform().position(), before);
  EXPECT_EQ(model->ClampToWorld({500, 1, 500}), glm::vec3(500, 1, 500));
}

class CameraTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    BuildWorld();
    NewGame(3);
    Play();
  }
};

TEST_F(CameraTest, AFocusEndsAfterItsTimeOfGameTimeAndGivesInputBackLater) {
  const glm::vec3 target(2, 0, 6);
  // The camera ends at height 8.6 and 3 units behind the target in z, so z = 6 leads to z = 3.
  CameraService::FocusOn(target);
  EXPECT_FALSE(ControlService::IsCameraInputEnabled());
  EXPECT_TRUE(Model()->IsStriving());
  // Paused or with the camera frozen, the move waits where it is.
  engine::Time::SetTimeScale(0);
  Frames(30);
  const glm::vec3 waiting = CameraPosition();
  engine::Time::SetTimeScale(1);
  GameEngine::Instance()->FreezeCamera();
  Frames(30);
  // Neither the 30 paused frames nor the 30 frozen ones may move the camera.
  EXPECT_EQ(CameraPosition(), waiting);
  GameEngine::Instance()->UnfreezeCamera();
  Frames(13, 0.05);  // 0.65 s
  // The waiting frames do not count towards the move: it is still running after 0.65 s of free
  // game time and over after 0.75 s.
  EXPECT_TRUE(Model()->IsStriving());
  Frames(2, 0.05);  // 0.75 s
  EXPECT_FALSE(Model()->IsStriving());
  EXPECT_EQ(CameraPosition(), Model()->ClampToWorld({2, 8.6f, 3}));
  Frames(5, 0.05);  // 0.25 s after the end
  // Input comes back about 0.3 s after the move: still off at 0.25 s, on at 0.35 s.
  EXPECT_FALSE(ControlService::IsCameraInputEnabled());
  Frames(2, 0.05);
  EXPECT_TRUE(ControlService::IsCameraInputEnabled());
}

TEST_F(CameraTest, TheSecondOfTwoFocusesWins) {
  CameraService::FocusOn(glm::vec3(-8, 0, 6));
  // The first move is 0.3 s old when the second replaces it. Left alone, it would end about 0.4 s
  // into the second, so the check at 0.65 s shows that its end no longer counts.
  Frames(6, 0.05);
  CameraService::FocusOn(glm::vec3(8, 0, -6));
  Frames(13, 0.05);  // 0.65 s after the second
  EXPECT_TRUE(Model()->IsStriving());
  Frames(2, 0.05);
  EXPECT_FALSE(Model()->IsStriving());
  EXPECT_EQ(CameraPosition(), Model()->ClampToWorld({8, 8.6f, -9}));
  // The first move's promise to give input back went with it: input returns 0.3 s after
  // the second ends, not during it.
  Frames(5, 0.05);
  EXPECT_FALSE(ControlService::IsCameraInputEnabled());
  Frames(2, 0.05);
  EXPECT_TRUE(ControlService::IsCameraInputEnabled());
}

TEST_F(CameraTest, FramingTheWorldRunsOnRealTimeAndEndsAtTheHighestZoom) {
  engine::Time::SetTimeScale(0);
  auto framing = CameraService::FrameWorldAsync();
  // Framing has to finish although the time scale is 0; the limit makes a framing that never ends
  // fail instead of hanging the test.
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(framing, 120));
  EXPECT_FLOAT_EQ(CameraPosition().y, Model()->MaxZoom());
  // Unlike a focus, framing leaves input off when it is done; the next test shows that a reset
  // brings it back.
  EXPECT_FALSE(ControlService::IsCameraInputEnabled());
}

TEST_F(CameraTest, TheNextGameGetsCameraInputBackAfterTheWorldWasFramed) {
  auto framing = CameraService::FrameWorldAsync();
  for (int i = 0; i < 120 && !framing.IsDone(); ++i) Frames(1);
  ASSERT_TRUE(framing.IsDone());
  // Stops the test if input is already on, because the final check would then prove nothing about
  // the reset.
  ASSERT_FALSE(ControlService::IsCameraInputEnabled());
  auto reset = GameEngineService::ResetGame();
  for (int i = 0; i < 300 && !reset.IsDone(); ++i) Frames(1);
  ASSERT_TRUE(reset.IsDone());
  EXPECT_TRUE(ControlService::IsCameraInputEnabled());
}

// MapFixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base. The parameter is the screen size in pixels.
class RealMapCameraTest : public MapFixture, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(RealMapCameraTest, EveryLeaderEndsOnScreenAfterItsFocus) {
  // Set before the world is built, so the camera works with this size from the start.
  engine::Screen::SetSize(GetParam().x, GetParam().y);
  BuildBuiltInWorld();
  NewGame(11);
  Play();
  TimeService::GetWorldTimer()->SetEnabled(false);  // no month's message may freeze the camera
  for (Country* country : WorldService::GetCountries()) {
    SCOPED_TRACE(country->name());
    WorldLeader* leader = country->GetMyWorldLeader();
    ASSERT_NE(leader, nullptr);
    auto focus = CameraService::FocusCountryLeaderAsync(country->data->formatName);
    // The frame limit turns a focus that never ends into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 120 && !focus.IsDone(); ++i) Frames(1);
    ASSERT_TRUE(focus.IsDone());
    // On failure the leader's screen coordinates are printed, which shows on which side it fell
    // out of view.
    EXPECT_TRUE(IsOnScreen(leader->transform().position())) << OnScreen(leader->transform().position()).x << ", "
                                                            << OnScreen(leader->transform().position()).y;
  }
}

// A landscape and a portrait size, because the width margin and the visible area change with the
// aspect ratio.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, RealMapCameraTest, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280)));

}  // namespace
}  // namespace graft::testing
