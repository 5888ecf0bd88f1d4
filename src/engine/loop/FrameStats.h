#pragma once
// Frame statistics for the runner's --stats: the wall time of each frame, what the renderer
// submitted, and the process's peak memory, summed up as one JSON line. Windowed, offscreen
// and headless runs measure the same way: the time around FrameLoop::RunFrame.
// Beside the wall time, the CPU a frame takes on the calling thread and on the whole process
// (the driver's raster threads), and the process's context switches: on a shared machine they
// move far less with the load than the wall time does.
//
//   engine::FrameStatsRecorder stats;
//   for (...) { auto t = stats.Begin(); FrameLoop::RunFrame(dt); stats.End(t); }
//   std::puts(stats.Json().c_str());
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameStatsRecorder {
 public:
  using Clock = std::chrono::steady_clock;
  Clock::time_point Begin();
  // Records the frame that began at `start`, with the renderer's figures of that frame.
  void End(Clock::time_point start);
  // A picture presented before the first frame (the loading screen while the scene is
  // built): the first one shown, so the start-up time ends here.
  void Presented();

  // {"frames":N,"median_ms":..,"p95_ms":..,"worst_ms":..,"draw_calls":..,"triangles":..,
  //  "peak_mib":..,"first_frame_ms":..,"thread_cpu_ms":..,"process_cpu_ms":..,"switches":..}:
  //  the frame times of every frame after the first `skip` (uploads and the first layout),
  //  draw calls and triangles of the last frame drawn, peak resident memory, and the time from
  //  the program's start (its first static initialiser, just after the loader) to the first
  //  picture presented: the end of the first frame, or a picture presented before it. Then,
  //  over the same frames: the median CPU time a frame on the thread that timed them, and the
  //  mean CPU time and context switches a frame of the whole process.
  std::string Json(std::size_t skip = 0) const;

  const std::vector<double>& millis() const { return millis_; }
  // Peak resident set of this process so far, MiB.
  static double PeakMib();
  // When this program's static set-up began (before any other static object was made).
  static Clock::time_point ProgramStart();
  // The value at fraction q (0..1) of the sorted samples: nearest rank.
  static double Quantile(std::vector<double> samples, double q);

  // CPU time used so far by the calling thread, and CPU time and context switches by the
  // whole process.
  struct Use {
    double cpuMillis = 0;
    double switches = 0;
  };
  static Use ThreadUse();
  static Use ProcessUse();

 private:
  std::vector<double> millis_;
  // Per frame, from Begin to End: the timing thread's CPU, the process's CPU and switches.
  std::vector<double> threadCpu_, processCpu_, switches_;
  Use threadAtBegin_, processAtBegin_;
  double firstFrameMillis_ = -1;  // none shown yet
  int drawCalls_ = 0;
  std::int64_t triangles_ = 0;
};

}  // namespace engine
