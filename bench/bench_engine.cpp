// Frame-loop overhead: per-frame callbacks and routines waiting a frame.
#include <benchmark/benchmark.h>

#include "engine/core/Statics.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
class Ticker : public Component {
 public:
  long long ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

// Never returns: each resume adds one and waits again, so the number of waiting routines stays
// constant. The counter must outlive the last resume.
Routine WaitFrames(long long* counter) {
  while (true) {
    co_await wait::NextFrame{};
    ++*counter;
  }
}

void BM_FrameWithUpdates(benchmark::State& state) {
  ResetStatics();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::Create("T")->AddComponent<Ticker>();
  // One frame before the timed loop keeps first-frame work on the new components out of the
  // figure.
  FrameLoop::RunFrame(1.0 / 60);
  for (auto _ : state) FrameLoop::RunFrame(1.0 / 60);
  // Rate and invert together give measured time over iterations times n: 100 frames of 10000
  // components in 10 ms come to 10 ns each.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ResetStatics();
}
BENCHMARK(BM_FrameWithUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRoutines(benchmark::State& state) {
  ResetStatics();
  const int n = static_cast<int>(state.range(0));
  long long counter = 0;
  // One object hosts every routine, so only a single Update is mixed into their cost.
  auto* host = GameObject::Create("Host")->AddComponent<Ticker>();
  for (int i = 0; i < n; ++i) host->StartRoutine(WaitFrames(&counter));
  FrameLoop::RunFrame(1.0 / 60);
  for (auto _ : state) FrameLoop::RunFrame(1.0 / 60);
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ResetStatics();
}
BENCHMARK(BM_FrameWithRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
