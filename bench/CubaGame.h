/*
 * Takes the process from reset statics to a game ready to measure, all inside the constructor. A
 * new GameState is first resumed by the player, HQ, timer and world; only then are Cuba's leader
 * corrupted and the HQ moved, as both act on the resumed world. The destructor resets the same
 * global state and deletes the folder, so games must follow one another and not overlap.
 */
#pragma once
// A headless game for the benchmarks on the built-in map: a new game from Cuba, Cuba
// corrupted and the HQ standing in it, money in hand, on a data folder of its own.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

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
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
#include "session/GameScene.h"
#include "world/Country.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace graft::bench {

class CubaGame {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit CubaGame(const std::string& name) {
    engine::Log::SetStderrEnabled(false);
    engine::ResetStatics();
    dir_ = std::filesystem::temp_directory_path() / ("graft-bench-" + name + "-" + std::to_string(::getpid()));
    // The process id keeps programs running side by side apart; this clears what an earlier run
    // with the same id may have left.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Files::SetDataDir(dir_);
    BuildGameScene();
    engine::FrameLoop::RunFrame(kFrame);
    engine::FrameLoop::RunFrame(kFrame);
    engine::Random::InitState(5);
    state_ = std::make_shared<GameState>();
    GameEngine::Instance()->CurrentGameState = state_;
    PlayerService::GetPlayer()->ResumeWithState(*state_);
    engine::Scene::FindByName("HQ")->GetComponent<HQ>()->ResumeWithState(*state_);
    TimeService::GetWorldTimer()->ResumeWithState(*state_);
    auto task = WorldService::GetWorld()->ResumeWithState(*state_);
    engine::TaskScheduler::RunUntilDone(task, 100);
    engine::FrameLoop::RunFrame(kFrame);
    WorldService::GetCountry("CUBA")->GetMyWorldLeader()->ChangePoliticalState(PoliticalState::CORRUPTED);
    auto move = HQService::MoveHQToNewCountry("CUBA");
    engine::TaskScheduler::RunUntilDone(move, 100);
    // Set after the move has finished, so nothing the move does to the money can alter this sum.
    PlayerService::GetPlayerData()->money = 1'000'000'000;
    for (int i = 0; i < 30; ++i) engine::FrameLoop::RunFrame(kFrame);
  }
  ~CubaGame() {
    engine::ResetStatics();
    engine::Files::SetDataDir({});
    std::filesystem::remove_all(dir_);
  }
  // A copy would run the destructor twice, resetting the game and deleting the folder under the
  // other object.
  CubaGame(const CubaGame&) = delete;
  CubaGame& operator=(const CubaGame&) = delete;

 private:
  std::filesystem::path dir_;
  std::shared_ptr<GameState> state_;
};

}  // namespace graft::bench
