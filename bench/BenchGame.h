#pragma once
// The benchmarks' world: a new game on the built-in map, headless, seeded, with a data
// folder of its own that goes when the game does. Built once per program, by the first
// benchmark that asks.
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
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
#include "session/GameScene.h"
#include "world/Country.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace graft::bench {

inline constexpr double kFrame = 1.0 / 60.0;

class BenchGame {
 public:
  explicit BenchGame(const std::string& name) {
    namespace fs = std::filesystem;
    engine::Log::SetStderrEnabled(false);
    engine::ResetStatics();
    dir_ = fs::temp_directory_path() / ("graft-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::Files::SetDataDir(dir_);
    BuildGameScene();
    engine::FrameLoop::RunFrame(kFrame);
    engine::FrameLoop::RunFrame(kFrame);
    engine::Random::InitState(5);
    state = std::make_shared<GameState>();
    GameEngine::Instance()->CurrentGameState = state;
    PlayerService::GetPlayer()->ResumeWithState(*state);
    hq = engine::Scene::FindByName("HQ")->GetComponent<HQ>();
    hq->ResumeWithState(*state);
    TimeService::GetWorldTimer()->ResumeWithState(*state);
    auto task = WorldService::GetWorld()->ResumeWithState(*state);
    engine::TaskScheduler::RunUntilDone(task, 100);
    engine::FrameLoop::RunFrame(kFrame);
  }
  ~BenchGame() {
    engine::ResetStatics();
    engine::Files::SetDataDir({});
    std::filesystem::remove_all(dir_);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  std::shared_ptr<GameState> state;
  HQ* hq = nullptr;

 private:
  std::filesystem::path dir_;
};

// Cuba corrupted with the HQ standing in it and money in hand, settled for half a second.
inline void MakeCubaTheHomeland() {
  WorldService::GetCountry("CUBA")->GetMyWorldLeader()->ChangePoliticalState(PoliticalState::CORRUPTED);
  auto move = HQService::MoveHQToNewCountry("CUBA");
  engine::TaskScheduler::RunUntilDone(move, 100);
  PlayerService::GetPlayerData()->money = 1'000'000'000;
  for (int i = 0; i < 30; ++i) engine::FrameLoop::RunFrame(kFrame);
}

}  // namespace graft::bench
