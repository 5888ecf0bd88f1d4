#pragma once
// Internal to engine/async: the record of one suspended wait.
//
// A wait node lives inside the awaiter, i.e. inside the waiting coroutine's frame. That is
// safe because a Task frame is never destroyed while suspended: it is only ever resumed
// (normally, or with OperationCanceled), so a node stays valid for exactly as long as it
// sits in one of the scheduler's containers. A node is in at most one container at a time.
#include <algorithm>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/async/Cancellation.h"

namespace engine::detail {

enum class WaitKind : std::uint8_t { NextFrame, EndOfFrame, GameDelay, RealDelay, Until, Worker, Semaphore };
enum class WaitOutcome : std::uint8_t { Pending, Done, Canceled, Faulted };

struct WaitList;
struct WorkerJob;
struct SemaphoreState;

struct WaitNode {
  WaitNode* prev = nullptr;
  WaitNode* next = nullptr;
  WaitList* list = nullptr;  // the list holding the node, if any
  std::coroutine_handle<> handle;
  std::uint64_t seq = 0;  // registration order; also the key that orders equal deadlines
  WaitKind kind = WaitKind::NextFrame;
  WaitOutcome outcome = WaitOutcome::Pending;
  bool inHeap = false;  // delays: in a DelayHeap, at heapIndex
  bool cancelPending = false;  // cancelled while its predicate was being polled
  double start = 0;            // clock value when the wait began (delays)
  double due = 0;              // clock value at which a delay is over
  std::uint64_t startFrame = 0;
  std::uint32_t heapSlot = 0;
  const std::function<bool()>* predicate = nullptr;  // Until
  WorkerJob* job = nullptr;                          // Worker
  SemaphoreState* semaphore = nullptr;               // Semaphore
  std::exception_ptr error;                          // Faulted
  CancelLink cancel;
};

struct WaitList {
  WaitNode* head = nullptr;
  WaitNode* tail = nullptr;
  std::size_t size = 0;

  bool Empty() const noexcept { return head == nullptr; }
  void PushBack(WaitNode* n) noexcept {
    n->list = this;
    n->next = nullptr;
    n->prev = tail;
    if (tail) {
      tail->next = n;
    } else {
      head = n;
    }
    tail = n;
    ++size;
  }
  void Remove(WaitNode* n) noexcept {
    if (n->prev) {
      n->prev->next = n->next;
    } else {
      head = n->next;
    }
    if (n->next) {
      n->next->prev = n->prev;
    } else {
      tail = n->prev;
    }
    n->prev = n->next = nullptr;
    n->list = nullptr;
    --size;
  }
  WaitNode* PopFront() noexcept {
    WaitNode* n = head;
    if (n) Remove(n);
    return n;
  }
  // Moves every node of `other` in front of this list's nodes, keeping their order.
  void SpliceFront(WaitList& other) noexcept {
    if (other.Empty()) return;
    for (WaitNode* n = other.head; n; n = n->next) n->list = this;
    other.tail->next = head;
    if (head) {
      head->prev = other.tail;
    } else {
      tail = other.tail;
    }
    head = other.head;
    size += other.size;
    other.head = other.tail = nullptr;
    other.size = 0;
  }
};

// Delays by deadline, equal deadlines in registration order. The heap holds the keys
// itself (sifting never touches the waiting frames) and a slot per delay; removing a
// delay empties its slot, and the dead entry is dropped when it reaches the top or when
// dead entries outnumber the live ones. Nothing is allocated per wait once warm.
class DelayHeap {
 public:
  bool Empty() noexcept {
    DropDeadTop();
    return entries_.empty();
  }
  std::size_t Size() const noexcept { return live_; }
  // Deadline of the earliest live delay; call only when !Empty().
  double TopDue() const noexcept { return entries_.front().due; }
  void Push(WaitNode* n) {
    std::uint32_t slot;
    if (free_.empty()) {
      slot = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back(n);
    } else {
      slot = free_.back();
      free_.pop_back();
      slots_[slot] = n;
    }
    entries_.push_back({n->due, n->seq, slot});
    std::push_heap(entries_.begin(), entries_.end(), Later);
    n->heapSlot = slot;
    n->inHeap = true;
    ++live_;
  }
  void Remove(WaitNode* n) noexcept {
    slots_[n->heapSlot] = nullptr;
    n->inHeap = false;
    --live_;
    if (entries_.size() > 64 && entries_.size() > 2 * live_) Compact();
  }
  // The earliest live delay, taken out; call only when !Empty().
  WaitNode* PopTop() noexcept {
    const std::uint32_t slot = entries_.front().slot;
    WaitNode* n = slots_[slot];
    PopEntry();
    n->inHeap = false;
    --live_;
    return n;
  }

 private:
  struct Entry {
    double due;
    std::uint64_t seq;
    std::uint32_t slot;
  };
  // A max-heap under "later" keeps the earliest entry on top.
  static bool Later(const Entry& a, const Entry& b) noexcept {
    return a.due > b.due || (a.due == b.due && a.seq > b.seq);
  }
  void PopEntry() noexcept {
    const std::uint32_t slot = entries_.front().slot;
    std::pop_heap(entries_.begin(), entries_.end(), Later);
    entries_.pop_back();
    slots_[slot] = nullptr;
    free_.push_back(slot);  // capacity grows with slots_, so this does not allocate
  }
  void DropDeadTop() noexcept {
    while (!entries_.empty() && slots_[entries_.front().slot] == nullptr) PopEntry();
  }
  void Compact() noexcept {
    std::size_t kept = 0;
    for (const Entry& e : entries_) {
      if (slots_[e.slot]) {
        entries_[kept++] = e;
      } else {
        free_.push_back(e.slot);
      }
    }
    entries_.resize(kept);
    std::make_heap(entries_.begin(), entries_.end(), Later);
  }

  std::vector<Entry> entries_;
  std::vector<WaitNode*> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
};

// Shared by an AsyncSemaphore, the locks it handed out and its waiting frames, so that
// none of them can outlive the counter they release.
struct SemaphoreState {
  int count = 0;
  int slots = 0;
  WaitList waiters;  // FIFO
  // Link in the scheduler's list of semaphores that have waiters (for Reset).
  SemaphoreState* prevWaiting = nullptr;
  SemaphoreState* nextWaiting = nullptr;
  bool linked = false;
};

// A job for the worker thread. Run() is called on the worker; everything else on the
// main thread. The hand-over through the worker's mutex orders the two.
struct WorkerJob {
  virtual ~WorkerJob() = default;
  virtual void Run() = 0;
  std::exception_ptr error;  // written by the worker when Run() threw
  WaitNode* node = nullptr;  // main thread only: the frame waiting for this job
};

// Scheduler entry points used by the awaiters (Scheduler.cpp).
// Registers `node` (kind, clocks and handle already set) and its cancellation. Returns
// false, with the outcome set to Canceled, when the wait must not suspend: the token was
// already cancelled or the scheduler is being reset.
bool SchedulerRegister(WaitNode& node, const CancellationToken& token);
// Queues `node`, whose outcome is decided, to be resumed at the next pump.
void SchedulerPost(WaitNode& node);
bool SchedulerResetting() noexcept;
// Semaphores with waiters are known to the scheduler so that Reset can drop them.
void SchedulerLinkSemaphore(SemaphoreState& s) noexcept;
void SchedulerUnlinkSemaphore(SemaphoreState& s) noexcept;
void SchedulerUnregisterCancel(WaitNode& node) noexcept;

}  // namespace engine::detail
