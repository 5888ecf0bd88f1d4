/*
 * Plays vibration on the connected game controllers through SDL. Between OpenControllerRumble and
 * CloseControllerRumble one Rumble object exists; without it the other free functions do nothing.
 * Adding a controller that can rumble makes that object the Haptics backend, so vibration requests
 * reach it, and a pattern becomes timed pulses in its RumbleSchedule. PumpControllerRumble then
 * has to run regularly, as later pulses start only from there.
 */
#include "engine/platform/ControllerRumble.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Haptics.h"

namespace engine::platform {

// Even entries are waits and odd ones pulses, each moving the start of what follows. At 10.0 s,
// {100, 200, 50, 300} gives 200 ms at 10.1 s and 300 ms at 10.35 s.
void RumbleSchedule::Start(const std::vector<std::int64_t>& pattern, double nowSeconds) {
  Clear();
  double at = nowSeconds;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A negative duration is read as none; one pulse lasts at most a minute.
    const std::int64_t ms = std::clamp<std::int64_t>(pattern[i], 0, 60'000);
    if (i % 2 == 1 && ms > 0) pulses_.emplace_back(at, static_cast<int>(ms));
    at += static_cast<double>(ms) / 1000.0;
  }
}

void RumbleSchedule::Clear() {
  pulses_.clear();
  next_ = 0;
}

// Pulses lie in start order, so the scan stops at the first one still ahead. A late call returns
// several at once.
std::vector<int> RumbleSchedule::Due(double nowSeconds) {
  std::vector<int> due;
  while (next_ < pulses_.size() && pulses_[next_].first <= nowSeconds) due.push_back(pulses_[next_++].second);
  return due;
}

namespace {

double Now() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

class Rumble : public HapticsBackend {
 public:
  void Vibrate(int milliseconds) override {
    // Otherwise the rest of an earlier pattern would still play after this pulse.
    schedule_.Clear();
    Pulse(std::clamp(milliseconds, 0, 60'000));
  }
  void VibratePattern(const std::vector<std::int64_t>& pattern) override {
    schedule_.Start(pattern, Now());
    // A pattern with no initial wait starts within this call, and a failure then reaches the
    // caller.
    Pump();
  }
  void Cancel() override {
    schedule_.Clear();
    Pulse(0);  // a zero-length rumble stops the motors
  }
  void Pump() {
    for (int ms : schedule_.Due(Now())) Pulse(ms);
  }
  void Add(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
      Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
      return;
    }
    if (!SDL_GameControllerHasRumble(c)) {
      SDL_GameControllerClose(c);
      return;
    }
    // Kept by instance id because removal names the controller that way; a device index can shift
    // as devices come and go.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (controllers_.count(id)) {
      // Opening an already open controller only raises SDL's reference count; this close drops the
      // extra one.
      SDL_GameControllerClose(c);
      return;
    }
    controllers_[id] = c;
    Haptics::SetBackend(this);
  }
  void Remove(int instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    // A backend installed by someone else since then stays in place.
    if (controllers_.empty() && &Haptics::backend() == this) Haptics::SetBackend(nullptr);
  }
  void CloseAll() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    schedule_.Clear();
    if (&Haptics::backend() == this) Haptics::SetBackend(nullptr);
  }

 private:
  // Every connected controller rumbles; the first that refuses is the error reported.
  void Pulse(int milliseconds) {
    std::string failed;
    for (auto& [id, c] : controllers_)
      if (SDL_GameControllerRumble(c, 0xC000, 0x8000, static_cast<Uint32>(milliseconds)) != 0 && failed.empty())
        failed = SDL_GetError();
    if (!failed.empty()) throw std::runtime_error("controller rumble failed: " + failed);
  }

  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  RumbleSchedule schedule_;
};

std::unique_ptr<Rumble> g_rumble;

}  // namespace

void OpenControllerRumble() {
  if (g_rumble) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("No controller rumble: ") + SDL_GetError());
    return;
  }
  g_rumble = std::make_unique<Rumble>();
}

void CloseControllerRumble() {
  if (!g_rumble) return;
  // Must come before the reset: Haptics may still point at this object, and the controllers need
  // closing while the subsystem runs.
  g_rumble->CloseAll();
  g_rumble.reset();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerAdded(int deviceIndex) {
  if (g_rumble) g_rumble->Add(deviceIndex);
}

void ControllerRemoved(int instanceId) {
  if (g_rumble) g_rumble->Remove(instanceId);
}

void PumpControllerRumble() {
  if (!g_rumble) return;
  try {
    g_rumble->Pump();
  } catch (const std::exception& e) {
    Log::Warning(e.what());  // a pattern's later pulse has no caller to catch it
  }
}

}  // namespace engine::platform
