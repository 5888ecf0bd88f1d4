#pragma once
// Base of the UI toolkit's components, and the contract for copying UI objects.
//
// Every UI component lives on an object with a RectTransform (added when missing) and
// tells its canvas when something it owns changed: a change of layout inputs marks the
// canvas's layout dirty, a change of looks marks its drawing dirty. Nothing is recomputed
// until the canvas is brought up to date (once per frame, or on demand).
#include <unordered_map>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine::ui {

class RectTransform;
class Canvas;

// Original objects and components to their copies, for one ui::Instantiate.
class CloneMap {
 public:
  void Add(const Object* from, Object* to) { map_[from] = to; }
  Object* Find(const Object* from) const {
    auto it = map_.find(from);
    return it == map_.end() ? nullptr : it->second;
  }
  // Points `h` at the copy of its target when the target was copied; else leaves it.
  template <class T>
  void Remap(Handle<T>& h) const {
    if (T* t = h.get())
      if (Object* o = Find(t)) h = Handle<T>(dynamic_cast<T*>(o));
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

// A component that ui::Instantiate can copy. Game components that live on UI templates
// implement it too; components that do not are left off the copy (with a warning).
class ICloneable {
 public:
  virtual ~ICloneable() = default;
  // Adds a copy of this component's settings to `target` and returns it. Event listeners
  // are not copied: they belong to whoever added them.
  virtual Component* CloneInto(GameObject* target) const = 0;
  // Called once all objects are copied, so that references into the copied subtree can
  // be pointed at the copies.
  virtual void RemapReferences(const CloneMap& /*map*/) {}
};

class UIBehaviour : public Component, public ICloneable {
 public:
  // The RectTransform of this object. Remove a RectTransform only together with its object.
  // Inside a build batch, before Awake, it is looked up (the widget builders style their
  // parts while a screen is being built).
  RectTransform* rectTransform() const { return rect_ ? rect_ : LookUpRect(); }
  // The canvas at the top of this object's canvases, or null when not under one.
  Canvas* rootCanvas() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SetLayoutDirty() const;
  void SetDrawDirty() const;

 private:
  friend class RectTransform;
  RectTransform* LookUpRect() const;
  RectTransform* rect_ = nullptr;
};

namespace detail {
// Marks the canvas above `object` (when there is one) as needing layout or drawing.
void MarkLayoutDirty(const GameObject* object);
void MarkDrawDirty(const GameObject* object);
}  // namespace detail

}  // namespace engine::ui
