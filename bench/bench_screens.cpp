// Screen figures on the game scene, headless, over the built-in world with a new game from
// Cuba: an unchanged interface frame with both toolbars and the country modal open, one step
// of the cash line, opening the country modal, and the main menu's state update. Where the
// display backend is built, the same interface drawn through it offscreen, the world's
// cameras off, so that the frame is the interface alone.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "core/GUIService.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "screens/CountryModal.h"
#include "screens/GameGUI.h"
#include "screens/MainMenu.h"
#include "screens/ScreenPaths.h"
#include "screens/Widgets.h"

#if GRAFT_HAS_PLATFORM
#include "engine/platform/Display.h"
#include "engine/ui/Integration.h"
#endif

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

#if GRAFT_HAS_PLATFORM
// Both toolbars and the country modal over a black screen, 1280x720, on SDL's offscreen
// driver (the software rasteriser where there is no GPU driver): the interface's share of a
// frame. The game is paused under the modal, so the interface does not change.
void BM_GameInterfaceDrawn(benchmark::State& state) {
  TheWorld();
  engine::platform::DisplayOptions o;
  o.offscreen = true;
  o.audio = false;
  std::string error;
  if (!engine::platform::Display::Open(o, error)) return state.SkipWithError(("no offscreen display: " + error).c_str());
  engine::ui::InstallIntegration();
  OpenOnMexico();
  std::vector<engine::Camera*> off;
  for (engine::Camera* c : engine::RenderRegistry::Get().cameras)
    if (c->enabled()) off.push_back(c);
  for (engine::Camera* c : off) c->SetEnabled(false);
  for (int i = 0; i < 10; ++i) Frame();  // the uploads
  for (auto _ : state) {
    engine::platform::Display::PumpEvents();
    Frame();
  }
  state.counters["drawCalls"] = engine::Graphics::lastFrame.drawCalls;
  state.counters["quads"] = engine::Graphics::lastFrame.overlayQuads;
  for (engine::Camera* c : off) c->SetEnabled(true);
  Modal()->Close();
  engine::platform::Display::Close();
}
BENCHMARK(BM_GameInterfaceDrawn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
#endif

}  // namespace

BENCHMARK_MAIN();
