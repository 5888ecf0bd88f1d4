/*
 * Schedules coroutines by polling. Each co_await records in the promise what the routine waits for
 * and since which frame, and also updates shared counters or earliest-wake bounds in the scene
 * state, so that RunRoutines can skip a frame in which nothing can be due. Resume, StopRoutinesOf
 * and DestroyRoutine pass through LeaveWait to keep those counters matched to the waits in place.
 */
#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneState.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // The raw host pointer is used only after the handle shows that the host still exists.
  std::string where = entry && entry->hostHandle ? entry->host->TypeName() + " on '" + entry->host->name() + "'"
                                                 : std::string("a destroyed host");
  try {
    // Rethrows the exception in flight just to learn its type. Since it is not passed on, the
    // coroutine goes to its final suspend point and Resume then destroys it as done.
    throw;
  } catch (const std::exception& e) {
    Log::Error("Routine of " + where + " failed: " + e.what());
  } catch (...) {
    Log::Error("Routine of " + where + " failed: unknown error");
  }
}

using Awaiter = Routine::promise_type::Awaiter;

Awaiter Routine::promise_type::await_transform(wait::Seconds w) {
  wait = RoutineWait::GameTime;
  wakeAt = Time::time() + w.seconds;
  frameSet = Time::frameCount();
  auto& s = GetSceneState();
  // The bound is never later than the earliest game-time wake: at time 10 with a bound of 12,
  // waiting 0.5 seconds lowers it to 10.5.
  s.gameWakeBound = std::min(s.gameWakeBound, wakeAt);
  return {};
}
Awaiter Routine::promise_type::await_transform(wait::RealSeconds w) {
  wait = RoutineWait::RealTime;
  wakeAt = Time::unscaledTime() + w.seconds;
  frameSet = Time::frameCount();
  auto& s = GetSceneState();
  s.realWakeBound = std::min(s.realWakeBound, wakeAt);
  return {};
}
Awaiter Routine::promise_type::await_transform(wait::NextFrame) {
  wait = RoutineWait::NextFrame;
  ++GetSceneState().everyFrameWaits;
  frameSet = Time::frameCount();
  return {};
}
Awaiter Routine::promise_type::await_transform(wait::EndOfFrame) {
  wait = RoutineWait::EndOfFrame;
  ++GetSceneState().endOfFrameWaits;
  frameSet = Time::frameCount();
  return {};
}
Awaiter Routine::promise_type::await_transform(wait::Until w) {
  wait = RoutineWait::Until;
  ++GetSceneState().everyFrameWaits;
  // Kept in the promise because it is polled over many frames.
  condition = std::move(w.condition);
  frameSet = Time::frameCount();
  return {};
}

void SceneInternals::LeaveWait(Routine::promise_type& p) {
  auto& s = GetSceneState();
  switch (p.wait) {
    case RoutineWait::EndOfFrame: --s.endOfFrameWaits; break;
    case RoutineWait::NextFrame:
    case RoutineWait::Until: --s.everyFrameWaits; break;
    default: break;  // a timed wait leaves its bound as it is: still no later than any due
  }
  // Makes a second call harmless: Resume leaves the wait, and DestroyRoutine may do so again for
  // the same routine.
  p.wait = RoutineWait::None;
}

void SceneInternals::DestroyRoutine(RoutineEntry& e) {
  if (!e.handle) return;
  auto& s = GetSceneState();
  if (Component* host = e.hostHandle.get(); host && host->routineCount_ > 0) --host->routineCount_;
  // Must precede destroy(), as the promise lives inside the coroutine frame.
  LeaveWait(e.handle.promise());
  e.handle.destroy();
  e.handle = nullptr;
  // Free the slot; the vector keeps its order until compaction.
  std::size_t slot = e.slot;
  if (slot < s.routines.size() && s.routines[slot].get() == &e) {
    // Frees the entry itself, so e must not be touched from here on.
    s.routines[slot].reset();
    ++s.finishedRoutines;
  }
}

void SceneInternals::StopRoutinesOf(Component* c) {
  if (c->routineCount_ == 0) return;
  auto& s = GetSceneState();
  for (std::size_t i = 0; i < s.routines.size(); ++i) {
    RoutineEntry* e = s.routines[i].get();
    if (!e || e->host != c) continue;
    e->stopped = true;
    // A routine that stops its own host is still executing and its frame cannot be destroyed yet;
    // the flag makes Resume do it once the routine suspends.
    if (!e->running) DestroyRoutine(*e);
  }
}

void SceneInternals::Resume(RoutineEntry& e) {
  auto handle = e.handle;
  e.running = true;
  // Before resuming, because the body may begin a new wait, which leaving afterwards would cancel.
  LeaveWait(handle.promise());
  handle.resume();
  e.running = false;
  // The final suspend point keeps a finished frame alive, so done() can still be asked here.
  if (handle.done() || e.stopped) DestroyRoutine(e);
}

void Scene::RunRoutines() {
  auto& s = GetSceneState();
  const std::uint64_t frame = Time::frameCount();
  const double now = Time::time();
  const double realNow = Time::unscaledTime();
  if (s.everyFrameWaits == 0 && now < s.gameWakeBound && realNow < s.realWakeBound) return;
  // The bounds are made again from the waits this look leaves in place; a wait begun
  // meanwhile lowers them itself.
  s.gameWakeBound = s.realWakeBound = 1e300;
  // Routines started during the pass land beyond n and are first looked at next frame. Slots are
  // emptied but not compacted here, so the indices hold.
  std::size_t n = s.routines.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry* e = s.routines[i].get();
    if (!e || !e->handle || e->stopped) continue;
    auto& p = e->handle.promise();
    bool ready = false;
    if (p.frameSet < frame) {  // every wait lasts at least until the next frame
      switch (p.wait) {
        case RoutineWait::NextFrame: ready = true; break;
        case RoutineWait::GameTime: ready = now >= p.wakeAt; break;
        case RoutineWait::RealTime: ready = realNow >= p.wakeAt; break;
        case RoutineWait::Until:
          try {
            // An empty condition is never ready; such a routine waits until it is stopped.
            ready = p.condition && p.condition();
          } catch (const std::exception& ex) {
            Log::Error(std::string("Routine wait condition failed: ") + ex.what());
            // A condition that throws ends the wait, so it is not polled again and the error is
            // not logged every frame.
            ready = true;
          } catch (...) {
            Log::Error("Routine wait condition failed: unknown error");
            ready = true;
          }
          break;
        // Scene::RunEndOfFrame resumes these.
        case RoutineWait::EndOfFrame:
        case RoutineWait::None: break;
      }
    }
    if (ready) {
      SceneInternals::Resume(*e);  // may free the entry
    } else if (p.wait == RoutineWait::GameTime) {
      // With wakes at 10.5 and 12 and the time at 11, the first is resumed and the second brings
      // the bound back to 12.
      s.gameWakeBound = std::min(s.gameWakeBound, p.wakeAt);
    } else if (p.wait == RoutineWait::RealTime) {
      s.realWakeBound = std::min(s.realWakeBound, p.wakeAt);
    }
  }
}

}  // namespace engine
