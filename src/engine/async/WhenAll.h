#pragma once
// WhenAll: one task that finishes after every task of a list has finished.
//
// It waits for all of them even when one fails early, then rethrows the exception of the
// first faulted task in list order. Only that exception counts as observed: a second
// failure is still reported as unobserved when its last handle dies, so it is never lost
// silently (unless it is a cancellation). The result list of WhenAll over Task<T> holds the
// results in list order.
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Task.h"

namespace engine {

GRAFT_HEADER_COROUTINE inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
  for (auto& t : tasks) co_await detail::Finished(t);
  for (auto& t : tasks) {
    if (t.IsFaulted()) t.Result();
  }
}

template <class T>
  requires(!std::is_void_v<T>)
GRAFT_HEADER_COROUTINE Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  for (auto& t : tasks) co_await detail::Finished(t);
  for (auto& t : tasks) {
    if (t.IsFaulted()) t.Result();
  }
  std::vector<T> results;
  results.reserve(tasks.size());
  for (auto& t : tasks) {
    if constexpr (std::is_copy_constructible_v<T>) {
      results.push_back(t.Result());
    } else {
      results.push_back(std::move(t.Result()));
    }
  }
  co_return results;
}

// WhenAll({a, b, c})
template <class T>
auto WhenAll(std::initializer_list<Task<T>> tasks) {
  return WhenAll(std::vector<Task<T>>(tasks));
}

}  // namespace engine
