// The world events' monthly tick, headless, on the built-in map with a new game from Cuba:
// the day-18 walk over the 54 built-in definitions on a date before every one of them
// opens, so each definition's rules are tried and none holds (the month's whole cost when
// nothing happens).
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "core/DataManagerService.h"
#include "narration/WorldEventService.h"

namespace {
using namespace graft;

class EventWorld {
 public:
  EventWorld() : game_("events") {
    auto defs = DataManagerService::LoadGameInitDataAsync();
    engine::TaskScheduler::RunUntilDone(defs, 100);
    auto init = WorldEventService::EnsureInitializedAsync();
    engine::TaskScheduler::RunUntilDone(init, 100);
    // Before the first definition opens: every walk tries all of them and runs none.
    TimeService::GetWorldTimer()->year = 1950;
    TimeService::GetWorldTimer()->day = 18;
  }

 private:
  bench::BenchGame game_;
};

void BM_Day18TickNoneMatching(benchmark::State& state) {
  static EventWorld world;
  const std::size_t before = WorldEventService::GetRemainingEvents().size();
  for (auto _ : state) {
    auto tick = WorldEventService::ProcessAllEventsAsync();
    benchmark::DoNotOptimize(tick.IsDone());
  }
  const std::size_t after = WorldEventService::GetRemainingEvents().size();
  if (before != after || WorldEventService::HasPendingEvent()) state.SkipWithError("a definition matched");
  state.counters["definitions"] = static_cast<double>(after);
}
BENCHMARK(BM_Day18TickNoneMatching)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
