#pragma once
// Internal to engine/ui: the canvases' shared state and the steps of their update.
#include <cstdint>
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine::ui {

class Graphic;

struct CanvasInternals {
  // While set (during a layout pass), rect changes do not mark canvases dirty: the pass
  // itself is what is changing them.
  static bool DirtySuppressed();
  struct SuppressDirty {
    SuppressDirty();
    ~SuppressDirty();
    SuppressDirty(const SuppressDirty&) = delete;
    SuppressDirty& operator=(const SuppressDirty&) = delete;
  };

  static void RefreshRoles(RectTransform* rt);
  static const std::vector<RectTransform*>& Children(const RectTransform* rt) { return rt->children_; }
  static const RectTransform::Roles& Roles(const RectTransform* rt) { return rt->roles_; }
  static bool LayoutBelow(const RectTransform* rt) { return rt->layoutBelow_; }
  static void MirrorToTransform(RectTransform* rt, const Rect& parent) { rt->MirrorToTransform(parent); }
  static const RectTransform::Roles& FreshRoles(const RectTransform* rt) {
    auto* m = const_cast<RectTransform*>(rt);
    if (m->rolesDirty_) m->RefreshRoles();
    return m->roles_;
  }
  static Canvas* OwnCanvas(const RectTransform* rt) { return rt->canvas_; }
  static glm::vec2 Size(const RectTransform* rt, const Rect& parent) { return rt->Size(parent); }

  // Structure checks and layout for every root canvas; `force` lays out even clean ones.
  static void UpdateLayouts(bool force);
  // Layout of the root canvas of `rt` (forced).
  static void UpdateLayoutOf(RectTransform* rt);
  // Layouts, then draw lists and hit lists, then the frame's combined list.
  static void UpdateAll();

  // Graphics under a screen point that accept the pointer, topmost first.
  static std::vector<Graphic*> Raycast(glm::vec2 screenPoint, bool firstOnly);

  static Canvas::Stats& MutableStats();

  // A rect's roles or its list of child rects went out of date (a UI piece enabled,
  // disabled, added or destroyed). With neither this count nor Transform::WatchedChanges()
  // moved since a canvas's last walk, the walk would find nothing.
  static void NoteStructureChange();
  static std::uint64_t StructureChanges();
};

}  // namespace engine::ui
