#pragma once
// Scene objects: a name, an own active flag, a parent with ordered children, a transform,
// a tag, a layer and components. Objects are created through the scene and destroyed with
// Scene::Destroy (effective at the end of the frame).
//
// Lookups include inactive objects and walk in pre-order (an object before its children,
// children in order), so "the first X" is the same X every time.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  ~GameObject() override;

  // Creates an object under `parent` (the scene root when null).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // How many times any object has moved to another parent; only ever compared for equality.
  // What hangs on the chain of parents (which canvas is a root) is worked out again when it moves.
  static std::uint64_t ParentChanges();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // True from the moment a destroy was asked for it or an ancestor.
  bool IsDestroyRequested() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Parent: null for a top-level object of the scene.
  GameObject* parent() const;
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  std::vector<GameObject*> children() const;
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  // Reorders the children by `less` in one stable sort; no callbacks run.
  void SortChildren(const std::function<bool(const GameObject*, const GameObject*)>& less);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  bool IsChildOf(const GameObject* ancestor) const;  // true for self too
  // "Parent/Child/..." from the top of the scene.
  std::string Path() const;

  // Path relative to this object, "A/B/C"; null when any step is missing.
  GameObject* Find(std::string_view path) const;
  GameObject* FindChild(std::string_view name) const;
  // First descendant (not self) of that name, pre-order.
  GameObject* FindDescendant(std::string_view name) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Self first, then descendants in pre-order. Inactive objects are included unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = true) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const;
  // Self first, then each ancestor.
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Visits self and descendants in pre-order; the visitor returns false to skip a subtree.
  template <class F>
  void Walk(F&& visit);

 private:
  friend class Scene;
  friend struct SceneInternals;
  friend class Component;
  explicit GameObject(std::string name);
  Component* AttachComponent(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy(bool parentActive);
  // Counts a change of the hierarchy when it touches a watched object (see Transform::Watch).
  static void NoteHierarchyChange(const GameObject* a, const GameObject* b = nullptr);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool beingDestroyed_ = false;  // its destruction is running now
  GameObject* parent_ = nullptr;  // the scene's hidden root for top-level objects
  Transform transform_{this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  AttachComponent(std::move(owned));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->destroying_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->destroying_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_) {
    if (c->destroying_) continue;
    if (auto* t = ComponentCast<T>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (auto& ch : children_) {
    ch->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent())
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class F>
void GameObject::Walk(F&& visit) {
  if (!visit(this)) return;
  // Index loop: a visitor may add children; those are visited too.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(visit);
}

}  // namespace engine
