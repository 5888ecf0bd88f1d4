#pragma once
// One background thread for blocking work (file read-modify-write and the like).
//
// RunOnWorker(fn) queues fn on the worker: one long-lived thread, started on first use,
// running jobs one at a time in the order they were queued. The returned task finishes on
// the MAIN thread, in the first OnFrame after the job returned; an exception thrown by the
// job is rethrown there to whoever awaits the task. The job must not touch scene objects
// or tasks; it may log and poll a CancellationToken. Its function object and result are
// destroyed on the main thread.
//
// The worker is joined by TaskScheduler::Reset() (after its running job finished; queued
// jobs are dropped and their tasks end with OperationCanceled) and at process exit.
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/WaitNode.h"

namespace engine {
namespace detail {

template <class R>
struct TypedWorkerJob final : WorkerJob {
  explicit TypedWorkerJob(std::function<R()> f) : fn(std::move(f)) {}
  void Run() override {
    if constexpr (std::is_void_v<R>) {
      fn();
    } else {
      result.emplace(fn());
    }
  }
  std::function<R()> fn;
  std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> result{};
};

// Worker thread (Worker.cpp).
void WorkerPost(std::shared_ptr<WorkerJob> job);
std::vector<std::shared_ptr<WorkerJob>> WorkerTakeFinished();
// Blocks until a finished job is waiting to be taken or nothing is queued or running.
void WorkerWaitForFinished(std::chrono::milliseconds timeout);
// Waits for the running job, drops the queued ones and joins the thread. The finished
// jobs not yet taken are discarded as well.
void WorkerStop();

class WorkerAwaiter {
 public:
  explicit WorkerAwaiter(std::shared_ptr<WorkerJob> job) : job_(std::move(job)) {}
  WorkerAwaiter(const WorkerAwaiter&) = delete;
  WorkerAwaiter& operator=(const WorkerAwaiter&) = delete;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h);
  void await_resume() const;

 private:
  std::shared_ptr<WorkerJob> job_;
  WaitNode node_;
};

}  // namespace detail

template <class F>
GRAFT_HEADER_COROUTINE Task<std::invoke_result_t<F&>> RunOnWorker(F fn) {
  using R = std::invoke_result_t<F&>;
  auto job = std::make_shared<detail::TypedWorkerJob<R>>(std::function<R()>(std::move(fn)));
  co_await detail::WorkerAwaiter(job);
  if constexpr (!std::is_void_v<R>) co_return std::move(*job->result);
}

}  // namespace engine
