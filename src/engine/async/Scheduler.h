#pragma once
// Waits for tasks, and the scheduler that resumes them on the main thread.
//
// The frame loop calls, once per frame:
//     Time::BeginFrame(realDelta);
//     TaskScheduler::OnFrame();        // before the components' updates
//     ... updates ...
//     TaskScheduler::OnEndOfFrame();   // after everything else of the frame
//
// OnFrame resumes, in this order, each kind in the order its waits were registered:
//   1. waits whose outcome is already decided (cancelled waits, semaphore slots handed over)
//   2. worker jobs that finished (in the order the jobs were queued)
//   3. NextFrame
//   4. game delays that are due, earliest deadline first (equal deadlines: first registered)
//   5. real delays that are due, likewise
//   6. WaitUntil whose predicate now returns true (polled in registration order)
// OnEndOfFrame resumes 1. and then EndOfFrame.
// A wait registered during a pump is never resumed by that same pump, so a coroutine
// that waits in a loop advances one step per frame.
//
// Every wait returns a Task<void> that has already started (so it can be stored, passed
// to WhenAll or awaited later). A cancelled token ends the wait with OperationCanceled at
// the next pump; an already cancelled token makes it end at once.
#include <chrono>
#include <cstddef>
#include <functional>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace engine {

// Resumes in the next OnFrame.
Task<void> NextFrame(CancellationToken token = {});
// Resumes in this frame's OnEndOfFrame, or in the next frame's if this one's already ran
// (or is running).
Task<void> EndOfFrame(CancellationToken token = {});
// Game seconds: resumes at the first OnFrame where game time has reached the deadline and
// has moved since the wait began. Never while the time scale is 0; Delay(0) still yields
// to the next frame. Negative or NaN durations count as 0.
Task<void> Delay(double gameSeconds, CancellationToken token = {});
// Real seconds (runs while paused): resumes at the first OnFrame of a later frame where
// real time has reached the deadline.
Task<void> DelayReal(double realSeconds, CancellationToken token = {});
// Completes at once if the predicate already holds, otherwise it is polled in each OnFrame
// until it returns true. A predicate that throws ends the wait with its exception.
Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

class TaskScheduler {
 public:
  static void OnFrame();
  static void OnEndOfFrame();

  // Suspended waits of every kind: scheduler waits, worker jobs in flight and frames
  // queued on semaphores.
  static std::size_t PendingCount();

  // Drops every wait: waits for the worker's running job to finish, joins the worker
  // (queued jobs are discarded), then resumes each waiting coroutine with
  // OperationCanceled so that it unwinds normally. Frames are never destroyed while
  // suspended: destroying one would strand whatever awaits its task. While the reset
  // runs, any new wait throws OperationCanceled at once (a coroutine that catches it and
  // waits again in a loop therefore ends the loop's waits, not the reset). Also run by
  // engine::ResetStatics().
  static void Reset();

  // Tests: pumps whole frames (BeginFrame, OnFrame, OnEndOfFrame) of `dt` real seconds
  // until the task finished or `maxFrames` frames ran. Before each frame it blocks while
  // a worker job is in flight (up to 10 real seconds), so the number of frames a test
  // sees does not depend on thread timing. Returns whether the task finished.
  template <class T>
  static bool RunUntilDone(const Task<T>& task, int maxFrames = 10000, double dt = 1.0 / 60.0) {
    return RunFramesUntil([&task] { return task.IsDone(); }, maxFrames, dt);
  }
  static bool RunFramesUntil(const std::function<bool()>& done, int maxFrames, double dt);
  // Blocks while a worker job is in flight (up to `timeout`), as RunFramesUntil does before
  // each frame: a runner whose frames must show the same thing on every run (offscreen)
  // calls it before each frame.
  static void WaitForWorker(std::chrono::milliseconds timeout = std::chrono::seconds(10));
};

}  // namespace engine
