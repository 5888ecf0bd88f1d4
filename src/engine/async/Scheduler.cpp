#include "engine/async/Scheduler.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/async/WaitNode.h"
#include "engine/async/Worker.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {
namespace {

// Clocks are sums of frame deltas; a deadline reached up to rounding counts as reached.
constexpr double kDueTolerance = 1e-9;

struct SchedulerState {
  SchedulerState() = default;
  SchedulerState(const SchedulerState&) = delete;
  SchedulerState& operator=(const SchedulerState&) = delete;
  // engine::ResetStatics() assigns a fresh value. For the scheduler that must be a real
  // reset: the suspended frames are unwound, not forgotten with their memory.
  SchedulerState& operator=(SchedulerState&&) noexcept {
    TaskScheduler::Reset();
    return *this;
  }

  std::uint64_t nextSeq = 1;  // never restarts, so "registered during this pump" stays exact
  bool resetting = false;
  WaitNode* polling = nullptr;  // the WaitUntil whose predicate is running
  WaitList posted;              // outcome decided, resumed at the next pump
  WaitList nextFrame;
  WaitList endOfFrame;
  WaitList until;
  WaitList untilKept;  // polled this pump and still false
  WaitList worker;     // jobs in flight
  DelayHeap gameDelays;
  DelayHeap realDelays;
  WaitList dueDelays;  // taken off a heap this pump, resumed one by one
  SemaphoreState* semaphores = nullptr;  // those with waiters
};

// Never destroyed: a semaphore held by another static may still hand a slot over while the
// process exits. The worker thread has its own static and is joined at exit.
StaticState<SchedulerState>& Holder() {
  static auto* holder = new StaticState<SchedulerState>(0);
  return *holder;
}
SchedulerState& S() { return Holder().Get(); }

void Post(SchedulerState& s, WaitNode& n) {
  n.seq = s.nextSeq++;
  s.posted.PushBack(&n);
}

void RemoveFromContainer(SchedulerState& s, WaitNode& n) {
  if (n.inHeap) {
    (n.kind == WaitKind::GameDelay ? s.gameDelays : s.realDelays).Remove(&n);
    return;
  }
  if (WaitList* list = n.list) {
    list->Remove(&n);
    if (n.kind == WaitKind::Semaphore && list->Empty()) SchedulerUnlinkSemaphore(*n.semaphore);
  }
}

void OnCancel(void* owner) {
  auto& n = *static_cast<WaitNode*>(owner);
  auto& s = S();
  if (&n == s.polling) {
    n.cancelPending = true;
    return;
  }
  if (!n.inHeap && !n.list) return;  // already on its way out
  RemoveFromContainer(s, n);
  n.outcome = WaitOutcome::Canceled;
  Post(s, n);
}

void Complete(WaitNode& n, WaitOutcome outcome) {
  SchedulerUnregisterCancel(n);
  n.outcome = outcome;
  n.handle.resume();
}

void DrainPosted(SchedulerState& s, std::uint64_t limit) {
  while (WaitNode* n = s.posted.head) {
    if (n->seq >= limit) break;
    s.posted.Remove(n);
    n->handle.resume();
  }
}

// Due delays move to a list first and are resumed from there one by one: the coroutines
// resumed before one may still cancel it or reset the scheduler.
void PumpDelays(SchedulerState& s, DelayHeap& heap, bool game, std::uint64_t limit) {
  if (heap.Empty()) return;
  const double now = game ? Time::time() : Time::unscaledTime();
  const std::uint64_t frame = Time::frameCount();
  std::vector<WaitNode*> notYet;  // due, but registered in this frame or this pump
  while (!heap.Empty() && heap.TopDue() <= now + kDueTolerance) {
    WaitNode* n = heap.PopTop();
    const bool moved = game ? n->start < now : n->startFrame < frame;
    if (n->seq < limit && moved) {
      s.dueDelays.PushBack(n);
    } else {
      notYet.push_back(n);
    }
  }
  for (WaitNode* n : notYet) heap.Push(n);
  while (WaitNode* n = s.dueDelays.PopFront()) Complete(*n, WaitOutcome::Done);
}

void PumpUntil(SchedulerState& s, std::uint64_t limit) {
  while (WaitNode* n = s.until.head) {
    if (n->seq >= limit) break;
    s.until.Remove(n);
    s.polling = n;
    bool ready = false;
    std::exception_ptr error;
    try {
      ready = (*n->predicate)();
    } catch (...) {
      error = std::current_exception();
    }
    s.polling = nullptr;
    if (n->cancelPending) {
      n->cancelPending = false;
      Complete(*n, WaitOutcome::Canceled);
    } else if (error) {
      n->error = std::move(error);
      Complete(*n, WaitOutcome::Faulted);
    } else if (ready) {
      Complete(*n, WaitOutcome::Done);
    } else {
      s.untilKept.PushBack(n);
    }
  }
  s.until.SpliceFront(s.untilKept);
}

// The awaiter behind every scheduler wait.
class WaitAwaiter {
 public:
  WaitAwaiter(WaitKind kind, double seconds, CancellationToken token)
      : token_(std::move(token)), seconds_(std::max(0.0, seconds)) {
    node_.kind = kind;
  }
  WaitAwaiter(const std::function<bool()>* predicate, CancellationToken token) : token_(std::move(token)) {
    node_.kind = WaitKind::Until;
    node_.predicate = predicate;
  }
  WaitAwaiter(const WaitAwaiter&) = delete;
  WaitAwaiter& operator=(const WaitAwaiter&) = delete;

