// The world events' monthly tick, headless, on the built-in map with a new game from Cuba:
// the day-18 walk over the 54 built-in definitions on a date before every one of them
// opens, so each definition's rules are tried and none holds (the month's whole cost when
// nothing happens).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/DataManagerService.h"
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
#include "narration/WorldEventService.h"
#include "session/GameScene.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace {
namespace fs = std::filesystem;
using namespace graft;

constexpr double kFrame = 1.0 / 60.0;

class EventWorld {
 public:
  EventWorld() {
    engine::Log::SetStderrEnabled(false);
    engine::ResetStatics();
    dir_ = fs::temp_directory_path() / ("graft-bench-events-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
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
    auto defs = DataManagerService::LoadGameInitDataAsync();
    engine::TaskScheduler::RunUntilDone(defs, 100);
    auto init = WorldEventService::EnsureInitializedAsync();
    engine::TaskScheduler::RunUntilDone(init, 100);
    // Before the first definition opens: every walk tries all of them and runs none.
    TimeService::GetWorldTimer()->year = 1950;
    TimeService::GetWorldTimer()->day = 18;
  }
  ~EventWorld() {
    engine::ResetStatics();
    engine::Files::SetDataDir({});
    fs::remove_all(dir_);
  }

 private:
  fs::path dir_;
  std::shared_ptr<GameState> state_;
};

void BM_Day18TickNoneMatching(benchmark::State& state) {
  static EventWorld world;
  const std::size_t before = WorldEventService::GetRemainingEvents().size();
  for (auto _ : state) {
    auto tick = WorldEventService::ProcessAllEventsAsync();
    benchmark::DoNotOptimize(tick.IsDone());
  }
  const std::size_t after = WorldEventService::GetRemainingEvents().size();
  if (before != after || WorldEventService::HasPendingEvent()) state.SkipWithError("a definition matched");
  state.counters["definitions"] = static_cast<double>(after);
}
BENCHMARK(BM_Day18TickNoneMatching)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
