/*
 * Holds one shared clock state. Each frame, BeginFrame advances both clocks and counts the fixed
 * steps due; AdvanceFixedStep must then follow once per step run, since only it moves fixedTime.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace engine {
namespace {
struct TimeState {
  double time = 0, unscaledTime = 0, deltaTime = 0, unscaledDeltaTime = 0;
  double fixedTime = 0;
  float timeScale = 1.0f;
  std::uint64_t frameCount = 0;
};
StaticState<TimeState> g_time(0);
}  // namespace

double Time::time() { return g_time->time; }
double Time::unscaledTime() { return g_time->unscaledTime; }
double Time::deltaTime() { return g_time->deltaTime; }
double Time::unscaledDeltaTime() { return g_time->unscaledDeltaTime; }
double Time::fixedTime() { return g_time->fixedTime; }
float Time::timeScale() { return g_time->timeScale; }
// NaN fails the comparison too, so it also becomes 0.
void Time::SetTimeScale(float scale) { g_time->timeScale = scale > 0 ? scale : 0.0f; }
std::uint64_t Time::frameCount() { return g_time->frameCount; }

int Time::BeginFrame(double realDelta) {
  auto& t = *g_time;
  realDelta = std::clamp(realDelta, 0.0, kMaxRealDelta);
  t.unscaledDeltaTime = realDelta;
  t.deltaTime = realDelta * static_cast<double>(t.timeScale);
  t.unscaledTime += realDelta;
  t.time += t.deltaTime;
  ++t.frameCount;
  // Fixed steps follow game time: none while paused.
  int steps = 0;
  // Counts on a copy, so steps not yet marked as run are counted again next frame. From zero, a
  // 0.05 s frame at scale 1 gives 2 steps and leaves 0.01 s over; 1e-9 absorbs rounding.
  double fixed = t.fixedTime;
  while (fixed + kFixedDeltaTime <= t.time + 1e-9) {
    fixed += kFixedDeltaTime;
    ++steps;
  }
  return steps;
}

void Time::AdvanceFixedStep() { g_time->fixedTime += kFixedDeltaTime; }

void Time::Reset() { *g_time = TimeState{}; }

}  // namespace engine
