#pragma once
// Internal to engine/scene: the scene's process-wide state.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

namespace engine {

struct RoutineEntry {
  Routine::Handle handle;
  Component* host = nullptr;
  Handle<Component> hostHandle;
  std::uint64_t id = 0;
  std::size_t slot = 0;  // index in SceneState::routines
  bool running = false;
  bool stopped = false;
};

struct DelayedDestroy {
  Handle<GameObject> object;
  double dueGameTime;
};

struct SceneState {
  std::unique_ptr<GameObject> root;
  std::vector<Component*> components;  // scene slots; null where a component was removed
  std::size_t removedSlots = 0;
  // Per frame callback, the components that may override it, in registration order; null
  // where one left or turned out to have only the engine's version.
  std::vector<Component*> callbackLists[Component::kCallbackLists];
  // Beside each list, one byte per slot: 1 while the walk must call that component (live,
  // started and not known to lack the callback). The walks read only these bytes for the
  // components they pass over, not the components themselves.
  std::vector<unsigned char> callbackDue[Component::kCallbackLists];
  std::size_t callbackDueCount[Component::kCallbackLists] = {};  // the 1s in callbackDue
  std::size_t callbackRemoved[Component::kCallbackLists] = {};
  // Where this frame's Update walk is (its slot now, or done), for sleepers woken midway.
  static constexpr std::size_t kWalkDone = ~std::size_t{0};
  std::uint64_t updateWalkFrame = ~std::uint64_t{0};
  std::size_t updateWalkAt = kWalkDone;
  // Live components still waiting for Start (null where one left); RunStarts serves them in
  // slot order.
  std::vector<Component*> pendingStart;
  std::vector<Handle<GameObject>> pendingObjectDestroys;
  std::vector<Handle<Component>> pendingComponentDestroys;
  std::vector<DelayedDestroy> delayedDestroys;
  int batchDepth = 0;
  std::vector<Handle<Component>> pendingAwake;
  std::map<std::string, Scene::TemplateBuilder, std::less<>> templates;
  std::vector<std::unique_ptr<RoutineEntry>> routines;
  std::size_t finishedRoutines = 0;
  std::uint64_t nextRoutineId = 1;
  std::size_t objectCount = 0;
  std::uint64_t componentsAdded = 0;
};

SceneState& GetSceneState();

// Lifecycle steps shared by GameObject, Component and Scene.
struct SceneInternals {
  template <class F>
  static void Invoke(Component* c, const char* what, F&& call);
  static void Awake(Component* c);
  static void Enable(Component* c);
  static void Disable(Component* c);
  static void Register(Component* c);
  static void Unregister(Component* c);
  template <class F>
  static void RunCallback(int list, const char* what, F&& call);
  static void CompactCallbackLists();
  // Brings the component's bytes in callbackDue up to date after live_, started_ or
  // noCallback_ changed.
  static void SyncCallbackDue(Component* c);
  static void StopRoutinesOf(Component* c);
  static void DestroyRoutine(RoutineEntry& e);
  static void Resume(RoutineEntry& e);
  static void DestroyNow(GameObject* o);
  static std::unique_ptr<GameObject> MakeRoot();
};

}  // namespace engine
