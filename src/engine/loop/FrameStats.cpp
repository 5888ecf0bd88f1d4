/*
 * Turns snapshots of the clock and CPU counters into samples per frame, and reduces them to one
 * line of JSON on request. Begin keeps the counters in the recorder but hands the wall time to the
 * caller, so frames cannot overlap and End must follow its own Begin on the same thread. End adds
 * one entry to each of four vectors, so Json can drop the same leading frames from all of them.
 * Start-up time is set once, by whichever of Presented and End comes first.
 */
#include "engine/loop/FrameStats.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>

#include <fmt/core.h>
#include "engine/render/Graphics.h"

namespace engine {
namespace {
// Made before every other static object of the program (the highest priority a program's
// own initialisers can have), so that the start-up time counts their work too.
const FrameStatsRecorder::Clock::time_point g_programStart __attribute__((init_priority(101))) =
    FrameStatsRecorder::Clock::now();
}

FrameStatsRecorder::Clock::time_point FrameStatsRecorder::ProgramStart() { return g_programStart; }

FrameStatsRecorder::Clock::time_point FrameStatsRecorder::Begin() {
  threadAtBegin_ = ThreadUse();
  processAtBegin_ = ProcessUse();
  // The clock is read last here and first in End, so the wall time leaves out the counter calls.
  return Clock::now();
}

void FrameStatsRecorder::End(Clock::time_point start) {
  const Clock::time_point now = Clock::now();
  const Use thread = ThreadUse(), process = ProcessUse();
  threadCpu_.push_back(thread.cpuMillis - threadAtBegin_.cpuMillis);
  processCpu_.push_back(process.cpuMillis - processAtBegin_.cpuMillis);
  switches_.push_back(process.switches - processAtBegin_.switches);
  if (firstFrameMillis_ < 0) firstFrameMillis_ = std::chrono::duration<double, std::milli>(now - g_programStart).count();
  millis_.push_back(std::chrono::duration<double, std::milli>(now - start).count());
  drawCalls_ = Graphics::lastFrame.drawCalls;
  triangles_ = Graphics::lastFrame.triangles;
}

void FrameStatsRecorder::Presented() {
  if (firstFrameMillis_ < 0)
    firstFrameMillis_ = std::chrono::duration<double, std::milli>(Clock::now() - g_programStart).count();
}

double FrameStatsRecorder::Quantile(std::vector<double> samples, double q) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  // With 10 samples, q = 0.95 gives rank 10 (index 9) and q = 0.5 gives rank 5, the lower middle
  // one. The clamp lifts rank 0 to 1, as the unsigned subtraction would otherwise wrap.
  auto rank = static_cast<std::size_t>(std::ceil(q * double(samples.size())));
  return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

namespace {
double Millis(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }
}  // namespace

FrameStatsRecorder::Use FrameStatsRecorder::ThreadUse() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return {double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6, 0};
}

FrameStatsRecorder::Use FrameStatsRecorder::ProcessUse() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // User and system time are summed over all threads, so a frame's figure can exceed its wall
  // time.
  return {Millis(usage.ru_utime) + Millis(usage.ru_stime), double(usage.ru_nvcsw + usage.ru_nivcsw)};
}

double FrameStatsRecorder::PeakMib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string FrameStatsRecorder::Json(std::size_t skip) const {
  auto after = [skip](const std::vector<double>& v) {
    // A skip beyond the end leaves no samples, and the figures drawn from them become 0.
    return std::vector<double>(v.begin() + std::ptrdiff_t(std::min(skip, v.size())), v.end());
  };
  auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / double(v.size());
  };
  std::vector<double> kept = after(millis_);
  double worst = kept.empty() ? 0 : *std::max_element(kept.begin(), kept.end());
  return fmt::format(
      "{{\"frames\":{},\"median_ms\":{:.3f},\"p95_ms\":{:.3f},\"worst_ms\":{:.3f},\"draw_calls\":{},"
      "\"triangles\":{},\"peak_mib\":{:.1f},\"first_frame_ms\":{:.1f},\"thread_cpu_ms\":{:.3f},"
      "\"process_cpu_ms\":{:.3f},\"switches\":{:.1f}}}",
      kept.size(), Quantile(kept, 0.5), Quantile(kept, 0.95), worst, drawCalls_, triangles_, PeakMib(),
      std::max(firstFrameMillis_, 0.0), Quantile(after(threadCpu_), 0.5), mean(after(processCpu_)),
      mean(after(switches_)));
}

}  // namespace engine
