/*
 * Drives the game's process-wide state from a clean reset to a running new game, and back again
 * when the object goes. The constructor builds the scene over a fresh temporary folder, then
 * resumes the player, HQ, timer and world in turn from one GameState that the engine and this
 * object both hold. What it sets up is global, so one instance should live at a time; Frame() then
 * advances that shared game by one step.
 */
#pragma once
// The built-in world with a new game, headless, in a data folder of its own: what the
// benchmarks that need the whole game scene start from. A homeland may be given; its
// leader is corrupted and the HQ moved there.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/GameEngine.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "core/records/GameState.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/data/Files.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
#include "session/GameScene.h"
#include "world/Country.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace graft::bench {

class BenchWorld {
 public:
  explicit BenchWorld(const std::string& name, const std::string& homeland = "") {
    namespace fs = std::filesystem;
    engine::Log::SetStderrEnabled(false);
    engine::ResetStatics();
    dir_ = fs::temp_directory_path() / ("graft-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::Files::SetDataDir(dir_);
    BuildGameScene();
    Frame();
    Frame();
    // Seeded only after the scene build and its two frames, so however many numbers those draw,
    // the new game starts at the same point of the sequence.
    engine::Random::InitState(5);
    state_ = std::make_shared<GameState>();
    GameEngine::Instance()->CurrentGameState = state_;
    PlayerService::GetPlayer()->ResumeWithState(*state_);
    engine::Scene::FindByName("HQ")->GetComponent<HQ>()->ResumeWithState(*state_);
    TimeService::GetWorldTimer()->ResumeWithState(*state_);
    auto task = WorldService::GetWorld()->ResumeWithState(*state_);
    engine::TaskScheduler::RunUntilDone(task, 100);
    Frame();
    if (!homeland.empty()) {
      WorldService::GetCountry(homeland)->GetMyWorldLeader()->ChangePoliticalState(PoliticalState::CORRUPTED);
      auto move = HQService::MoveHQToNewCountry(homeland);
      engine::TaskScheduler::RunUntilDone(move, 100);
    }
    for (int i = 0; i < 30; ++i) Frame();
  }
  ~BenchWorld() {
    engine::ResetStatics();
    engine::Files::SetDataDir({});
    // The error_code overload reports a failed delete instead of throwing, since an exception
    // leaving a destructor ends the program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  static void Frame() { engine::FrameLoop::RunFrame(1.0 / 60.0); }

 private:
  std::filesystem::path dir_;
  std::shared_ptr<GameState> state_;
};

}  // namespace graft::bench
