#pragma once
// Haptic feedback: single pulses, patterns and cancelling, through a backend. Without a
// device nothing vibrates and nothing fails: the default backend only records what it was
// asked (tests read it). The desktop platform installs a controller-rumble backend when a
// controller that can rumble is connected.
//
// Patterns alternate wait and vibrate durations in milliseconds, starting with a wait, and
// play once. A backend may throw on a device error; callers that must not fail catch it.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Vibrate(int milliseconds) = 0;
  virtual void VibratePattern(const std::vector<std::int64_t>& pattern) = 0;
  virtual void Cancel() = 0;
};

// Records every request in order: "vibrate 100", "pattern 0,40,30,40", "cancel".
class RecordingHaptics : public HapticsBackend {
 public:
  void Vibrate(int milliseconds) override;
  void VibratePattern(const std::vector<std::int64_t>& pattern) override;
  void Cancel() override;
  std::vector<std::string> calls;
};

class Haptics {
 public:
  // Not owned; null goes back to the recording default.
  static void SetBackend(HapticsBackend* backend);
  static HapticsBackend& backend();
  // The default backend, for tests to read (and clear).
  static RecordingHaptics& recording();
};

}  // namespace engine
