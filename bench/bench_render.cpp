// The renderer's figures through the real GL renderer on SDL's offscreen driver (on a
// machine without a GPU driver that is the software rasteriser): one frame of the world map
// with a new game started, at 1280x720, and the renderer's load scene. Frames per second,
// draw calls and triangles per frame are counters.
#include <benchmark/benchmark.h>

#include <string>

#include "app/DemoScenes.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Display.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"

namespace {
using engine::platform::Display;

void Frames(benchmark::State& state, graft::app::Demo demo) {
  engine::Log::SetStderrEnabled(false);
  engine::platform::DisplayOptions o;
  o.offscreen = true;
  o.audio = false;
  std::string error;
  if (!Display::Open(o, error)) return state.SkipWithError(("no offscreen display: " + error).c_str());
  engine::ResetStatics();
  graft::app::BuildDemoScene(demo);
  // The world build, the game's start and the first uploads.
  for (int i = 0; i < 60; ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  for (auto _ : state) {
    Display::PumpEvents();
    engine::FrameLoop::RunFrame(1.0 / 60);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = engine::Graphics::lastFrame.drawCalls;
  state.counters["triangles"] = double(engine::Graphics::lastFrame.triangles);
  engine::Scene::Clear();
  engine::ResetStatics();
  Display::Close();
}

void BM_WorldFrame(benchmark::State& state) { Frames(state, graft::app::Demo::World); }
void BM_BenchSceneFrame(benchmark::State& state) { Frames(state, graft::app::Demo::Bench); }
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_BenchSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
