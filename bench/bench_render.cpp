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
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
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
// The vertex stage of merged meshes alone: 400 static spheres of their own colours (77k
// triangles, four merged meshes) into a window too small for the rasterising to count. The
// CPU column is the main thread's: the driver shading vertices and setting up triangles.
void BM_StaticBatchVertexStage(benchmark::State& state) {
  using namespace engine;
  Log::SetStderrEnabled(false);
  platform::DisplayOptions o;
  o.offscreen = true;
  o.audio = false;
  o.width = 64;
  o.height = 36;
  std::string error;
  if (!platform::Display::Open(o, error)) return state.SkipWithError(("no offscreen display: " + error).c_str());
  ResetStatics();
  Graphics::bloomIntensity = 0;
  GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({60, 30, 0});
  auto* eye = GameObject::Create("Camera");
  eye->transform().SetPosition({10, 30, 10});
  eye->transform().SetEulerAngles({90, 0, 0});
  eye->AddComponent<Camera>()->fieldOfView = 60;
  auto material = std::make_shared<Material>(Shader::Find("Lit"), "Bench/Land");
  auto sphere = Mesh::Sphere(0.5f, 12, 8);
  for (int i = 0; i < 400; ++i) {
    auto* go = GameObject::Create("Sphere");
    go->transform().SetPosition({float(i % 20), 0, float(i / 20)});
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = sphere;
    r->isStatic = true;
    r->SetSharedMaterial(material);
    PropertyBlock block;
    block.SetColor("_BaseColor", Color(0.2f + float(i % 7) * 0.1f, 0.5f, 0.3f));
    r->SetPropertyBlock(block);
  }
  for (int i = 0; i < 10; ++i) FrameLoop::RunFrame(1.0 / 60);
  for (auto _ : state) FrameLoop::RunFrame(1.0 / 60);
  state.counters["triangles"] = double(Graphics::lastFrame.triangles);
  Scene::Clear();
  ResetStatics();
  platform::Display::Close();
}
BENCHMARK(BM_StaticBatchVertexStage)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_BenchSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
