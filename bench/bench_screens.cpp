// Screen figures on the game scene, headless, over the built-in world with a new game from
// Cuba: an unchanged interface frame with both toolbars and the country modal open, one step
// of the cash line, opening the country modal, and the main menu's state update.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "core/GUIService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "screens/CountryModal.h"
#include "screens/GameGUI.h"
#include "screens/MainMenu.h"
#include "screens/ScreenPaths.h"
#include "screens/Widgets.h"

namespace {
using namespace graft;

struct ScreensWorld {
  ScreensWorld() : game("screens") { bench::MakeCubaTheHomeland(); }
  bench::BenchGame game;
};

ScreensWorld& TheWorld() {
  static ScreensWorld world;
  return world;
}

void Frame() { engine::FrameLoop::RunFrame(bench::kFrame); }

CountryModal* Modal() {
  return engine::Scene::Find(paths::CountryModal)->GetComponent<CountryModal>();
}

void OpenOnMexico() {
  if (auto* gui = GameEngineService::GetGameGUI()) {
    gui->ToggleGameMenu(false);
    gui->ShowTopToolbar();
    gui->ShowBottomToolbar();
  }
  Modal()->Show(WorldService::GetCountry("MEXICO"));
  for (int i = 0; i < 5; ++i) Frame();
}

void BM_ToolbarsAndOpenModalUnchangedFrame(benchmark::State& state) {
  TheWorld();
  OpenOnMexico();
  for (auto _ : state) benchmark::DoNotOptimize(engine::ui::Canvas::FrameDrawList().vertices.data());
  state.counters["vertices"] = static_cast<double>(engine::ui::Canvas::FrameDrawList().vertices.size());
  Modal()->Close();
}
BENCHMARK(BM_ToolbarsAndOpenModalUnchangedFrame)->Unit(benchmark::kMicrosecond);

// One step of the counting cash line: a new text and the interface rebuilt for it.
void BM_CashStep(benchmark::State& state) {
  TheWorld();
  OpenOnMexico();
  auto* cash = engine::Scene::Find(paths::Cash)->GetComponent<engine::ui::Text>();
  long long shown = 5000;
  for (auto _ : state) {
    shown = Economy::Step(shown, shown % 2 ? 5000 : 37);
    cash->SetText("$ " + std::to_string(shown));
    benchmark::DoNotOptimize(engine::ui::Canvas::FrameDrawList().vertices.data());
  }
  Modal()->Close();
}
BENCHMARK(BM_CashStep)->Unit(benchmark::kMicrosecond);

// Show on a country and the interface frame that draws it; closed again outside the timing,
// with a frame after it, as in play: the rows and portrait the last opening replaced go at a
// frame's end, and without frames they would pile up under the modal.
void BM_OpenCountryModal(benchmark::State& state) {
  TheWorld();
  Country* mexico = WorldService::GetCountry("MEXICO");
  for (auto _ : state) {
    Modal()->Show(mexico);
    benchmark::DoNotOptimize(engine::ui::Canvas::FrameDrawList().vertices.data());
    state.PauseTiming();
    Modal()->Close();
    Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenCountryModal)->Unit(benchmark::kMicrosecond);

void BM_UpdateMenuStates(benchmark::State& state) {
  TheWorld();
  auto* menu = engine::Scene::Find(paths::MainMenu)->GetComponent<MainMenu>();
  for (auto _ : state) menu->UpdateMenuStates();
}
BENCHMARK(BM_UpdateMenuStates)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
