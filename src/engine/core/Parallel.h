#pragma once
// Independent jobs shared out over a few threads, the calling one among them; returns once
// every job ran. For start-up work whose jobs only read shared state and each write their
// own results (decoding images, casting a grid's rays), so the outcome does not depend on
// which thread took which job. Without a thread to be had, the caller runs the rest.
#include <cstddef>
#include <functional>

namespace engine {

void RunJobsTogether(std::size_t jobs, std::size_t mostThreads, const std::function<void(std::size_t job)>& run);

}  // namespace engine
