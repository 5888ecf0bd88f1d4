// Cost of one scheduler pump with many tasks waiting: every task is resumed once per
// iteration and immediately waits again, as a task that animates something each frame does.
// "per_task" is the time of one pump divided by the number of tasks.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/async/Async.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

enum class WaitKindUsed { NextFrame, DelayZero, WaitUntilTrue };

Task<void> Spin(const bool* stop, WaitKindUsed kind) {
  while (!*stop) {
    switch (kind) {
      case WaitKindUsed::NextFrame: co_await NextFrame(); break;
      case WaitKindUsed::DelayZero: co_await Delay(0); break;
      case WaitKindUsed::WaitUntilTrue: {
        // False when registered, true at the next poll: one poll per task per frame.
        const auto frame = Time::frameCount();
        co_await WaitUntil([frame] { return Time::frameCount() > frame; });
        break;
      }
    }
  }
}

void RunPumps(benchmark::State& state, WaitKindUsed kind) {
  const auto tasks = static_cast<int>(state.range(0));
  TaskScheduler::Reset();
  Time::Reset();
  bool stop = false;
  std::vector<Task<void>> running;
  running.reserve(static_cast<std::size_t>(tasks));
  for (int i = 0; i < tasks; ++i) running.push_back(Spin(&stop, kind));

  for (auto _ : state) {
    Time::BeginFrame(1.0 / 60.0);
    TaskScheduler::OnFrame();
  }

  stop = true;
  Time::BeginFrame(1.0 / 60.0);
  TaskScheduler::OnFrame();
  for (auto& t : running) {
    if (!t.IsDone()) state.SkipWithError("a task did not finish");
  }
  running.clear();
  TaskScheduler::Reset();
  state.counters["per_task"] =
      benchmark::Counter(static_cast<double>(tasks), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_PumpNextFrame(benchmark::State& state) { RunPumps(state, WaitKindUsed::NextFrame); }
void BM_PumpDelayZero(benchmark::State& state) { RunPumps(state, WaitKindUsed::DelayZero); }
void BM_PumpWaitUntil(benchmark::State& state) { RunPumps(state, WaitKindUsed::WaitUntilTrue); }

}  // namespace

BENCHMARK(BM_PumpNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PumpDelayZero)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PumpWaitUntil)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
