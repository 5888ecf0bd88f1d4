#pragma once
// A headless game scene with a temporary data folder, rebuilt for every test. The scene is
// built over the small fixture world unless the test asks for the built-in one (a save of the
// real countries, a homeland of the built-in map): reading the built-in map is most of the
// time such a test takes.
#include <gtest/gtest.h>

#include <filesystem>

#include "../world/FixtureWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/data/Files.h"
#include "engine/loop/FrameLoop.h"
#include "session/GameScene.h"

namespace graft::testing {

class CoreFixture : public ::testing::Test {
 protected:
  enum class World { Fixture, BuiltIn };
  explicit CoreFixture(World world = World::Fixture) : world_(world) {}

  void SetUp() override {
    engine::ResetStatics();
    dir_ = std::filesystem::temp_directory_path() /
           ("graft-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(dir_);
    engine::Files::SetDataDir(dir_);
    BuildScene();
    engine::FrameLoop::RunFrame(1.0 / 60);  // first frames: player, clock, engine start
  }
  void TearDown() override {
    engine::ResetStatics();
    engine::Files::SetDataDir({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The game scene over this fixture's world, as a new process would build it.
  void BuildScene() const {
    if (world_ == World::BuiltIn) BuildGameScene();
    else BuildGameSceneOver();
  }

  bool OnBuiltInWorld() const { return world_ == World::BuiltIn; }

  std::filesystem::path dir_;
  static inline int counter_ = 0;

 private:
  World world_;
};

}  // namespace graft::testing
