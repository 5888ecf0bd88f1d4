#pragma once
// Vibration of the device. (Stand-in until vibration lands: no device here vibrates, so
// every call does nothing and never fails its caller.)
namespace graft {

class VibrationService {
 public:
  // The failure pattern 0, 80, 40, 80 ms once, when vibration is on.
  static void Fail() {}
  static void Stop() {}
  static void Vibrate(int) {}
};

}  // namespace graft
