#pragma once
// Components: behaviour attached to a scene object. Callback order over a component's life:
//   Awake (once, when created, even on an inactive object)
//   OnEnable (each time it becomes enabled and its object active in the hierarchy)
//   Start (once, before its first Update)
//   FixedUpdate (per fixed step of game time; none while paused), Update, LateUpdate (per frame)
//   OnDisable (synchronously, each time it stops being enabled-and-active; stops its routines)
//   OnDestroy (once, at the end of the frame its destroy was asked in)
//   OnApplicationPause / OnApplicationQuit (platform events)
// An exception thrown from a callback is caught and logged with the component's type and
// object name; the frame goes on.
#include <string>
#include <string_view>

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy (and not being destroyed).
  bool isActiveAndEnabled() const { return live_; }
  // Out of the Update walk for now (see SetUpdateAsleep).
  bool updateAsleep() const { return updateAsleep_; }

  // The demangled class name, used in logs.
  std::string TypeName() const;

  // The per-frame callbacks; the scene keeps one list per callback of the components that
  // may have it (internal to engine/scene).
  enum CallbackList { kFixedUpdateList, kUpdateList, kLateUpdateList, kCallbackLists };

  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The engine's own versions only note that the component has none: the frame then walks
  // it no more for that callback (so an override must not call these).
  virtual void FixedUpdate() { noCallback_ |= 1u << kFixedUpdateList; }
  virtual void Update() { noCallback_ |= 1u << kUpdateList; }
  virtual void LateUpdate() { noCallback_ |= 1u << kLateUpdateList; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Physics: a trigger collider on this object or `other` started or stopped overlapping.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  // An animation event of an Animator on this object (for example the end of an exit clip).
  virtual void OnAnimationEvent(std::string_view /*eventName*/) {}

  // Leaves the Update walk for a while without losing its place: a component with nothing
  // to do per frame (an animator holding a loop) sleeps, and wakes in the same order.
  void SetUpdateAsleep(bool asleep);
  // Whether this frame's Update walk is already past this component's place (a sleeper
  // woken now is behind it: it would have been called this frame already).
  bool UpdateWalkPassed() const;

 private:
  friend class GameObject;
  friend class Scene;
  friend struct SceneInternals;
  friend class Physics;
  friend class Animator;

  GameObject* owner_ = nullptr;
  std::size_t callbackIndex_[kCallbackLists] = {};  // slots in the scene's callback lists
  unsigned noCallback_ = 0;                         // bit n: list n's callback is the engine's
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;        // OnEnable delivered and OnDisable not yet
  bool destroying_ = false;
  bool updateAsleep_ = false;
  std::size_t sceneIndex_ = 0;  // slot in the scene's component list
  // Routines hosted and not yet destroyed, so that a disable without routines (nearly all
  // of them) skips the scan of the scene's routine list.
  std::uint32_t routineCount_ = 0;
};

}  // namespace engine
