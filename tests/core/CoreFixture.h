#pragma once
// A headless game scene with a temporary data folder, rebuilt for every test.
#include <gtest/gtest.h>

#include <filesystem>

#include "session/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/data/Files.h"
#include "engine/loop/FrameLoop.h"

namespace graft::testing {

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetStatics();
    dir_ = std::filesystem::temp_directory_path() /
           ("graft-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(dir_);
    engine::Files::SetDataDir(dir_);
    BuildGameScene();
    engine::FrameLoop::RunFrame(1.0 / 60);  // first frames: player, clock, engine start
  }
  void TearDown() override {
    engine::ResetStatics();
    engine::Files::SetDataDir({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
  static inline int counter_ = 0;
};

}  // namespace graft::testing
