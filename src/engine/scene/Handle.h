#pragma once
// Weak handles to scene objects and components. A handle reads as empty once its target
// has been destroyed (at the end of the frame its destroy was asked in); holding one never
// keeps the target alive. Keep handles, not raw pointers, across frames and awaits.
#include <memory>

namespace engine {

struct LifeToken {
  bool alive = true;
};

// Base of everything a handle can point at.
class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { token_->alive = false; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 private:
  std::shared_ptr<LifeToken> token_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : ptr_(target) {  // NOLINT: implicit by design, like a pointer
    if (target) token_ = static_cast<const Object*>(target)->lifeToken();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : Handle(other.get()) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Two handles are equal when they point at the same target (both empty counts as equal).
  bool operator==(const Handle& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void Reset() { token_.reset(); ptr_ = nullptr; }

 private:
  std::shared_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

}  // namespace engine
