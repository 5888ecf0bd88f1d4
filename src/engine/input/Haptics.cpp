/*
 * Routes haptic requests to the installed backend, or to a recorder that keeps them as text. Both
 * sit in one static state, and installing a backend leaves earlier recordings in place.
 */
#include "engine/input/Haptics.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {
struct HapticsState {
  RecordingHaptics recording;
  HapticsBackend* backend = nullptr;
};
StaticState<HapticsState> g_haptics;
}  // namespace

void RecordingHaptics::Vibrate(int milliseconds) { calls.push_back("vibrate " + std::to_string(milliseconds)); }

void RecordingHaptics::VibratePattern(const std::vector<std::int64_t>& pattern) {
  std::string text = "pattern ";
  for (std::size_t i = 0; i < pattern.size(); ++i) text += (i ? "," : "") + std::to_string(pattern[i]);
  calls.push_back(std::move(text));
}

void RecordingHaptics::Cancel() { calls.push_back("cancel"); }

void Haptics::SetBackend(HapticsBackend* backend) { g_haptics->backend = backend; }

HapticsBackend& Haptics::backend() {
  auto& s = *g_haptics;
  // Chosen on each call, so a reference kept by a caller doesn't follow a later SetBackend.
  return s.backend ? *s.backend : s.recording;
}

RecordingHaptics& Haptics::recording() { return g_haptics->recording; }

}  // namespace engine
