#pragma once
// The one scene of the process: top-level objects, lookups, destruction and the frame phases.
// The frame loop (engine/loop/FrameLoop) drives the phases; game code uses the lookups,
// Destroy and templates.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Scene {
 public:
  // The hidden object that holds the top-level objects. Not itself part of any path.
  static GameObject* Root();
  static std::vector<GameObject*> RootObjects();

  // Root-relative path, "GameGUI/GameModals/CountryModal".
  static GameObject* Find(std::string_view path);
  // First object of that name anywhere, pre-order, inactive ones included.
  static GameObject* FindByName(std::string_view name);
  template <class T>
  static T* FindComponent(bool includeInactive = true) {
    return Root()->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  static std::vector<T*> FindComponents(bool includeInactive = true) {
    return Root()->GetComponentsInChildren<T>(includeInactive);
  }

  // Destruction happens at the end of the current frame (or `delayGameSeconds` of game
  // time later): OnDisable for live components, then OnDestroy for all, children after
  // their parent, then the objects are freed and their handles read as empty.
  static void Destroy(GameObject* object, double delayGameSeconds = 0);
  static void Destroy(Component* component);
  // Immediately, for resets and tests; never call from inside a callback of that object.
  static void DestroyImmediate(GameObject* object);
  // Destroys every object immediately and stops every routine.
  static void Clear();

  // While a batch is open, components added get Awake and OnEnable only when the
  // outermost batch closes, after the whole hierarchy exists (as instantiation does).
  class BuildBatch {
   public:
    BuildBatch();
    ~BuildBatch();
    BuildBatch(const BuildBatch&) = delete;
    BuildBatch& operator=(const BuildBatch&) = delete;
  };

  // Templates: builders that make an object under a parent and return it. Instantiate
  // builds one inside a batch and names the result original name + "(Clone)".
  using TemplateBuilder = std::function<GameObject*(GameObject* parent)>;
  static void RegisterTemplate(std::string key, TemplateBuilder builder);
  static bool HasTemplate(std::string_view key);
  static std::vector<std::string> TemplateKeys();
  static GameObject* Instantiate(std::string_view key, GameObject* parent = nullptr);

  // Frame phases, in loop order.
  static void RunStarts();
  static void RunFixedUpdate();
  static void RunUpdate();
  static void RunRoutines();
  static void RunLateUpdate();
  static void RunEndOfFrame();
  static void SendApplicationPause(bool paused);
  static void SendApplicationQuit();

  static std::size_t ObjectCount();
  static std::size_t ComponentCount();
  static std::size_t RoutineCount();
  // Components added since the scene began (never goes down): a list of components found
  // by a search stays complete while this stays the same.
  static std::uint64_t ComponentsAdded();
};

}  // namespace engine
