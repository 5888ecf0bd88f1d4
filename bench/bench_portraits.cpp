// Portrait costs over the committed part images: preloading the textures of 90 leaders
// from a cold cache (the world build's share), the first draw's share of one portrait (its
// layers' pixels made from their files), generating one leader's portrait with every
// texture cached, one candidate list, and the processor flattening of ten 256 x 320 layers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/assets/Assets.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "leaders/Portrait.h"
#include "leaders/PortraitPartService.h"
#include "leaders/PortraitRenderService.h"
#include "leaders/PortraitService.h"
#include "leaders/WorldLeader.h"

using namespace graft;

namespace {

// Times the stages a portrait goes through: preloading textures, making pixels, generating,
// listing parts and flattening. The benchmarks call Fresh for reset statics and a fixed random
// seed, build leaders with MakeLeader and drive asynchronous work to its end with Finish.
// Preparation sits before the loop or under PauseTiming, so that a later stage does not also pay
// for an earlier one.
WorldLeader* MakeLeader(int i) {
  auto* leader = engine::GameObject::Create("Leader" + std::to_string(i))->AddComponent<WorldLeader>();
  leader->data = std::make_shared<WorldLeaderData>();
  leader->data->gender = i % 2 ? Gender::female : Gender::male;
  leader->data->ethnicity = Ethnicities(i % 4);
  leader->data->state = PoliticalState(i % 3);
  // State and mood both follow i % 3, giving moods of -30, 50 and 130. With gender and ethnicity
  // the mix repeats every 12 leaders, so leader 4 is male with mood 50.
  leader->data->mood = 50 + (i % 3 - 1) * 80;
  // Engages the optional with an empty record; BM_FirstDrawPixelsOfOnePortrait dereferences it
  // without a check.
  leader->data->portraitData.emplace();
  return leader;
}

void Fresh() {
  engine::ResetStatics();
  engine::GameObject::Create("EventSystem")->AddComponent<EventManager>();
  engine::Random::InitState(1960);
}

// Runs the scheduler until the task is done and throws if it gives up first, so no half-finished
// work is measured. The result is not returned: callers read it from the task afterwards.
template <class T>
void Finish(const engine::Task<T>& task) {
  if (!engine::TaskScheduler::RunUntilDone(task, 1000)) throw std::runtime_error("portrait task did not finish");
}

void BM_PreloadNinetyLeadersColdCache(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Fresh();
    engine::Assets::Rescan();  // the decoded images too
    std::vector<WorldLeader*> leaders;
    for (int i = 0; i < 90; ++i) leaders.push_back(MakeLeader(i));
    state.ResumeTiming();
    std::vector<engine::Task<void>> preloads;
    // Every preload is created before the first is waited for, so their loads can overlap.
    for (auto* leader : leaders) preloads.push_back(PortraitRenderService::PreloadLeaderPortraitTexturesAsync(leader, false));
    for (auto& p : preloads) Finish(p);
  }
}
BENCHMARK(BM_PreloadNinetyLeadersColdCache)->Unit(benchmark::kMillisecond)->Iterations(5);

