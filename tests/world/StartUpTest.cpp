// The start of a windowed run: the built-in map read on the worker while the loading screen
// shows, and the same world afterwards as a build within the first frame gives.
#include <gtest/gtest.h>

#include <future>

#include "WorldFixture.h"
#include "engine/async/Async.h"
#include "engine/scene/Scene.h"
#include "session/LoadingScreen.h"
#include "world/CountryService.h"

namespace graft::testing {
namespace {

class StartUpTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    MapBuilder::ForgetBuiltInMap();  // read by this test, whatever ran before in the process
  }
  void TearDown() override {
    MapBuilder::readOnWorker = false;
    WorldFixture::TearDown();
  }
  static bool LoadingScreenShown() {
    auto* screen = engine::Scene::Find("LoadingScreen");
    return screen && screen->activeInHierarchy();
  }
};

TEST_F(StartUpTest, WithinTheFirstFrameTheLoadingScreenIsGoneBeforeItIsDrawn) {
  BuildGameScene();
  EXPECT_TRUE(LoadingScreenShown());
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_TRUE(GameEngineService::IsGameSetup());
  EXPECT_FALSE(LoadingScreenShown());
}

TEST_F(StartUpTest, OnTheWorkerTheFirstFrameShowsTheLoadingScreenThenTheSameWorld) {
  MapBuilder::readOnWorker = true;
  // The worker held busy until the first frame is over, so the map's job cannot finish in it.
  std::promise<void> gate;
  auto held = engine::RunOnWorker([open = gate.get_future().share()] { open.wait(); });
  BuildGameScene();
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_FALSE(GameEngineService::IsGameSetup());
  EXPECT_TRUE(LoadingScreenShown());
  gate.set_value();
  for (int i = 0; i < 5 && !GameEngineService::IsGameSetup(); ++i) {
    engine::TaskScheduler::WaitForWorker();
    engine::FrameLoop::RunFrame(1.0 / 60);
  }
  ASSERT_TRUE(GameEngineService::IsGameSetup());
  EXPECT_FALSE(LoadingScreenShown()) << "gone in the frame that built the world";
  const auto countries = WorldService::GetCountries();
  EXPECT_EQ(countries.size(), 90u);
  auto* cuba = WorldService::GetCountry("CUBA");
  ASSERT_NE(cuba, nullptr);
  EXPECT_FALSE(cuba->GetMyCountryPieces().empty());
  EXPECT_TRUE(CountryService::IsAboveCountryPieces("CUBA", cuba->transform().position()))
      << "the pieces read on the worker carry their colliders";
}

// A display puts the loading screen up and shows it before the game's scene is built; the
// build keeps that one screen, which then goes as the world is built (a second one would
// stay over the menu for good).
TEST_F(StartUpTest, ALoadingScreenPutUpBeforeTheSceneIsTheOneTheSceneKeeps) {
  engine::GameObject* first = BuildLoadingScreen();
  BuildGameScene();
  int screens = 0;
  for (auto* root : engine::Scene::RootObjects()) screens += root->name() == "LoadingScreen";
  EXPECT_EQ(screens, 1);
  EXPECT_EQ(engine::Scene::Find("LoadingScreen"), first);
  engine::FrameLoop::RunFrame(1.0 / 60);
  ASSERT_TRUE(GameEngineService::IsGameSetup());
  EXPECT_FALSE(LoadingScreenShown());
}

}  // namespace
}  // namespace graft::testing
