#pragma once
// The two clocks. Game time is real frame time scaled by the time scale (0 = paused);
// real time always runs. Only the frame loop advances them.
#include <cstdint>

namespace engine {

class Time {
 public:
  // The longest real frame the loop accepts; a slower frame is treated as this long,
  // so a hitch never advances the game by more than a third of a second.
  static constexpr double kMaxRealDelta = 1.0 / 3.0;
  static constexpr double kFixedDeltaTime = 0.02;

  static double time();           // game seconds since start
  static double unscaledTime();   // real seconds since start
  static double deltaTime();      // game seconds of this frame
  static double unscaledDeltaTime();
  static double fixedTime();      // game time at the current fixed step
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are treated as 0
  static std::uint64_t frameCount();

  // Frame loop only: starts a new frame of `realDelta` real seconds (clamped to
  // [0, kMaxRealDelta]) and returns the number of fixed steps due in it.
  static int BeginFrame(double realDelta);
  // Frame loop only: marks one fixed step as run.
  static void AdvanceFixedStep();
  static void Reset();
};

}  // namespace engine
