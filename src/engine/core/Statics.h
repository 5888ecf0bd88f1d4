#pragma once
// Process-wide state of static services. Every static service keeps its state in one
// StaticState<T>; engine::ResetStatics() puts every such state back to T{} so that a test
// (or a new session in the same process) starts from a clean world.
#include <functional>

namespace engine {

// Lower `order` resets first. The engine's own scene and scheduler reset at order 0,
// before game services (order 100 by default), so components destroyed during the
// scene reset can still reach their services.
void RegisterStaticReset(std::function<void()> reset, int order = 100);
void ResetStatics();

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
