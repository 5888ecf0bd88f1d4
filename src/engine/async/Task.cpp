/*
 * Examines a stored exception by rethrowing and catching it, once to build a log message and once
 * to test for cancellation, and throws the logic errors for misused task handles.
 */
#include "engine/async/Task.h"

#include <string>

#include "engine/async/Cancellation.h"
#include "engine/core/Log.h"

namespace engine::detail {

void ReportUnobservedTaskError(const std::exception_ptr& error, bool forgotten) noexcept {
  try {
    std::string what;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
      what = "unknown exception";
    }
    Log::Error((forgotten ? "Unhandled exception in forgotten task: " : "Unobserved exception in task: ") + what);
  } catch (...) {
    // Out of memory while reporting: nothing better to do from a destructor.
  }
}

bool IsCancellation(const std::exception_ptr& error) noexcept {
  // Rethrowing a null exception_ptr is undefined behaviour, so a missing error has to be answered
  // before the try; it counts as not cancelled.
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceled&) {
    return true;
  } catch (...) {
  }
  return false;
}

void ThrowEmptyTask() { throw std::logic_error("Task: the handle is empty (default-constructed or moved from)"); }

void ThrowNotFinished() { throw std::logic_error("Task::Result: the task has not finished yet; co_await it instead"); }

}  // namespace engine::detail
