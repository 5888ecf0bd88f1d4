#pragma once
// Haptic feedback for the covert operations: pulses, three short patterns and cancelling.
// A device error is logged and goes no further: a police shot or a failed murder must never
// fail because the machine has no vibrator.
#include <cstdint>
#include <vector>

namespace graft {

class VibrationService {
 public:
  // Governs the named pulses and patterns; Vibrate and Stop reach the device regardless.
  static bool Enabled;
  // Shortest gap, in game seconds, between two police-search patterns.
  static constexpr float Cooldown = 0.3f;

  static void Vibrate(int milliseconds);
  static void VibratePattern(const std::vector<std::int64_t>& pattern);
  static void Stop();
  static void Light();
  static void Medium();
  static void Heavy();
  static void Success();
  static void Fail();
  // Only when Cooldown seconds of game time passed since the last one that played.
  static void WorldPoliceSearching();
};

}  // namespace graft
