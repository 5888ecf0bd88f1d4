/*
 * Counts free slots in a shared state and queues coroutines that find none. An acquire either
 * decrements the count at once or parks its wait node in the state's waiter list through the
 * scheduler. A release passes the slot to the oldest waiter without touching the count, so a
 * non-zero count means nobody is queued and a newcomer cannot overtake. Locks and acquiring
 * coroutines share ownership of the state, so they can outlive the semaphore.
 */
#include "engine/async/AsyncSemaphore.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace detail {
namespace {

class SemaphoreAwaiter {
 public:
  SemaphoreAwaiter(SemaphoreState& state, CancellationToken token) : state_(state), token_(std::move(token)) {}
  SemaphoreAwaiter(const SemaphoreAwaiter&) = delete;
  SemaphoreAwaiter& operator=(const SemaphoreAwaiter&) = delete;

  bool await_ready() noexcept {
    // A cancelled token also goes on to await_suspend, where SchedulerRegister marks the node
    // Canceled and returns false; the coroutine then continues at once and await_resume throws.
    if (token_.IsCancellationRequested() || state_.count == 0) return false;
    --state_.count;
    node_.outcome = WaitOutcome::Done;
    return true;
  }
  bool await_suspend(std::coroutine_handle<> h) {
    node_.handle = h;
    node_.kind = WaitKind::Semaphore;
    node_.semaphore = &state_;
    return SchedulerRegister(node_, token_);
  }
  void await_resume() const {
    if (node_.outcome == WaitOutcome::Canceled) throw OperationCanceled();
  }

 private:
  SemaphoreState& state_;
  CancellationToken token_;
  WaitNode node_;
};

// The coroutine keeps the state alive itself: the semaphore may be destroyed meanwhile.
Task<void> AcquireSlot(std::shared_ptr<SemaphoreState> state, CancellationToken token) {
  co_await SemaphoreAwaiter(*state, std::move(token));
}

void ReleaseSlot(SemaphoreState& s) {
  if (WaitNode* n = s.waiters.PopFront()) {
    // The scheduler links only semaphores that have waiters.
    if (s.waiters.Empty()) SchedulerUnlinkSemaphore(s);
    // Must precede posting: a later Cancel() would otherwise turn the granted wait into Canceled
    // and lose the slot.
    SchedulerUnregisterCancel(*n);
    n->outcome = WaitOutcome::Done;
    SchedulerPost(*n);
    return;
  }
  if (s.count >= s.slots) {
    Log::Error("AsyncSemaphore::Release: released more often than acquired (" + std::to_string(s.slots) +
               " slots); ignored");
    return;
  }
  ++s.count;
}

}  // namespace
}  // namespace detail

void SemaphoreLock::Release() {
  if (!state_) return;
  // The local pointer keeps the state alive during the hand-over, and the emptied member makes a
  // second Release() do nothing.
  auto state = std::move(state_);
  state_.reset();
  detail::ReleaseSlot(*state);
}

AsyncSemaphore::AsyncSemaphore(int slots) : state_(std::make_shared<detail::SemaphoreState>()) {
  if (slots < 1) throw std::invalid_argument("AsyncSemaphore: needs at least one slot, got " + std::to_string(slots));
  state_->slots = slots;
  state_->count = slots;
}

AsyncSemaphore::~AsyncSemaphore() {
  auto& s = *state_;
  while (detail::WaitNode* n = s.waiters.PopFront()) {
    detail::SchedulerUnregisterCancel(*n);
    n->outcome = detail::WaitOutcome::Canceled;
    detail::SchedulerPost(*n);
  }
  // The scheduler's list holds raw pointers, so the state must leave it before it can be freed.
  detail::SchedulerUnlinkSemaphore(s);
}

Task<void> AsyncSemaphore::Acquire(CancellationToken token) { return detail::AcquireSlot(state_, std::move(token)); }

Task<SemaphoreLock> AsyncSemaphore::LockSlot(std::shared_ptr<detail::SemaphoreState> state, CancellationToken token) {
  co_await detail::SemaphoreAwaiter(*state, std::move(token));
  co_return SemaphoreLock(std::move(state));
}

Task<SemaphoreLock> AsyncSemaphore::Lock(CancellationToken token) { return LockSlot(state_, std::move(token)); }

bool AsyncSemaphore::TryAcquire() {
  if (state_->count == 0) return false;
  --state_->count;
  return true;
}

void AsyncSemaphore::Release() { detail::ReleaseSlot(*state_); }

int AsyncSemaphore::CurrentCount() const noexcept { return state_->count; }

std::size_t AsyncSemaphore::WaitingCount() const noexcept { return state_->waiters.size; }

}  // namespace engine
