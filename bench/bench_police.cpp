// World police figures, headless, on the built-in map with a new game from Cuba: one frame
// (a fixed step with its trigger contacts, the updates and the late updates) of 60 choppers in flight, 12 of them
// heading for the HQ with their warning arrows and 12 searching with their beams; the next
// target of a world savior over the whole map; and the free idle spot with every chopper out.
#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEngine.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "core/records/GameState.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/data/Files.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
#include "operations/AttentionArrow.h"
#include "operations/Police.h"
#include "operations/PoliceInvestigateService.h"
#include "operations/PoliceService.h"
#include "session/GameScene.h"
#include "world/Country.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace {
using namespace graft;

constexpr double kFrame = bench::kFrame;

class PoliceWorld {
 public:
  PoliceWorld() : game_("police") {
    bench::MakeCubaTheHomeland();
    GameEngine::Instance()->GameIsRunning = true;
    engine::Time::SetTimeScale(1);
  }

  // 60 choppers: 12 to the HQ, 12 searching, 36 flying to other leaders.
  void Dispatch() {
    if (!PoliceService::GetPolices().empty()) return;
    std::vector<Country*> countries = WorldService::GetCountries();
    std::vector<Country*> origins;
    for (Country* c : countries)
      if (c->data->formatName != "CUBA" && c->GetMyWorldLeader()) origins.push_back(c);
    for (int i = 0; i < 60; ++i) {
      Country* origin = origins[static_cast<std::size_t>(i) % origins.size()];
      Country* target = origins[static_cast<std::size_t>(i * 7 + 3) % origins.size()];
      const std::string to = i < 12 ? "CUBA" : target->data->formatName;
      auto task = PoliceService::CreateWorldPolice(origin->data->formatName, origin->data->militaryLevel, 1 + i % 3, 50,
                                                   i, to, PoliceBehaviours::WORLDSAVIOR);
      engine::TaskScheduler::RunUntilDone(task, 100);
    }
    engine::FrameLoop::RunFrame(kFrame);
    const auto polices = PoliceService::GetPolices();
    for (int i = 12; i < 24; ++i) PoliceInvestigateService::StartInvestigation(polices[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 5; ++i) engine::FrameLoop::RunFrame(kFrame);
    // Nearly still: every step flies, aims and measures, but nobody arrives during the run.
    engine::Time::SetTimeScale(0.0001f);
  }

 private:
  bench::BenchGame game_;
};

PoliceWorld& TheWorld() {
  static PoliceWorld world;
  return world;
}

void BM_SixtyChoppersOneFrame(benchmark::State& state) {
  TheWorld().Dispatch();
  for (auto _ : state) {
    engine::Scene::RunFixedUpdate();
    engine::Physics::StepTriggers();  // the guns' trigger spheres
    engine::Scene::RunUpdate();
    engine::Scene::RunLateUpdate();
  }
  state.counters["choppers"] = static_cast<double>(PoliceService::GetPolices().size());
  state.counters["arrows"] = static_cast<double>(AttentionArrowService::Count());
  state.counters["beams"] = static_cast<double>(PoliceInvestigateService::RunningCount());
}
BENCHMARK(BM_SixtyChoppersOneFrame)->Unit(benchmark::kMicrosecond);

void BM_FindNextTargetOfAWorldSavior(benchmark::State& state) {
  TheWorld().Dispatch();
  Police* police = PoliceService::GetPolices().back();
  police->data->type = PoliceBehaviours::WORLDSAVIOR;
  std::string target;
  for (auto _ : state) {
    bool idle = false;
    target = PoliceInvestigateService::FindNextTarget(police, idle);
    benchmark::DoNotOptimize(target);
  }
  state.counters["reach"] =
      static_cast<double>(PoliceInvestigateService::GetReachableCountriesForPoliceType(police).size());
}
BENCHMARK(BM_FindNextTargetOfAWorldSavior)->Unit(benchmark::kMicrosecond);

void BM_GetFreeSpot(benchmark::State& state) {
  TheWorld().Dispatch();
  for (auto _ : state) benchmark::DoNotOptimize(PoliceService::GetFreeSpot());
}
BENCHMARK(BM_GetFreeSpot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