  bool await_ready() {
    if (node_.kind != WaitKind::Until || token_.IsCancellationRequested()) return false;
    if (!(*node_.predicate)()) return false;
    node_.outcome = WaitOutcome::Done;
    return true;
  }
  bool await_suspend(std::coroutine_handle<> h) {
    node_.handle = h;
    if (node_.kind == WaitKind::GameDelay) {
      node_.start = Time::time();
    } else if (node_.kind == WaitKind::RealDelay) {
      node_.start = Time::unscaledTime();
    }
    node_.due = node_.start + seconds_;
    node_.startFrame = Time::frameCount();
    return SchedulerRegister(node_, token_);
  }
  void await_resume() const {
    if (node_.outcome == WaitOutcome::Canceled) throw OperationCanceled();
    if (node_.outcome == WaitOutcome::Faulted) std::rethrow_exception(node_.error);
  }

 private:
  WaitNode node_;
  CancellationToken token_;
  double seconds_ = 0;
};

}  // namespace

bool SchedulerRegister(WaitNode& node, const CancellationToken& token) {
  auto& s = S();
  if (s.resetting || token.IsCancellationRequested()) {
    node.outcome = WaitOutcome::Canceled;
    return false;
  }
  node.outcome = WaitOutcome::Pending;
  node.seq = s.nextSeq++;
  switch (node.kind) {
    case WaitKind::NextFrame: s.nextFrame.PushBack(&node); break;
    case WaitKind::EndOfFrame: s.endOfFrame.PushBack(&node); break;
    case WaitKind::GameDelay:
    case WaitKind::RealDelay:
      (node.kind == WaitKind::GameDelay ? s.gameDelays : s.realDelays).Push(&node);
      break;
    case WaitKind::Until: s.until.PushBack(&node); break;
    case WaitKind::Worker: s.worker.PushBack(&node); break;
    case WaitKind::Semaphore:
      node.semaphore->waiters.PushBack(&node);
      SchedulerLinkSemaphore(*node.semaphore);
      break;
  }
  if (CancelState* cancel = token.State()) {
    node.cancel.callback = &OnCancel;
    node.cancel.owner = &node;
    cancel->Add(node.cancel);
  }
  return true;
}

void SchedulerPost(WaitNode& node) { Post(S(), node); }

bool SchedulerResetting() noexcept { return S().resetting; }

void SchedulerUnregisterCancel(WaitNode& node) noexcept { CancelState::Remove(node.cancel); }

void SchedulerLinkSemaphore(SemaphoreState& sem) noexcept {
  if (sem.linked) return;
  auto& s = S();
  sem.prevWaiting = nullptr;
  sem.nextWaiting = s.semaphores;
  if (s.semaphores) s.semaphores->prevWaiting = &sem;
  s.semaphores = &sem;
  sem.linked = true;
}

void SchedulerUnlinkSemaphore(SemaphoreState& sem) noexcept {
  if (!sem.linked) return;
  auto& s = S();
  if (sem.prevWaiting) {
    sem.prevWaiting->nextWaiting = sem.nextWaiting;
  } else {
    s.semaphores = sem.nextWaiting;
  }
  if (sem.nextWaiting) sem.nextWaiting->prevWaiting = sem.prevWaiting;
  sem.prevWaiting = sem.nextWaiting = nullptr;
  sem.linked = false;
}

}  // namespace detail

using detail::WaitAwaiter;
using detail::WaitKind;

Task<void> NextFrame(CancellationToken token) { co_await WaitAwaiter(WaitKind::NextFrame, 0, std::move(token)); }

Task<void> EndOfFrame(CancellationToken token) { co_await WaitAwaiter(WaitKind::EndOfFrame, 0, std::move(token)); }

Task<void> Delay(double gameSeconds, CancellationToken token) {
  co_await WaitAwaiter(WaitKind::GameDelay, gameSeconds, std::move(token));
}

