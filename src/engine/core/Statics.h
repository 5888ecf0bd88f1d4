#pragma once
// Process-wide state of static services. Every static service keeps its state in one
// StaticState<T>; engine::ResetStatics() puts every such state back to T{} so that a test
// (or a new session in the same process) starts from a clean world.
#include <functional>
#include <tuple>

namespace engine {

// Lower `order` resets first. The engine's own scene and scheduler reset at order 0,
// before game services (order 100 by default), so components destroyed during the
// scene reset can still reach their services.
void RegisterStaticReset(std::function<void()> reset, int order = 100);
void ResetStatics();

// For plain globals outside any StaticState (public settings that the renderer or the
// input router read directly): ResetStatics puts back the values they hold now. Call it in
// a namespace-scope initialiser right after their definitions, in the same file, so that
// "now" is their initial value:
//   float Graphics::bloomThreshold = 1.0f;
//   const bool kReset = RegisterResetToInitial(Graphics::bloomThreshold);
template <class... T>
bool RegisterResetToInitial(T&... globals) {
  RegisterStaticReset([&globals..., initial = std::tuple<T...>(globals...)] { std::tie(globals...) = initial; });
  return true;
}

template <class T>
class StaticState {
 public:
  explicit StaticState(int order = 100) : order_(order) {}
  T& Get() {
    if (!registered_) {
      registered_ = true;
      RegisterStaticReset([this] { value_ = T{}; }, order_);
    }
    return value_;
  }
  T& operator*() { return Get(); }
  T* operator->() { return &Get(); }

 private:
  T value_{};
  int order_;
  bool registered_ = false;
};

}  // namespace engine
