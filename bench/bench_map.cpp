// Map figures, headless. The start-up's two parts: reading assets/map/world.json, or its
// compact twin world.bin that the game prefers, into meshes (the worker's job in a windowed
// run) and the world build on the main thread from the read map (the game scene and the
// frames until the world is set up). Then, on the built-in map
// with a new game: the HQ search and every pipe
// refreshed, one country's border recolour with its neighbours', a frame of the map's own
// per-frame work (camera, controls, idle scheduler, ocean, clouds) with 90 leaders
// registered, and the update of four smoke rings.
#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameEngine.h"
#include "session/GameScene.h"
#include "session/MapScene.h"
#include "core/records/GameState.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/assets/Assets.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/data/Files.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderIdle.h"
#include "leaders/WorldLeaderIdleManager.h"
#include "presentation/CameraService.h"
#include "presentation/CameraModel.h"
#include "presentation/Controls.h"
#include "screens/GameGUI.h"
#include "world/Country.h"
#include "world/CorruptionSmokeService.h"
#include "world/CountryBorderService.h"
#include "world/CountryConnectionService.h"
#include "world/World.h"
#include "world/MapAsset.h"
#include "world/MapBinary.h"
#include "world/MapBuilder.h"
#include "world/WorldService.h"

namespace {
namespace fs = std::filesystem;
using namespace graft;

using bench::kFrame;

// The built-in world with a new game, every third country corrupted around a homeland.
class Map {
 public:
  Map() : game_("map") {
    HQ* hq = game_.hq;
    hq->data->homelandFormatName = "FRANCE";
    auto countries = WorldService::GetCountries();
    for (std::size_t i = 0; i < countries.size(); ++i)
      if (auto* leader = countries[i]->GetMyWorldLeader())
        if (i % 3 == 0 || countries[i]->data->formatName == "FRANCE")
          leader->ChangePoliticalState(PoliticalState::CORRUPTED);
    for (UpgradeNames u : {UpgradeNames::HQ_PIPES_MK1, UpgradeNames::HQ_PIPES_MK2, UpgradeNames::HQ_PIPES_MK3})
      hq->data->upgradesBought.push_back(u);
    GameEngineService::GetGameGUI()->ToggleGameMenu(false);
    GameEngine::Instance()->GameIsRunning = true;
    for (int i = 0; i < 120; ++i) engine::FrameLoop::RunFrame(kFrame);
  }

 private:
  bench::BenchGame game_;
};

Map& TheMap() {
  static Map map;
  return map;
}

void BM_ReadMapFile(benchmark::State& state) {
  const engine::AssetEntry* entry = engine::Assets::Find("map/world.json");
  if (!entry) return state.SkipWithError("no built-in map");
  const fs::path path = entry->path;
  for (auto _ : state) {
    std::string error;
    auto asset = LoadMapAsset(path, &error);
    if (!asset) return state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(asset->objects.data());
  }
}
BENCHMARK(BM_ReadMapFile)->Unit(benchmark::kMillisecond);

// The same map from its compact twin, world.bin, which the game reads when it is there.
void BM_ReadMapBinary(benchmark::State& state) {
  const engine::AssetEntry* entry = engine::Assets::Find("map/world.bin");
  if (!entry) return state.SkipWithError("no compact built-in map");
  const fs::path path = entry->path;
  for (auto _ : state) {
    std::string error;
    auto asset = LoadMapBinary(path, &error);
    if (!asset) return state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(asset->objects.data());
  }
}
BENCHMARK(BM_ReadMapBinary)->Unit(benchmark::kMillisecond);

// The map read once (the process keeps it), then per iteration the whole scene and its world.
void BM_WorldBuild(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  const fs::path dir = fs::temp_directory_path() / ("graft-bench-build-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::Files::SetDataDir(dir);
  for (auto _ : state) {
    state.PauseTiming();
    engine::ResetStatics();
    engine::Files::SetDataDir(dir);
    state.ResumeTiming();
    BuildGameScene();
    for (int i = 0; i < 10 && !GameEngineService::IsGameSetup(); ++i) engine::FrameLoop::RunFrame(kFrame);
    if (!GameEngineService::IsGameSetup()) return state.SkipWithError("the world was not built");
  }
  engine::ResetStatics();
  engine::Files::SetDataDir({});
  fs::remove_all(dir);
}
BENCHMARK(BM_WorldBuild)->Unit(benchmark::kMillisecond);

// A frame of the map's own per-frame work alone: the camera model, the controls, the idle
// scheduler over 90 registered leaders, the ocean and the two cloud panners, in a scene of
// just those (the engine's frame around them included). Runs first: it builds and clears
// its own scene.
void BM_MapFrame(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  engine::ResetStatics();
  engine::GameObject::Create("EventSystem")->AddComponent<EventManager>();
  engine::GameObject::Create("Countries", engine::GameObject::Create("World"));
  engine::GameObject::Create("Main Camera");
  engine::GameObject::Create("OceanBackground",
                             engine::GameObject::Create("World", engine::GameObject::Create("WorldHolder")));
  BuildMapScene();
  auto* leaders = engine::GameObject::Create("Leaders");
  for (int i = 0; i < 90; ++i) engine::GameObject::Create("Leader", leaders)->AddComponent<WorldLeaderIdle>();
  for (int i = 0; i < 10; ++i) engine::FrameLoop::RunFrame(kFrame);
  state.counters["leaders"] = static_cast<double>(WorldLeaderIdleManager::Leaders().size());
  for (auto _ : state) engine::FrameLoop::RunFrame(kFrame);
  engine::ResetStatics();
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond);

void BM_RefreshAllConnections(benchmark::State& state) {
  TheMap();
  for (auto _ : state) CountryConnectionService::RefreshAllConnections(true);
}
BENCHMARK(BM_RefreshAllConnections)->Unit(benchmark::kMicrosecond);

void BM_BorderRecolourWithNeighbours(benchmark::State& state) {
  TheMap();
  Country* country = WorldService::GetCountry("GERMANY");
  for (auto _ : state) CountryBorderService::ColorBordersWithNeighbours(country);
}
BENCHMARK(BM_BorderRecolourWithNeighbours)->Unit(benchmark::kMicrosecond);



void BM_FourSmokeRings(benchmark::State& state) {
  TheMap();
  std::vector<engine::ParticleSystem*> systems;
  int made = 0;
  for (Country* country : WorldService::GetCountries()) {
    if (made == 4) break;
    auto* leader = country->GetMyWorldLeader();
    if (!leader) continue;
    auto* root = CorruptionSmokeService::Play(country, leader);
    for (auto* ps : root->GetComponentsInChildren<engine::ParticleSystem>()) systems.push_back(ps);
    ++made;
  }
  for (auto* ps : systems) ps->Simulate(0.6f);  // emitting, in the middle of their life
  // Thirty frames from there (0.6 to 1.1 s of the rings' 3.5): every one with living smoke.
  for (auto _ : state) {
    for (auto* ps : systems) ps->Simulate(static_cast<float>(kFrame));
  }
  int living = 0;
  for (auto* ps : systems) living += ps->particleCount();
  state.counters["pillars"] = static_cast<double>(systems.size());
  state.counters["particles_at_end"] = living;
}
BENCHMARK(BM_FourSmokeRings)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
