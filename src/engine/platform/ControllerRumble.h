#pragma once
// Internal to the platform: haptics through the rumble motors of a game controller. While a
// controller that can rumble is connected, it is the haptics backend; when the last one goes,
// the recording default comes back. No SDL type appears here.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::platform {

// A vibration pattern (wait, vibrate, wait, vibrate ... in milliseconds) as the pulses it
// starts over time, kept apart from the device so its timing is tested headless. A new
// pattern replaces the one playing.
class RumbleSchedule {
 public:
  void Start(const std::vector<std::int64_t>& pattern, double nowSeconds);
  void Clear();
  // The durations (ms) of the pulses due at `nowSeconds`, in order; each is handed out once.
  std::vector<int> Due(double nowSeconds);
  bool active() const { return next_ < pulses_.size(); }

 private:
  std::vector<std::pair<double, int>> pulses_;  // start in seconds, duration in ms
  std::size_t next_ = 0;
};

// Starts the controller subsystem (controllers already connected then arrive as device
// events). A failure is logged: the game plays on without rumble.
void OpenControllerRumble();
void CloseControllerRumble();
void ControllerAdded(int deviceIndex);
void ControllerRemoved(int instanceId);
// Starts the pattern's pulses that are due; once per frame.
void PumpControllerRumble();

}  // namespace engine::platform
