#pragma once
// A counting semaphore for tasks, main thread only.
//
// `slots` holders at a time; further Acquire calls queue up and are served strictly in
// the order they arrived. A free slot is taken at once (the task continues synchronously);
// a slot freed by Release() is handed straight to the first waiter, which resumes at the
// next pump (OnFrame or OnEndOfFrame), so Release() never runs another coroutine itself.
// A waiter whose token is cancelled leaves the queue at once and ends with
// OperationCanceled at the next pump; a slot already handed to it stays its own.
//
//     AsyncSemaphore sem(1);
//     Task<void> Build() {
//       auto lock = co_await sem.Lock();   // released when `lock` goes out of scope
//       co_await Delay(2.0);
//     }
#include <cstddef>
#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/async/WaitNode.h"

namespace engine {

class AsyncSemaphore;

// Owns one slot of a semaphore until destroyed or released; movable.
class SemaphoreLock {
 public:
  SemaphoreLock() = default;
  SemaphoreLock(SemaphoreLock&& other) noexcept = default;
  SemaphoreLock& operator=(SemaphoreLock&& other) noexcept {
    if (this != &other) {
      Release();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  SemaphoreLock(const SemaphoreLock&) = delete;
  SemaphoreLock& operator=(const SemaphoreLock&) = delete;
  ~SemaphoreLock() { Release(); }

  bool OwnsSlot() const noexcept { return state_ != nullptr; }
  void Release();

 private:
  friend class AsyncSemaphore;
  explicit SemaphoreLock(std::shared_ptr<detail::SemaphoreState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::SemaphoreState> state_;
};

class AsyncSemaphore {
 public:
  explicit AsyncSemaphore(int slots);
  // Waiters still queued end with OperationCanceled at the next pump.
  ~AsyncSemaphore();
  AsyncSemaphore(const AsyncSemaphore&) = delete;
  AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

  // Finishes once the caller holds a slot; pair it with Release().
  Task<void> Acquire(CancellationToken token = {});
  // Like Acquire, the slot held by the returned lock.
  Task<SemaphoreLock> Lock(CancellationToken token = {});
  // Takes a free slot if there is one, never waits.
  bool TryAcquire();
  // Gives a slot back. Releasing more slots than the semaphore has is a caller's error:
  // it is logged and ignored.
  void Release();

  int CurrentCount() const noexcept;
  std::size_t WaitingCount() const noexcept;

 private:
  static Task<SemaphoreLock> LockSlot(std::shared_ptr<detail::SemaphoreState> state, CancellationToken token);
  std::shared_ptr<detail::SemaphoreState> state_;
};

}  // namespace engine
