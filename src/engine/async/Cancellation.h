#pragma once
// Cancellation of waits. A CancellationTokenSource owns the request; the tokens it hands
// out are cheap to copy and are passed to the waits (Delay, NextFrame, Acquire, ...).
//
// Threads: IsCancellationRequested and ThrowIfCancellationRequested may be called from
// any thread (a worker job may poll a token). Cancel() and everything that registers a
// wait run on the main thread only.
#include <atomic>
#include <exception>
#include <memory>

namespace engine {

// Thrown by a wait that was cancelled, and by the waits of a scheduler being reset.
class OperationCanceled : public std::exception {
 public:
  const char* what() const noexcept override;
};

namespace detail {

struct CancelState;

// One registration on a cancellation request: an intrusive link owned by whoever waits
// (a wait node), so registering allocates nothing. The callback runs at most once, on the
// main thread, inside Cancel(); it must not resume coroutines (the waits defer that to
// the next pump), which keeps Cancel() free of re-entrancy.
struct CancelLink {
  CancelLink* prev = nullptr;
  CancelLink* next = nullptr;
  CancelState* state = nullptr;  // non-null while registered
  void (*callback)(void* owner) = nullptr;
  void* owner = nullptr;
};

struct CancelState {
  std::atomic<bool> requested{false};
  CancelLink* head = nullptr;
  CancelLink* tail = nullptr;

  void Add(CancelLink& link) noexcept;
  // Idempotent: removing a link that is not registered does nothing.
  static void Remove(CancelLink& link) noexcept;
  void Cancel();
};

}  // namespace detail

class CancellationToken {
 public:
  // A token that is never cancelled.
  CancellationToken() = default;

  bool IsCancellationRequested() const noexcept {
    return state_ && state_->requested.load(std::memory_order_acquire);
  }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
  }
  bool CanBeCanceled() const noexcept { return state_ != nullptr; }

  // For the waits: the request this token watches (null for the never-cancelled token).
  detail::CancelState* State() const noexcept { return state_.get(); }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancelState> state_;
};

// Not copyable: one owner decides when to cancel. Destroying a source does not cancel it;
// its tokens simply never see a request.
class CancellationTokenSource {
 public:
  CancellationTokenSource();
  CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
  CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept = default;
  CancellationTokenSource(const CancellationTokenSource&) = delete;
  CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const noexcept {
    return state_ && state_->requested.load(std::memory_order_acquire);
  }
  // Main thread only. Every wait using one of this source's tokens ends with
  // OperationCanceled at the next pump (OnFrame or OnEndOfFrame, whichever runs first);
  // a wait started with an already cancelled token throws at once. Calling it again
  // does nothing.
  void Cancel();

 private:
  std::shared_ptr<detail::CancelState> state_;
};

}  // namespace engine
