#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/loop/FrameStats.h"

using namespace engine;

namespace {
double Field(const std::string& json, const std::string& key) {
  const auto at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return -1;
  return std::stod(json.substr(at + key.size() + 3));
}

void Spin(double cpuMillis) {
  const double until = FrameStatsRecorder::ThreadUse().cpuMillis + cpuMillis;
  while (FrameStatsRecorder::ThreadUse().cpuMillis < until) {
  }
}
}  // namespace

// A frame that waits takes wall time but no CPU; one that computes takes both. The CPU figure
// is a frame's own, not the sum so far, and leaves out the skipped frames.
TEST(FrameStats, CpuTimeIsPerFrameAndApartFromWaiting) {
  FrameStatsRecorder stats;
  auto skipped = stats.Begin();
  Spin(40);
  stats.End(skipped);
  for (int i = 0; i < 3; ++i) {
    auto sleeping = stats.Begin();
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    stats.End(sleeping);
  }
  for (int i = 0; i < 2; ++i) {
    auto busy = stats.Begin();
    Spin(6);
    stats.End(busy);
  }
  // Median of three sleeping frames and two busy ones: a sleeping one.
  const std::string sleepy = stats.Json(1);
  EXPECT_GE(Field(sleepy, "median_ms"), 8.0) << sleepy;
  EXPECT_LT(Field(sleepy, "thread_cpu_ms"), 4.0) << sleepy;
  EXPECT_GE(Field(sleepy, "process_cpu_ms"), 12.0 / 5) << sleepy;  // the busy frames' share
  EXPECT_LT(Field(sleepy, "process_cpu_ms"), 40.0 / 5) << sleepy;  // without the skipped one
  EXPECT_GE(Field(sleepy, "switches"), 0.0) << sleepy;
  // Only the busy frames: their own CPU each, not what came before.
  const std::string busy = stats.Json(4);
  EXPECT_GE(Field(busy, "thread_cpu_ms"), 6.0) << busy;
  EXPECT_LT(Field(busy, "thread_cpu_ms"), 20.0) << busy;
}
