#pragma once
// Task<T>: an eager coroutine that belongs to the main thread.
//
// Contract:
// - Calling a coroutine that returns Task<T> runs its body at once, up to its first real
//   suspension; a body that never suspends returns an already finished task.
// - co_await on a finished task continues at once; otherwise the awaiting coroutine
//   resumes, synchronously, when the task finishes. A task may be awaited by any number
//   of coroutines; they resume in the order they started awaiting.
// - An exception that leaves the body finishes the task as faulted: co_await and Result()
//   rethrow it. It never escapes to the caller of the coroutine.
// - The coroutine frame owns itself until its body has finished: dropping every Task
//   handle does not stop or destroy a running coroutine. After it finished, the frame
//   (with the result) lives until the last handle is gone. Handles are reference counted
//   without atomics: tasks are created, awaited and dropped on the main thread only.
// - A task that ends faulted and whose exception nobody observed (co_await, Result) is
//   reported once with Log::Error when its last handle dies. Forget() hands a task off
//   for good; its failure is reported as "Unhandled exception in forgotten task: {what}".
//   An ending by OperationCanceled is a normal outcome of cancellation and is not reported.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// clang 14 cannot write the object file for a coroutine that lives in a COMDAT (a template,
// an inline function, a member defined in its class) under -fsanitize=function: the
// split-off resume/destroy parts refer to the original across sections. Coroutines defined
// in headers carry this marker so that the sanitizer build keeps working.
#if defined(__clang__)
#define GRAFT_HEADER_COROUTINE __attribute__((no_sanitize("function")))
#else
#define GRAFT_HEADER_COROUTINE
#endif

namespace engine {

template <class T = void>
class Task;

namespace detail {

// Frames alive (running, or finished and still referenced). Main thread only.
inline std::size_t g_liveTaskFrames = 0;

void ReportUnobservedTaskError(const std::exception_ptr& error, bool forgotten) noexcept;
bool IsCancellation(const std::exception_ptr& error) noexcept;

// The coroutines waiting for one task, in the order they started waiting. A slot is
// cleared (not erased) when its waiter leaves early, so indexes stay valid while the
// list is being resumed.
class Continuations {
 public:
  std::size_t Add(std::coroutine_handle<> h) {
    if (count_ == 0) {
      first_ = h;
    } else {
      rest_.push_back(h);
    }
    return count_++;
  }
  void Clear(std::size_t index, std::coroutine_handle<> h) noexcept {
    if (index >= count_) return;
    auto& slot = index == 0 ? first_ : rest_[index - 1];
    if (slot == h) slot = nullptr;
  }
  // The waiter if there is exactly one, removed from the list; otherwise null.
  std::coroutine_handle<> TakeSingle() noexcept {
    if (count_ != 1) return nullptr;
    count_ = 0;
    return std::exchange(first_, nullptr);
  }
  void ResumeAll() noexcept {
    // Nothing can be added meanwhile: the task is already marked done.
    for (std::size_t i = 0; i < count_; ++i) {
      auto& slot = i == 0 ? first_ : rest_[i - 1];
      auto h = slot;
      if (!h) continue;
      slot = nullptr;
      h.resume();
    }
    count_ = 0;
    first_ = nullptr;
    rest_.clear();
  }

 private:
  std::coroutine_handle<> first_;
  std::vector<std::coroutine_handle<>> rest_;
  std::size_t count_ = 0;
};

class PromiseBase {
 public:
  PromiseBase() noexcept { ++g_liveTaskFrames; }
  ~PromiseBase() { --g_liveTaskFrames; }
  PromiseBase(const PromiseBase&) = delete;
  PromiseBase& operator=(const PromiseBase&) = delete;

  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    PromiseBase* promise;
    bool await_ready() noexcept { return false; }
    // A single waiter (the usual case) is resumed by symmetric transfer, so a chain of
    // tasks finishing together does not nest one stack frame per link. The waiter holds
    // its own reference, so releasing the frame's one first keeps the result alive.
    std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept {
      PromiseBase* p = promise;
      p->done_ = true;
      std::coroutine_handle<> next = p->continuations_.TakeSingle();
      if (!next) p->continuations_.ResumeAll();
      p->Release();  // the frame's own reference; may destroy the frame
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {this}; }

  void unhandled_exception() noexcept {
    error_ = std::current_exception();
    canceled_ = IsCancellation(error_);
  }

  void AddRef() noexcept { ++refs_; }
  void Release() noexcept {
    if (--refs_ != 0) return;
    if (error_ && !observed_ && !canceled_) ReportUnobservedTaskError(error_, forgotten_);
    self_.destroy();
  }

  bool Done() const noexcept { return done_; }
  bool Faulted() const noexcept { return done_ && error_ != nullptr; }
  bool Canceled() const noexcept { return done_ && canceled_; }
  void MarkForgotten() noexcept { forgotten_ = true; }
  void RethrowIfFaulted() {
    if (error_) {
      observed_ = true;
      std::rethrow_exception(error_);
    }
  }
  Continuations& Waiters() noexcept { return continuations_; }

 protected:
  std::coroutine_handle<> self_;

 private:
  int refs_ = 1;  // the running frame holds one until it has finished
  bool done_ = false;
  bool observed_ = false;
  bool forgotten_ = false;
  bool canceled_ = false;
  std::exception_ptr error_;
  Continuations continuations_;
};

template <class T>
class Promise final : public PromiseBase {
 public:
  Task<T> get_return_object() noexcept;
  template <class U = T>
    requires std::is_constructible_v<T, U&&>
  void return_value(U&& value) {
    value_.emplace(std::forward<U>(value));
  }
  T& Value() noexcept { return *value_; }

