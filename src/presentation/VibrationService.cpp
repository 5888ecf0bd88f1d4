/*
 * Sends pulses and patterns to the haptics backend through one wrapper, Safely, which turns
 * exceptions into log warnings. The named effects test Enabled and then go through Vibrate or
 * VibratePattern, which do not test it. The police search also keeps the time of its last pattern
 * in shared state.
 */
#include "presentation/VibrationService.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"

namespace graft {
namespace {
struct VibrationState {
  double lastVibrateTime = 0;
  bool played = false;
};
engine::StaticState<VibrationState> g_vibration;

// The backend is fetched inside the try, so a failure to obtain it is logged just like a failure
// of the call.
template <class F>
void Safely(const char* what, F&& call) {
  try {
    call(engine::Haptics::backend());
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[Vibration] ") + what + " failed: " + e.what());
  } catch (...) {
    engine::Log::Warning(std::string("[Vibration] ") + what + " failed");
  }
}
}  // namespace

bool VibrationService::Enabled = true;

void VibrationService::Vibrate(int milliseconds) {
  Safely("vibrate", [&](engine::HapticsBackend& b) { b.Vibrate(milliseconds); });
}

void VibrationService::VibratePattern(const std::vector<std::int64_t>& pattern) {
  Safely("pattern", [&](engine::HapticsBackend& b) { b.VibratePattern(pattern); });
}

void VibrationService::Stop() {
  Safely("cancel", [](engine::HapticsBackend& b) { b.Cancel(); });
}

void VibrationService::Light() {
  if (Enabled) Vibrate(20);
}
void VibrationService::Medium() {
  if (Enabled) Vibrate(50);
}
void VibrationService::Heavy() {
  if (Enabled) Vibrate(100);
}
void VibrationService::Success() {
  if (Enabled) VibratePattern({0, 40, 30, 40});
}
void VibrationService::Fail() {
  if (Enabled) VibratePattern({0, 80, 40, 80});
}

void VibrationService::WorldPoliceSearching() {
  // Leaves before the timer is touched, so calls made while disabled do not start a cooldown.
  if (!Enabled) return;
  auto& s = *g_vibration;
  const double now = engine::Time::time();
  // A tiny allowance so that 0.3 s of frames summed in floats still counts as 0.3 s.
  if (s.played && now - s.lastVibrateTime < static_cast<double>(Cooldown) - 1e-6) return;
  s.played = true;
  s.lastVibrateTime = now;
  VibratePattern({0, 180, 50, 180, 50, 220, 40, 260});
}

}  // namespace graft
