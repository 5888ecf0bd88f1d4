#include "engine/loop/FrameStats.h"

#include <sys/resource.h>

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

void FrameStatsRecorder::End(Clock::time_point start) {
  const Clock::time_point now = Clock::now();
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
  auto rank = static_cast<std::size_t>(std::ceil(q * double(samples.size())));
  return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

double FrameStatsRecorder::PeakMib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string FrameStatsRecorder::Json(std::size_t skip) const {
  std::vector<double> kept(millis_.begin() + std::ptrdiff_t(std::min(skip, millis_.size())), millis_.end());
  double worst = kept.empty() ? 0 : *std::max_element(kept.begin(), kept.end());
  return fmt::format(
      "{{\"frames\":{},\"median_ms\":{:.3f},\"p95_ms\":{:.3f},\"worst_ms\":{:.3f},\"draw_calls\":{},"
      "\"triangles\":{},\"peak_mib\":{:.1f},\"first_frame_ms\":{:.1f}}}",
      kept.size(), Quantile(kept, 0.5), Quantile(kept, 0.95), worst, drawCalls_, triangles_, PeakMib(),
      std::max(firstFrameMillis_, 0.0));
}

}  // namespace engine
