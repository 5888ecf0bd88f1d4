#pragma once
// One frame of the engine.
//
// Inputs:  the real seconds since the previous frame (any value; clamped to
//          [0, Time::kMaxRealDelta] so a hitch or a debugger stop never moves the game
//          by more than a third of a second), and the time scale (0 = paused).
// Order:   clocks advance -> Input hooks (platform events, pointer routing) -> Start for
//          newly live components -> FixedUpdate once per fixed step of game time (none
//          while paused), each followed by the trigger step and the Physics hooks -> Update
//          -> routines, task waits, Async hooks -> LateUpdate -> Render hooks -> EndOfFrame
//          hooks, end-of-frame task waits and routines -> destroys asked for this frame
//          take effect.
// Outputs: callbacks delivered; objects destroyed this frame are gone and their handles
//          empty when RunFrame returns.
#include <functional>

namespace engine {

enum class LoopPhase { Input, Physics, Async, Render, EndOfFrame };

class FrameLoop {
 public:
  static void RunFrame(double realDelta);
  // Hooks run in the order they were added within their phase. Returns an id for RemoveHook.
  static int AddHook(LoopPhase phase, std::function<void()> hook);
  static void RemoveHook(int id);
  // Runs `frames` frames of `realDelta` each (the headless runner and tests).
  static void RunFrames(int frames, double realDelta = 1.0 / 60.0);
};

}  // namespace engine
