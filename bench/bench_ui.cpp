// UI cost per frame for a screen of 200 widgets with text (200 buttons: an image and a
// label each, in four laid-out columns): layout alone, the draw-list build alone, and a
// whole UI update for a frame in which one label changed and for one in which nothing did.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct ScreenOf200 {
  std::vector<Text*> labels;
  std::vector<Image*> images;
  ScreenOf200() {
    ResetStatics();
    Screen::SetSize(1920, 1080);
    Canvas* canvas = CreateCanvas("Bench", nullptr, {1920, 1080});
    auto* columns = canvas->gameObject()->AddComponent<HorizontalLayoutGroup>();
    columns->SetSpacing(12);
    columns->SetPadding({12, 12, 12, 12});
    for (int c = 0; c < 4; ++c) {
      Image* column = CreateImage(canvas->gameObject(), "Column" + std::to_string(c), {0.2f, 0.2f, 0.25f, 1});
      auto* rows = column->gameObject()->AddComponent<VerticalLayoutGroup>();
      rows->SetSpacing(2);
      rows->SetPadding({4, 4, 4, 4});
      for (int r = 0; r < 50; ++r) {
        Button* b = CreateButton(column->gameObject(), "Button" + std::to_string(r), "Button " + std::to_string(c * 50 + r));
        labels.push_back(b->gameObject()->FindChild("Text")->GetComponent<Text>());
        images.push_back(b->gameObject()->GetComponent<Image>());
      }
    }
    (void)Canvas::FrameDrawList();
  }
  ~ScreenOf200() { ResetStatics(); }
};

void Counters(benchmark::State& state, const Canvas::Stats& before) {
  Canvas::Stats after = Canvas::GetStats();
  double n = double(state.iterations());
  state.counters["layouts/iter"] = double(after.layoutPasses - before.layoutPasses) / n;
  state.counters["draws/iter"] = double(after.drawBuilds - before.drawBuilds) / n;
  state.counters["vertices"] = double(Canvas::FrameDrawList().vertices.size());
  state.counters["commands"] = double(Canvas::FrameDrawList().commands.size());
}

// Layout after one label changed its text.
void BM_UiLayoutChanged(benchmark::State& state) {
  ScreenOf200 s;
  auto before = Canvas::GetStats();
  int i = 0;
  for (auto _ : state) {
    s.labels[i % 200]->SetText("Label " + std::to_string(i));
    ++i;
    Canvas::ForceUpdateCanvases();
  }
  Counters(state, before);
}
BENCHMARK(BM_UiLayoutChanged)->Unit(benchmark::kMicrosecond);

// The draw-list build after one image changed its colour (no layout needed).
void BM_UiDrawListChanged(benchmark::State& state) {
  ScreenOf200 s;
  auto before = Canvas::GetStats();
  int i = 0;
  for (auto _ : state) {
    s.images[i % 200]->SetColor({float(i % 7) / 7, 0.5f, 0.5f, 1});
    ++i;
    benchmark::DoNotOptimize(Canvas::FrameDrawList().vertices.data());
  }
  Counters(state, before);
}
BENCHMARK(BM_UiDrawListChanged)->Unit(benchmark::kMicrosecond);

// A whole UI update of a frame in which one label changed: layout, geometry, draw list.
void BM_UiFrameChanged(benchmark::State& state) {
  ScreenOf200 s;
  auto before = Canvas::GetStats();
  int i = 0;
  for (auto _ : state) {
    s.labels[i % 200]->SetText("Label " + std::to_string(i));
    ++i;
    benchmark::DoNotOptimize(Canvas::FrameDrawList().vertices.data());
  }
  Counters(state, before);
}
BENCHMARK(BM_UiFrameChanged)->Unit(benchmark::kMicrosecond);

// A whole UI update of a frame in which nothing changed: the structure walk only.
void BM_UiFrameUnchanged(benchmark::State& state) {
  ScreenOf200 s;
  auto before = Canvas::GetStats();
  for (auto _ : state) benchmark::DoNotOptimize(Canvas::FrameDrawList().vertices.data());
  Counters(state, before);
}
BENCHMARK(BM_UiFrameUnchanged)->Unit(benchmark::kMicrosecond);

// A first build of everything (a screen shown for the first time).
void BM_UiFrameFromScratch(benchmark::State& state) {
  ScreenOf200 s;
  auto before = Canvas::GetStats();
  int i = 0;
  for (auto _ : state) {
    Screen::SetSize(1920 + (++i & 1), 1080);  // a new scale: new layout and new geometry
    benchmark::DoNotOptimize(Canvas::FrameDrawList().vertices.data());
  }
  Counters(state, before);
}
BENCHMARK(BM_UiFrameFromScratch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
