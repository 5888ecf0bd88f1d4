/*
 * Hands out job indices from one atomic counter to the caller and its helper threads, so whichever
 * finishes early takes the next job and none runs twice.
 */
#include "engine/core/Parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

void RunJobsTogether(std::size_t jobs, std::size_t mostThreads, const std::function<void(std::size_t job)>& run) {
  const std::size_t threads =
      std::min({jobs, mostThreads, std::size_t(std::max(1u, std::thread::hardware_concurrency()))});
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < jobs; i = next++) run(i);
  };
  std::vector<std::thread> helpers;
  for (std::size_t k = 1; k < threads; ++k) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  // The helpers use this frame's locals by reference, so they must end before it does.
  for (auto& helper : helpers) helper.join();
}

}  // namespace engine
