// Building and HQ overview figures, headless, on the built-in map with a new game: the
// placement search of a tower where a blocker over the whole country fails all 80 rays,
// and the Countries tab's set-up with every country on its cards (layout included).
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "headquarters/BuildingService.h"
#include "screens/HQCountriesDialog.h"
#include "screens/HQModal.h"

namespace {
using namespace graft;

bench::BenchGame& Game() {
  static bench::BenchGame game("buildings");
  return game;
}

void BM_PlacementMissingAllRays(benchmark::State& state) {
  Game();
  Country* country = WorldService::GetBiggestCountry();
  auto* tower = engine::Scene::Instantiate(BuildingService::GetAssetKey(BuildingNames::PROPAGANDA_TOWER));
  tower->transform().SetPosition({0, -500, 0});
  auto* blocker = engine::GameObject::Create("Blocker");
  blocker->SetLayer(engine::Layers::NameToLayer("Building"));
  blocker->transform().SetPosition(country->transform().position());
  blocker->AddComponent<engine::BoxCollider>()->size = {400, 400, 400};
  engine::FrameLoop::RunFrame(bench::kFrame);
  auto* collider = tower->GetComponent<engine::Collider>();
  engine::Log::SetStderrEnabled(false);
  for (auto _ : state) benchmark::DoNotOptimize(BuildingService::TryCalculateBuildingPosition(country, collider));
  engine::Scene::DestroyImmediate(blocker);
  engine::Scene::DestroyImmediate(tower);
}
BENCHMARK(BM_PlacementMissingAllRays)->Unit(benchmark::kMicrosecond);

void BM_CountriesTabSetupAllCountries(benchmark::State& state) {
  Game();
  auto* modal = engine::Scene::Find("GameGUI/GameModals/HQModal")->GetComponent<HQModal>();
  modal->ShowCountriesDialog();
  auto* tab = modal->countriesDialogScript.get();
  if (tab->Setup() < 2) tab->ToggleCorruptedFilter();  // every country but the homeland
  int cards = 0;
  for (auto _ : state) {
    cards = tab->Setup();
    state.PauseTiming();
    engine::FrameLoop::RunFrame(bench::kFrame);  // the replaced cards go at the frame's end
    state.ResumeTiming();
  }
  state.counters["cards"] = cards;
  modal->Close();
}
BENCHMARK(BM_CountriesTabSetupAllCountries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
