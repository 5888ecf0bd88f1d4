/*
 * Runs queued jobs one at a time on a background thread that the first post starts. A job moves
 * from the queue through Run() to the finished list, which the main thread takes whole; one mutex
 * guards both lists and the flags. Stopping joins the thread, and a later post starts a new one.
 */
#include "engine/async/Worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine::detail {
namespace {

class Worker {
 public:
  Worker() = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  // Process exit: the running job is allowed to finish; queued ones are dropped.
  ~Worker() { Stop(); }

  // Main thread only, like Stop(): they are the only users of thread_.
  void Post(std::shared_ptr<WorkerJob> job) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    if (!thread_.joinable()) {
      stop_ = false;
      thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
  }

  std::vector<std::shared_ptr<WorkerJob>> TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }

  void WaitForFinished(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // A running job is in neither list, hence running_. With three jobs queued this returns after
    // the first finishes, not after all three; a timeout returns silently.
    finishedCv_.wait_for(lock, timeout, [this] { return !finished_.empty() || (queue_.empty() && !running_); });
  }

  void Stop() {
    // Dropped jobs are destroyed after the lock is released: their function objects may
    // hold anything.
    std::deque<std::shared_ptr<WorkerJob>> dropped;
    std::vector<std::shared_ptr<WorkerJob>> finished;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      dropped.swap(queue_);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    // Locked only after the join, since the worker needs the mutex to file its last job. Declared
    // after both containers, the lock is released before they are destroyed.
    std::lock_guard lock(mutex_);
    finished.swap(finished_);
    stop_ = false;
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      std::shared_ptr<WorkerJob> job = std::move(queue_.front());
      queue_.pop_front();
      running_ = true;
      lock.unlock();
      try {
        job->Run();
      } catch (...) {
        job->error = std::current_exception();
      }
      lock.lock();
      running_ = false;
      // Moved while locked, so the worker keeps no reference and the job is not destroyed on this
      // thread.
      finished_.push_back(std::move(job));
      finishedCv_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finishedCv_;
  std::deque<std::shared_ptr<WorkerJob>> queue_;
  std::vector<std::shared_ptr<WorkerJob>> finished_;
  bool running_ = false;
  bool stop_ = false;
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

void WorkerPost(std::shared_ptr<WorkerJob> job) { TheWorker().Post(std::move(job)); }
std::vector<std::shared_ptr<WorkerJob>> WorkerTakeFinished() { return TheWorker().TakeFinished(); }
void WorkerWaitForFinished(std::chrono::milliseconds timeout) { TheWorker().WaitForFinished(timeout); }
void WorkerStop() { TheWorker().Stop(); }

bool WorkerAwaiter::await_suspend(std::coroutine_handle<> h) {
  node_.handle = h;
  node_.kind = WaitKind::Worker;
  node_.job = job_.get();
  // Registering comes first so that a refused wait never queues its job. Returning false continues
  // the coroutine at once, and await_resume then throws OperationCanceled.
  if (!SchedulerRegister(node_, CancellationToken{})) return false;
  job_->node = &node_;
  WorkerPost(job_);
  return true;
}

void WorkerAwaiter::await_resume() const {
  if (node_.outcome == WaitOutcome::Canceled) throw OperationCanceled();
  if (node_.outcome == WaitOutcome::Faulted) std::rethrow_exception(node_.error);
}

}  // namespace engine::detail
