#include "engine/async/Cancellation.h"

namespace engine {

const char* OperationCanceled::what() const noexcept { return "The operation was canceled."; }

namespace detail {

void CancelState::Add(CancelLink& link) noexcept {
  link.state = this;
  link.next = nullptr;
  link.prev = tail;
  if (tail) {
    tail->next = &link;
  } else {
    head = &link;
  }
  tail = &link;
}

void CancelState::Remove(CancelLink& link) noexcept {
  CancelState* s = link.state;
  if (!s) return;
  if (link.prev) {
    link.prev->next = link.next;
  } else {
    s->head = link.next;
  }
  if (link.next) {
    link.next->prev = link.prev;
  } else {
    s->tail = link.prev;
  }
  link.prev = link.next = nullptr;
  link.state = nullptr;
}

void CancelState::Cancel() {
  if (requested.exchange(true, std::memory_order_acq_rel)) return;
  // Registrations are served in the order they were made. A callback only moves its wait
  // to the scheduler's queue; nothing resumes here.
  while (CancelLink* link = head) {
    Remove(*link);
    link->callback(link->owner);
  }
}

}  // namespace detail

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}

void CancellationTokenSource::Cancel() {
  if (state_) state_->Cancel();
}

}  // namespace engine