 private:
  std::optional<T> value_;
};

template <>
class Promise<void> final : public PromiseBase {
 public:
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
};

[[noreturn]] void ThrowEmptyTask();
[[noreturn]] void ThrowNotFinished();

// What a co_await on a result yields: a copy, so that every awaiter sees the value; a
// move-only result is moved out to the first awaiter that takes it.
template <class T>
T TakeResult(Promise<T>& p) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return p.Value();
  } else {
    return std::move(p.Value());
  }
}

template <class T>
class TaskAwaiter;
template <class T>
class FinishedAwaiter;

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using value_type = T;

  // An empty handle: not a task. IsDone() is false; Result() and co_await throw.
  Task() noexcept = default;
  Task(const Task& other) noexcept : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  Task(Task&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Task& operator=(Task other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~Task() {
    if (p_) p_->Release();
  }

  bool Valid() const noexcept { return p_ != nullptr; }
  bool IsDone() const noexcept { return p_ && p_->Done(); }
  // Finished by an exception (OperationCanceled included).
  bool IsFaulted() const noexcept { return p_ && p_->Faulted(); }
  // Finished by OperationCanceled.
  bool IsCanceled() const noexcept { return p_ && p_->Canceled(); }

  // The result of a finished task, or its exception rethrown (which counts as observed).
  // Throws std::logic_error when the task has not finished or the handle is empty.
  decltype(auto) Result() const {
    if (!p_) detail::ThrowEmptyTask();
    if (!p_->Done()) detail::ThrowNotFinished();
    p_->RethrowIfFaulted();
    if constexpr (!std::is_void_v<T>) return (p_->Value());
  }

  template <class U = T>
    requires(!std::is_void_v<U>)
  GRAFT_HEADER_COROUTINE static Task FromResult(std::type_identity_t<U> value) {
    co_return std::move(value);
  }
  GRAFT_HEADER_COROUTINE static Task Completed()
    requires std::is_void_v<T>
  {
    co_return;
  }

  detail::TaskAwaiter<T> operator co_await() const noexcept { return detail::TaskAwaiter<T>(*this); }

 private:
  friend class detail::Promise<T>;
  friend class detail::TaskAwaiter<T>;
  friend class detail::FinishedAwaiter<T>;
  template <class U>
  friend void Forget(Task<U> task) noexcept;

  explicit Task(promise_type* p) noexcept : p_(p) {}
  promise_type* p_ = nullptr;
};

// Lets a task run on without anyone waiting for it. A failure is logged as
// "Unhandled exception in forgotten task: {what}" (cancellation is not logged).
template <class T>
void Forget(Task<T> task) noexcept {
  if (task.p_) task.p_->MarkForgotten();
}

// Frames alive right now: for tests and diagnostics (zero once every task finished and
// every handle was dropped).
inline std::size_t LiveTaskCount() noexcept { return detail::g_liveTaskFrames; }

namespace detail {

template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
  self_ = std::coroutine_handle<Promise<T>>::from_promise(*this);
  AddRef();
  return Task<T>(this);
}

inline Task<void> Promise<void>::get_return_object() noexcept {
  self_ = std::coroutine_handle<Promise<void>>::from_promise(*this);
  AddRef();
  return Task<void>(this);
}

// Holds a reference to the task while waiting. If the awaiting frame is destroyed while
// suspended (a coroutine type other than Task may do that), its slot is cleared so that
// the task never resumes a dead frame.
template <class T>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(const Task<T>& task) noexcept : task_(task) {}
  TaskAwaiter(const TaskAwaiter&) = delete;
  TaskAwaiter& operator=(const TaskAwaiter&) = delete;
  ~TaskAwaiter() {
    if (registered_) task_.p_->Waiters().Clear(index_, handle_);
  }

  bool await_ready() const {
    if (!task_.p_) ThrowEmptyTask();
    return task_.p_->Done();
  }
  void await_suspend(std::coroutine_handle<> h) {
    handle_ = h;
    index_ = task_.p_->Waiters().Add(h);
    registered_ = true;
  }
  T await_resume() {
    registered_ = false;
    task_.p_->RethrowIfFaulted();
    if constexpr (!std::is_void_v<T>) return TakeResult(*task_.p_);
  }

 private:
  Task<T> task_;
  std::coroutine_handle<> handle_;
  std::size_t index_ = 0;
  bool registered_ = false;
};

// Waits for a task to finish without taking its result or observing its exception.
template <class T>
class FinishedAwaiter {
 public:
  explicit FinishedAwaiter(const Task<T>& task) noexcept : task_(task) {}
  FinishedAwaiter(const FinishedAwaiter&) = delete;
  FinishedAwaiter& operator=(const FinishedAwaiter&) = delete;
  ~FinishedAwaiter() {
    if (registered_) task_.p_->Waiters().Clear(index_, handle_);
  }
  bool await_ready() const {
    if (!task_.p_) ThrowEmptyTask();
    return task_.p_->Done();
  }
  void await_suspend(std::coroutine_handle<> h) {
    handle_ = h;
    index_ = task_.p_->Waiters().Add(h);
    registered_ = true;
  }
  void await_resume() noexcept { registered_ = false; }

 private:
  Task<T> task_;
  std::coroutine_handle<> handle_;
  std::size_t index_ = 0;
  bool registered_ = false;
};

template <class T>
FinishedAwaiter<T> Finished(const Task<T>& task) noexcept {
  return FinishedAwaiter<T>(task);
}

}  // namespace detail
}  // namespace engine