Task<void> DelayReal(double realSeconds, CancellationToken token) {
  co_await WaitAwaiter(WaitKind::RealDelay, realSeconds, std::move(token));
}

Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
  co_await WaitAwaiter(&predicate, std::move(token));
}

void TaskScheduler::OnFrame() {
  auto& s = detail::S();
  const std::uint64_t limit = s.nextSeq;
  // Taken first: a job queued by a coroutine resumed below belongs to a later frame even
  // if the worker is quick.
  std::vector<std::shared_ptr<detail::WorkerJob>> finished;
  if (!s.worker.Empty()) finished = detail::WorkerTakeFinished();

  detail::DrainPosted(s, limit);
  for (auto& job : finished) {
    detail::WaitNode* n = job->node;
    if (!n) continue;  // dropped by a reset meanwhile
    job->node = nullptr;
    s.worker.Remove(n);
    n->error = job->error;
    detail::Complete(*n, job->error ? detail::WaitOutcome::Faulted : detail::WaitOutcome::Done);
  }
  while (detail::WaitNode* n = s.nextFrame.head) {
    if (n->seq >= limit) break;
    s.nextFrame.Remove(n);
    detail::Complete(*n, detail::WaitOutcome::Done);
  }
  detail::PumpDelays(s, s.gameDelays, true, limit);
  detail::PumpDelays(s, s.realDelays, false, limit);
  detail::PumpUntil(s, limit);
}

void TaskScheduler::OnEndOfFrame() {
  auto& s = detail::S();
  const std::uint64_t limit = s.nextSeq;
  detail::DrainPosted(s, limit);
  while (detail::WaitNode* n = s.endOfFrame.head) {
    if (n->seq >= limit) break;
    s.endOfFrame.Remove(n);
    detail::Complete(*n, detail::WaitOutcome::Done);
  }
}

std::size_t TaskScheduler::PendingCount() {
  auto& s = detail::S();
  std::size_t n = s.posted.size + s.nextFrame.size + s.endOfFrame.size + s.until.size + s.untilKept.size +
                  s.worker.size + s.gameDelays.Size() + s.realDelays.Size() + s.dueDelays.size +
                  (s.polling ? 1 : 0);
  for (auto* sem = s.semaphores; sem; sem = sem->nextWaiting) n += sem->waiters.size;
  return n;
}

void TaskScheduler::Reset() {
  using detail::WaitNode;
  using detail::WaitOutcome;
  auto& s = detail::S();
  if (s.resetting) return;
  s.resetting = true;
  detail::WorkerStop();

  std::vector<WaitNode*> dropped;
  auto drop = [&dropped](WaitNode* n) {
    detail::SchedulerUnregisterCancel(*n);
    n->outcome = WaitOutcome::Canceled;
    dropped.push_back(n);
  };
  auto dropAll = [&drop](detail::WaitList& list) {
    while (WaitNode* n = list.PopFront()) drop(n);
  };
  // Resumed coroutines cannot add waits (they throw at once while resetting), but a
  // semaphore released during the unwinding may hand a slot over: repeat until quiet.
  for (;;) {
    dropped.clear();
    while (WaitNode* n = s.posted.PopFront()) dropped.push_back(n);  // outcome already decided
    dropAll(s.nextFrame);
    dropAll(s.endOfFrame);
    for (auto* heap : {&s.gameDelays, &s.realDelays}) {
      while (!heap->Empty()) drop(heap->PopTop());
    }
    dropAll(s.dueDelays);
    dropAll(s.until);
    dropAll(s.untilKept);
    for (WaitNode* n = s.worker.head; n; n = n->next) {
      if (n->job) n->job->node = nullptr;
      n->job = nullptr;
    }
    dropAll(s.worker);
    while (detail::SemaphoreState* sem = s.semaphores) {
      dropAll(sem->waiters);
      detail::SchedulerUnlinkSemaphore(*sem);
    }
    if (s.polling) s.polling->cancelPending = true;
    if (dropped.empty()) break;
    for (WaitNode* n : dropped) n->handle.resume();
  }
  s.resetting = false;
}

void TaskScheduler::WaitForWorker(std::chrono::milliseconds timeout) {
  if (!detail::S().worker.Empty()) detail::WorkerWaitForFinished(timeout);
}

bool TaskScheduler::RunFramesUntil(const std::function<bool()>& done, int maxFrames, double dt) {
  for (int frame = 0;; ++frame) {
    if (done()) return true;
    if (frame >= maxFrames) return false;
    if (!detail::S().worker.Empty()) detail::WorkerWaitForFinished(std::chrono::seconds(10));
    Time::BeginFrame(dt);
    OnFrame();
    OnEndOfFrame();
  }
}

}  // namespace engine
