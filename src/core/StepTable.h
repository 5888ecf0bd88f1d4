#pragma once
// A flow made of named steps that run in order (the set-up of a saved game, the reset of a
// session): one table both runs each step and names it, so what an observer is told is
// always the step that runs next. A step is plain or awaits; each finishes before the next
// begins, and a step that throws ends the flow with its exception. A context that can end
// early (its engine went with a reset of the scene during an await) says so with `Ended()`:
// the flow stops before the next step, which no observer is told of.
#include <concepts>
#include <functional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/async/Task.h"

namespace graft {

template <class Context>
struct Step {
  using Plain = void (*)(Context&);
  using Awaited = engine::Task<void> (*)(Context&);
  std::string_view name;
  std::variant<Plain, Awaited> run;
};

using StepObserver = std::function<void(std::string_view)>;

template <class Context>
bool FlowEnded(const Context& context) {
  if constexpr (requires { { context.Ended() } -> std::convertible_to<bool>; }) {
    return context.Ended();
  } else {
    return false;
  }
}

// The observer is copied: it may be replaced while a step waits.
template <class Context>
engine::Task<void> RunSteps(std::span<const Step<Context>> steps, Context& context, StepObserver observer) {
  for (const Step<Context>& step : steps) {
    if (FlowEnded(context)) co_return;
    if (observer) observer(step.name);
    if (const auto* plain = std::get_if<typename Step<Context>::Plain>(&step.run)) {
      (*plain)(context);
    } else {
      auto awaited = std::get<typename Step<Context>::Awaited>(step.run);
      co_await awaited(context);
    }
  }
}

template <class Context>
std::vector<std::string_view> StepNames(std::span<const Step<Context>> steps) {
  std::vector<std::string_view> names;
  for (const auto& step : steps) names.push_back(step.name);
  return names;
}

}  // namespace graft
