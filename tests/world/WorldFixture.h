#pragma once
// A headless game scene over a small fixture world (FixtureWorld.h) or the built-in one. The
// world is built as at start-up; NewGame and Resume hand it a saved game as the set-up does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FixtureWorld.h"
#include "core/GameEngine.h"
#include "session/GameScene.h"
#include "core/records/GameState.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/anim/Animator.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/data/Files.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "world/Country.h"
#include "world/CountryDefinitions.h"
#include "world/CountryTimeChange.h"
#include "world/MapBuilder.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace graft::testing {

// A big centre message shown: its text is stored in the message history.
inline bool MegaMessageShown(const std::string& text) {
  auto* history = graft::PlayerService::GetPlayerHistoryData();
  if (!history) return false;
  for (const auto& n : history->recentNotifications)
    if (n && n->TitleText() == text) return true;
  return false;
}

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetStatics();
    dir_ = std::filesystem::temp_directory_path() /
           ("graft-world-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(dir_);
    engine::Files::SetDataDir(dir_);
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
  }
  void TearDown() override {
    engine::ResetStatics();
    engine::Files::SetDataDir({});
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The game scene with this map under "World/Countries" and these definitions; two
  // frames: the engine's start-up builds the world, the countries' first frame draws their
  // colours.
  void BuildWorld(const std::vector<CountrySpecification>& definitions, const MapDescription& map) {
    BuildGameSceneOver(definitions, map);
    engine::FrameLoop::RunFrame(1.0 / 60);
    engine::FrameLoop::RunFrame(1.0 / 60);
    ASSERT_TRUE(GameEngineService::IsGameSetup());
  }
  // The built-in map and definitions of the assets.
  void BuildBuiltInWorld() {
    BuildGameScene();
    engine::FrameLoop::RunFrame(1.0 / 60);
    engine::FrameLoop::RunFrame(1.0 / 60);
    ASSERT_TRUE(GameEngineService::IsGameSetup());
  }
  void BuildWorld(const std::vector<FixtureCountry>& countries = EightCountries()) {
    std::vector<CountrySpecification> definitions;
    for (const auto& c : countries) definitions.push_back(SpecificationOf(c));
    BuildWorld(definitions, MapOf(countries));
  }

  // Hands a saved game to the core's records and the world, as the set-up does.
  void Resume(std::shared_ptr<GameState> state) {
    state_ = std::move(state);
    if (auto* engine = GameEngine::Instance()) engine->CurrentGameState = state_;
    PlayerService::GetPlayer()->ResumeWithState(*state_);
    engine::Scene::FindByName("HQ")->GetComponent<HQ>()->ResumeWithState(*state_);
    TimeService::GetWorldTimer()->ResumeWithState(*state_);
    auto task = WorldService::GetWorld()->ResumeWithState(*state_);
    ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task, 100));
    task.Result();
    engine::FrameLoop::RunFrame(1.0 / 60);  // the pieces' first frame
  }
  void NewGame(std::uint32_t seed) {
    engine::Random::InitState(seed);
    Resume(std::make_shared<GameState>());
  }

  // Plays the exit of every leaving piece to its end (on the pieces' own clocks, so the
  // calendar stands still), then ends the frame so the old pieces are gone.
  void FinishExits() {
    for (WorldLeader* leader : WorldLeaderService::GetAll())
      if (leader->data && !leader->data->alive)
        if (auto* animator = leader->GetModelAnimator()) animator->Step(2.0f);
    engine::FrameLoop::RunFrame(1.0 / 60);
  }

  static Country* C(const std::string& formatName) { return WorldService::GetCountry(formatName); }
  static WorldLeader* L(const std::string& formatName) { return C(formatName)->GetMyWorldLeader(); }
  static void SetHomeland(const std::string& formatName) {
    engine::Scene::FindByName("HQ")->GetComponent<HQ>()->data->homelandFormatName = formatName;
  }

  std::shared_ptr<GameState> state_;
  std::filesystem::path dir_;
  static inline int counter_ = 0;
};

}  // namespace graft::testing
