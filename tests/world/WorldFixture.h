#pragma once
// A headless game scene over a small fixture world, built with the same map builder as the
// built-in map: eight countries on two continents, each a flat slab (some with islands),
// with border strips and pipes between neighbours. The world is built as at start-up;
// NewGame and Resume hand it a saved game as the set-up does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// One country of a fixture: a slab of `size` at `at` (x, z), optional islands beside it.
struct FixtureCountry {
  std::string formatName;
  std::string name;
  ContinentNames continent;
  glm::vec2 at;
  glm::vec2 size;
  int development = 5, economy = 5, military = 5;
  std::vector<std::string> neighbours;
  int islands = 0;
};

inline std::vector<FixtureCountry> EightCountries() {
  using C = ContinentNames;
  return {
      {"ALPHA", "Alpha", C::EUROPE, {-12, 6}, {6, 4}, 8, 6, 5, {"BRAVO", "ECHO"}},
      {"BRAVO", "Bravo", C::EUROPE, {-4, 6}, {4, 3}, 6, 5, 4, {"ALPHA", "CHARLIE"}},
      {"CHARLIE", "Charlie", C::EUROPE, {2, 6}, {3, 3}, 4, 4, 6, {"BRAVO", "DELTA"}},
      {"DELTA", "Delta", C::EUROPE, {8, 6}, {2, 2}, 2, 3, 3, {"CHARLIE"}, 1},
      {"ECHO", "Echo", C::AFRICA, {-12, -6}, {5, 5}, 9, 9, 7, {"ALPHA", "FOXTROT"}},
      {"FOXTROT", "Foxtrot", C::AFRICA, {-4, -6}, {3, 2}, 3, 2, 2, {"ECHO", "GOLF"}},
      {"GOLF", "Golf", C::AFRICA, {2, -6}, {2, 2}, 1, 1, 1, {"FOXTROT", "HOTEL"}},
      {"HOTEL", "Hotel", C::AFRICA, {8, -6}, {1, 1}, 5, 5, 5, {"GOLF"}, 2},
  };
}

inline CountrySpecification SpecificationOf(const FixtureCountry& c) {
  CountrySpecification spec;
  spec.name = c.name;
  spec.description = c.name + " is a fixture.";
  spec.formatName = c.formatName;
  spec.developmentLevel = c.development;
  spec.economyLevel = c.economy;
  spec.militaryLevel = c.military;
  spec.continent = c.continent;
  spec.neighbours = c.neighbours;
  spec.firstnameMale = {c.name + "o", "Marco"};
  spec.firstnameFemale = {c.name + "a", "Maria"};
  spec.firstnameMaleEvil = {"Vlad"};
  spec.firstnameFemaleEvil = {"Morga"};
  spec.lastname = {"Smith", "Jones"};
  spec.lastnameEvil = {"Grimm"};
  return spec;
}

// The map objects of the countries: "F", "F-1".., "F-BORDER", "F-BORDER-G" once per pair
// (under the first of the pair), "F-CONNECTION-G" likewise.
inline MapDescription MapOf(const std::vector<FixtureCountry>& countries) {
  using K = MapObjectDescription::Kind;
  MapDescription map;
  for (const auto& c : countries) {
    const glm::vec3 at(c.at.x, 0, c.at.y);
    map.objects.push_back({c.formatName, K::Piece, at, {1, 0, 0, 0}, {1, 1, 1}, MapBuilder::Slab(c.size)});
    for (int i = 1; i <= c.islands; ++i)
      map.objects.push_back({c.formatName + "-" + std::to_string(i), K::Piece,
                             at + glm::vec3(c.size.x * 0.5f + 0.8f * static_cast<float>(i), 0, 0),
                             {1, 0, 0, 0}, {1, 1, 1}, MapBuilder::Slab({0.5f, 0.5f})});
    const auto strip = MapBuilder::Slab({0.1f, 0.1f}, 0.01f);
    map.objects.push_back({c.formatName + "-BORDER", K::Border, at, {1, 0, 0, 0}, {1, 1, 1}, strip});
    for (const auto& g : c.neighbours) {
      if (g < c.formatName) continue;  // once per pair, under the first by name
      map.objects.push_back({c.formatName + "-BORDER-" + g, K::Border, at, {1, 0, 0, 0}, {1, 1, 1}, strip});
      map.objects.push_back({c.formatName + "-CONNECTION-" + g, K::Connection, at, {1, 0, 0, 0}, {2, 0.2f, 0.2f},
                             strip});
    }
  }
  return map;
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
    CountryDefinitions::Use(definitions);
    BuildGameScene();
    MapBuilder::Build(map, engine::Scene::Find("World/Countries"));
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
