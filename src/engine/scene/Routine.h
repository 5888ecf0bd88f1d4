#pragma once
// Routines: coroutines that belong to a host component and run on frames.
//
//   engine::Routine Blink(Handle<Image> img) {
//     while (true) { co_await engine::wait::Seconds{0.5}; ... }
//   }
//   host->StartRoutine(Blink(img));
//
// A routine starts at once and runs synchronously up to its first wait. It is stopped by
// StopRoutine, StopAllRoutines, or when its host is disabled or destroyed; a stopped routine
// is never resumed and its frame (with its locals) is destroyed. Waits available:
// Seconds (game time: never elapses while paused), RealSeconds, NextFrame, EndOfFrame,
// Until(predicate, polled each frame).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class Component;
struct RoutineEntry;

namespace wait {
struct Seconds { double seconds; };
struct RealSeconds { double seconds; };
struct NextFrame {};
struct EndOfFrame {};
struct Until { std::function<bool()> condition; };
}  // namespace wait

enum class RoutineWait : std::uint8_t { None, NextFrame, EndOfFrame, GameTime, RealTime, Until };

class Routine {
 public:
  struct promise_type {
    RoutineEntry* entry = nullptr;
    RoutineWait wait = RoutineWait::None;
    double wakeAt = 0;
    std::uint64_t frameSet = 0;
    std::function<bool()> condition;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(wait::Seconds w);
    Awaiter await_transform(wait::RealSeconds w);
    Awaiter await_transform(wait::NextFrame);
    Awaiter await_transform(wait::EndOfFrame);
    Awaiter await_transform(wait::Until w);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // Hands the frame to the scheduler.
  Handle Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Identifies a started routine; stopping through a stale id does nothing.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