// What a portrait's first draw adds: its preloaded layers hold only their files until the
// renderer first asks for their pixels, which it does for all of a frame's new images at once.
void BM_FirstDrawPixelsOfOnePortrait(benchmark::State& state) {
  Fresh();
  WorldLeader* leader = MakeLeader(4);
  Finish(PortraitRenderService::PreloadLeaderPortraitTexturesAsync(leader, false));
  // Read only after the preload, because MakeLeader leaves the part names empty.
  const PortraitData& pd = *leader->data->portraitData;
  std::vector<std::shared_ptr<engine::Texture>> layers;
  for (const std::string* a : {&pd.bg, &pd.silhouette, &pd.eyes, &pd.eyes_closed, &pd.mouth, &pd.nose, &pd.brows,
                               &pd.facial, &pd.hair, &pd.frame}) {
    auto load = PortraitRenderService::LoadTextureCachedAsync(*a);
    Finish(load);
    // A part without a texture is skipped, so the label reports the real layer count, which may be
    // below ten.
    if (load.Result()) layers.push_back(load.Result());
  }
  const bool together = state.range(0) != 0;
  for (auto _ : state) {
    if (together) {
      // Rebuilt in each pass because the call takes the vector by move; the shared pointers in
      // layers keep the textures alive.
      std::vector<const engine::Texture*> fresh;
      for (auto& layer : layers) fresh.push_back(layer.get());
      engine::Texture::MakePixelsTogether(std::move(fresh));
    } else {
      for (auto& layer : layers) benchmark::DoNotOptimize(layer->pixels().data());
    }
    state.PauseTiming();
    // Without this only the first iteration would have pixels to make.
    for (auto& layer : layers) layer->ReleasePixels();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(layers.size()) + (together ? " layers side by side (as drawn)" : " layers one by one"));
}
// Wall time, since work done on other threads would not show in the main thread's CPU time.
BENCHMARK(BM_FirstDrawPixelsOfOnePortrait)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GeneratePortraitWarmCache(benchmark::State& state) {
  Fresh();
  for (int i = 0; i < 90; ++i) Finish(PortraitRenderService::PreloadLeaderPortraitTexturesAsync(MakeLeader(i), true));
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new leader for each pass, with its parts chosen and preloaded untimed, leaves only the
    // generation itself on the clock.
    WorldLeader* leader = MakeLeader(n++);
    Finish(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
    Finish(PortraitRenderService::PreloadLeaderPortraitTexturesAsync(leader, false));
    state.ResumeTiming();
    auto made = PortraitService::GeneratePortrait(leader);
    Finish(made);
    benchmark::DoNotOptimize(made.Result());
    state.PauseTiming();
    // No frames run here, so the leader is removed at once to keep the scene from growing with the
    // iterations.
    engine::Scene::DestroyImmediate(leader->gameObject());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GeneratePortraitWarmCache)->Unit(benchmark::kMicrosecond);

void BM_GetAvailableParts(benchmark::State& state) {
  Fresh();
  Finish(PortraitPartService::LoadAvailablePartsAsync());
  WorldLeader* leader = MakeLeader(1);
  // Overrides the state and ethnicity MakeLeader(1) gave; the leader stays female with mood 50.
  leader->data->state = PoliticalState::CORRUPTED;
  leader->data->ethnicity = Ethnicities::Black;
  for (auto _ : state) {
    auto eyes = PortraitPartService::GetAvailableParts(leader, PortraitPartTypes::eyes,
                                                       PortraitPartService::PortraitAlignmentMode::StateLoose, false);
    auto hair = PortraitPartService::GetAvailableParts(leader, PortraitPartTypes::hair,
                                                       PortraitPartService::PortraitAlignmentMode::StateLoose, true);
    benchmark::DoNotOptimize(eyes.data());
    benchmark::DoNotOptimize(hair.data());
  }
  state.SetLabel("eyes and hair of a corrupted Black leader, per iteration");
}
BENCHMARK(BM_GetAvailableParts)->Unit(benchmark::kMicrosecond);

void BM_CpuFlattenTenLayers(benchmark::State& state) {
  Fresh();
  Finish(PortraitPartService::LoadAvailablePartsAsync());
  WorldLeader* leader = MakeLeader(4);
  auto made = PortraitService::GeneratePortrait(leader);
  Finish(made);
  auto portrait = made.Result();
  // Taken once and reused in each pass, which relies on flattening leaving the layer objects
  // alive.
  std::vector<engine::GameObject*> layers = portrait->GetPortraitObject()->children();
  for (auto _ : state) {
    state.PauseTiming();
    // Puts the layers back to active, so each pass starts with the same set whatever the last one
    // did to them.
    for (auto* layer : layers) layer->SetActive(true);
    state.ResumeTiming();
    portrait->FlattenToSingleTransparentImage(1);
  }
  state.SetLabel(std::to_string(layers.size()) + " layers");
}
BENCHMARK(BM_CpuFlattenTenLayers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
