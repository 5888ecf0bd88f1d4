// Covert figures, headless, on the built-in map with a new game from Cuba: the navigation
// grid with its sea links built, one path from Cuba to a leader on another continent, one
// fixed step of ten walking assassins (their own step and their agents' walk), and the
// monthly suspicion check over every leader with a full suspicion history.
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
#include "engine/data/Files.h"
#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "operations/Assassin.h"
#include "operations/AssassinService.h"
#include "operations/SuspectService.h"
#include "session/GameScene.h"
#include "world/Continent.h"
#include "world/Country.h"
#include "world/NeighbourService.h"
#include "world/World.h"
#include "world/WorldNavigation.h"
#include "world/WorldService.h"

namespace {
namespace fs = std::filesystem;
using namespace graft;

using bench::kFrame;

// The protected per-step callbacks, called one by one so nothing else of the frame counts.
struct AssassinStep : Assassin {
  using Assassin::FixedUpdate;
};
struct AgentStep : engine::NavMeshAgent {
  using engine::NavMeshAgent::Update;
};

class CovertWorld {
 public:
  CovertWorld() : game_("covert") { bench::MakeCubaTheHomeland(); }

 private:
  bench::BenchGame game_;
};

CovertWorld& TheWorld() {
  static CovertWorld world;
  return world;
}

// The farthest leader from Cuba, by ground distance, on another continent that a path reaches.
WorldLeader* FarLeader(WorldLeader* cuba) {
  WorldLeader* best = nullptr;
  float bestDistance = -1;
  const Continent* home = cuba->GetMyCountry()->GetMyContinent();
  for (WorldLeader* l : WorldLeaderService::GetAll()) {
    if (!l->GetMyCountry() || l->GetMyCountry()->GetMyContinent() == home) continue;
    const glm::vec3 d = l->transform().position() - cuba->transform().position();
    const float distance = glm::length(glm::vec2(d.x, d.z));
    if (distance > bestDistance &&
        !engine::NavMesh::CalculatePath(cuba->transform().position(), l->transform().position()).empty()) {
      best = l;
      bestDistance = distance;
    }
  }
  return best;
}

void BM_BuildGridWithSeaLinks(benchmark::State& state) {
  TheWorld();
  for (auto _ : state) WorldNavigation::Build();
  state.counters["links"] = static_cast<double>(WorldNavigation::SeaLinks().size());
}
BENCHMARK(BM_BuildGridWithSeaLinks)->Unit(benchmark::kMillisecond);

void PathFromCuba(benchmark::State& state, WorldLeader* to) {
  WorldLeader* cuba = WorldService::GetCountry("CUBA")->GetMyWorldLeader();
  if (!to) {
    state.SkipWithError("no leader on another continent is reachable from Cuba");
    return;
  }
  std::size_t corners = 0;
  for (auto _ : state) {
    auto path = engine::NavMesh::CalculatePath(cuba->transform().position(), to->transform().position());
    corners = path.size();
    benchmark::DoNotOptimize(path);
  }
  state.SetLabel("to " + to->GetMyCountry()->data->formatName);
  state.counters["corners"] = static_cast<double>(corners);
  if (auto cells = engine::NavMesh::GridPathLength(cuba->transform().position(), to->transform().position()))
    state.counters["cells"] = *cells;
}

// Across the Atlantic to Europe, and the worst case: the farthest leader a path reaches.
void BM_PathFromCubaToEurope(benchmark::State& state) {
  TheWorld();
  PathFromCuba(state, WorldService::GetCountry("FRANCE")->GetMyWorldLeader());
}
BENCHMARK(BM_PathFromCubaToEurope)->Unit(benchmark::kMicrosecond);

void BM_PathFromCubaToTheFarthestLeader(benchmark::State& state) {
  TheWorld();
  PathFromCuba(state, FarLeader(WorldService::GetCountry("CUBA")->GetMyWorldLeader()));
}
BENCHMARK(BM_PathFromCubaToTheFarthestLeader)->Unit(benchmark::kMicrosecond);

// The first path after the grid is built, which also lays out the search's landmark bounds.
void BM_FirstPathAfterBuild(benchmark::State& state) {
  TheWorld();
  WorldLeader* cuba = WorldService::GetCountry("CUBA")->GetMyWorldLeader();
  WorldLeader* france = WorldService::GetCountry("FRANCE")->GetMyWorldLeader();
  for (auto _ : state) {
    state.PauseTiming();
    WorldNavigation::Build();
    state.ResumeTiming();
    benchmark::DoNotOptimize(
        engine::NavMesh::CalculatePath(cuba->transform().position(), france->transform().position()));
  }
}
BENCHMARK(BM_FirstPathAfterBuild)->Unit(benchmark::kMillisecond);

// Ten assassins on their way to ten different democracies, their paths planned: one fixed
// step of each, then one walk of each agent over that step.
void BM_TenWalkingAssassinsFixedStep(benchmark::State& state) {
  TheWorld();
  std::vector<engine::Handle<Assassin>> assassins;
  for (Country* c : WorldService::GetCountries()) {
    if (assassins.size() == 10) break;
    if (!c->IsDemocratic() || AssassinService::IsAssassinTarget(c->data->formatName)) continue;
    auto hire = AssassinService::HireAssassin(1, 0, c->data->formatName);
    engine::TaskScheduler::RunUntilDone(hire, 100);
    if (engine::GameObject* o = hire.Result()) {
      auto* a = o->GetComponent<Assassin>();
      a->baseSpeed = 0.05f;  // keeps walking for every iteration instead of arriving
      assassins.emplace_back(a);
    }
  }
  engine::FrameLoop::RunFrame(kFrame);  // first frames and first paths
  const auto step = static_cast<void (Assassin::*)()>(&AssassinStep::FixedUpdate);
  const auto walk = static_cast<void (engine::NavMeshAgent::*)()>(&AgentStep::Update);
  for (auto _ : state) {
    for (auto& h : assassins)
      if (Assassin* a = h.get()) {
        (a->*step)();
        if (auto* agent = a->agent.get()) (agent->*walk)();
      }
  }
  int walking = 0;
  for (auto& h : assassins) walking += h && h->state() == AssassinData::State::Moving;
  state.counters["walking"] = walking;
  AssassinService::ResetAssassins();
  engine::FrameLoop::RunFrame(kFrame);
}
BENCHMARK(BM_TenWalkingAssassinsFixedStep)->Unit(benchmark::kMicrosecond);

// Every leader's history full (20 entries naming the homeland and another country), at an
// aggression no raid rolls against, so the check walks everyone and sends no one.
void BM_ProcessWorldSuspicionFullHistories(benchmark::State& state) {
  TheWorld();
  for (WorldLeader* l : WorldLeaderService::GetAll()) {
    if (!l->data) continue;
    l->data->suspectedCountriesHistory.clear();
    for (int i = 0; i < 20; ++i) l->data->suspectedCountriesHistory.push_back(i % 2 ? "CUBA" : "FRANCE");
  }
  for (Country* c : WorldService::GetCountries()) c->data->aggression = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SuspectService::ProcessWorldSuspicion());
  state.counters["leaders"] = static_cast<double>(WorldLeaderService::GetAll().size());
}
BENCHMARK(BM_ProcessWorldSuspicionFullHistories)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
