#pragma once
// Everything a game flow needs from engine/async in one include.
//
//     using namespace engine;
//
//     Task<int> LoadScore(CancellationToken ct) {
//       co_await Delay(0.5, ct);                              // game seconds; stands still while paused
//       int score = co_await RunOnWorker([] { return ReadScoreFile(); });  // back on the main thread
//       co_return score;
//     }
//
//     Task<void> ShowEnd(CancellationToken ct) {
//       co_await WhenAll({FadeOut(ct), DelayReal(1.0, ct)});  // both finished; first failure rethrown
//       int score = co_await LoadScore(ct);                   // OperationCanceled if ct was cancelled
//       ...
//     }
//
//     Forget(ShowEnd(source.Token()));   // runs until its first wait right here; errors are logged
//
// Pitfalls of coroutines in general:
// - A flow that touches a scene object after a co_await checks its weak handle first: the
//   object may have been destroyed while the flow was waiting.
// - Take parameters by value. A reference parameter, or `this` of a member coroutine, must
//   outlive every wait of the frame; a lambda coroutine reads its captures through the
//   closure object, so `[&] () -> Task<void> {...}()` dangles after the first wait (pass
//   what it needs as parameters to a capture-less lambda instead).
// - A coroutine defined in a header (template, inline, or member defined in its class)
//   carries GRAFT_HEADER_COROUTINE, or the clang sanitizer build cannot compile it.
#include "engine/async/AsyncSemaphore.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/async/WhenAll.h"
#include "engine/async/Worker.h"
