#pragma once
// Canvases: screen-space roots of UI drawn over the 3D view.
//
// Root canvases are drawn in order of sortingOrder, then hierarchy order; within a canvas
// elements are drawn in hierarchy order (an object before its children, children in
// order). A nested canvas with overrideSorting draws its subtree as a layer of its own,
// sorted among root canvases by its sortingOrder (dropdown lists use this to stay on top).
//
// Once per frame (the Render phase, or when the renderer asks for the draw list first)
// every root canvas checks what changed: the structure and transforms of its objects are
// compared with what it saw last, components report changes themselves. Layout is
// computed only when something that feeds it changed, and the draw list is rebuilt only
// when something visible changed; an unchanged screen costs one walk over its objects.
#include <cstdint>
#include <memory>

#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The window size the UI lays out for. The display backend sets it; headless it is
// 1280 x 720 until someone says otherwise.
class Screen {
 public:
  static int width();
  static int height();
  static glm::vec2 size() { return {float(width()), float(height())}; }
  static void SetSize(int width, int height);
};

struct CanvasData {
  bool overrideSorting = false;
  int sortingOrder = 0;
  float scaleFactor = 1;  // used when the canvas has no CanvasScaler
};

class Canvas;
namespace detail {
void MarkLayoutDirty(const GameObject* object);
void MarkDrawDirty(const GameObject* object);
}  // namespace detail

class Canvas final : public UIBehaviour, private CanvasData {
 public:
  Canvas();
  ~Canvas() override;
  bool overrideSorting() const { return CanvasData::overrideSorting; }
  void SetOverrideSorting(bool on);
  int sortingOrder() const { return CanvasData::sortingOrder; }
  void SetSortingOrder(int order);
  // Screen pixels per canvas unit. Nested canvases report their root's.
  float scaleFactor() const;
  void SetScaleFactor(float factor);
  bool isRootCanvas() const;
  // The size of a root canvas in canvas units: the screen divided by the scale factor.
  glm::vec2 canvasSize() const;

  // Brings layout of every canvas up to date now (what changed since the last update).
  static void ForceUpdateCanvases();
  // The whole UI as one draw list, brought up to date first. The list stays valid until
  // the next call; its version changes whenever its content did.
  static const DrawList2D& FrameDrawList();
  static std::uint64_t DrawListVersion();

  // Counters for tests and benchmarks.
  struct Stats {
    std::uint64_t layoutPasses = 0;   // canvas layouts computed
    std::uint64_t drawBuilds = 0;     // canvas draw lists rebuilt
    std::uint64_t meshBuilds = 0;     // graphics whose geometry was regenerated
    std::uint64_t combinedBuilds = 0; // frame draw lists assembled
    std::uint64_t treeWalks = 0;      // canvas trees walked for changes made behind their back
  };
  static Stats GetStats();

  Component* CloneInto(GameObject* target) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct CanvasInternals;
  friend struct CanvasAccess;
  friend class UIBehaviour;
  friend class RectTransform;
  friend class Screen;
  friend void detail::MarkLayoutDirty(const GameObject*);
  friend void detail::MarkDrawDirty(const GameObject*);
  bool layoutDirty_ = true;
  bool drawDirty_ = true;
  bool rootCached_ = true;
  std::uint64_t syncedChanges_ = ~std::uint64_t{0};    // Transform::WatchedChanges() at the last walk
  std::uint64_t syncedStructure_ = ~std::uint64_t{0};  // CanvasInternals::StructureChanges() then
  float cachedScale_ = 1;
  // The scaler on this object as last looked up, and the structure count it was looked up
  // at: a scaler comes and goes only with a structure change (RefreshScale runs every frame).
  Handle<Component> scaler_;
  bool scalerFound_ = false;
  std::uint64_t scalerStructure_ = ~std::uint64_t{0};
  void RefreshScale();
  std::unique_ptr<struct CanvasLayerSet> layers_;  // what a root canvas drew last
};

// How a root canvas turns its reference resolution into a scale factor.
struct CanvasScalerData {
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0: follow width, 1: follow height, between: blend in log space
  float scaleFactor = 1;         // ConstantPixelSize
};

class CanvasScaler final : public UIBehaviour, public CanvasScalerData {
 public:
  float ComputeScaleFactor(glm::vec2 screen) const;
  // Call after changing the public fields.
  void Changed() { SetLayoutDirty(); }
  Component* CloneInto(GameObject* target) const override;

 private:
  // The last answer and what it came from, to the bit: a root canvas asks every frame.
  struct Answer {
    CanvasScalerData settings;
    glm::vec2 screen{0.0f};
    float factor = 1;
    bool valid = false;
  };
  mutable Answer last_;
  float Compute(glm::vec2 screen) const;
};

// Lets the pointer hit the graphics of its canvas. Disabled, its canvas lets every
// pointer through (nothing under it is a target).
class GraphicRaycaster final : public UIBehaviour {
 public:
  Component* CloneInto(GameObject* target) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

struct CanvasGroupData {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Alpha, interactivity and pointer blocking for a whole subtree; groups multiply (alpha)
// and combine (the flags) with the groups above them unless ignoreParentGroups is set.
class CanvasGroup final : public UIBehaviour, private CanvasGroupData {
 public:
  float alpha() const { return CanvasGroupData::alpha; }
  void SetAlpha(float a);
  bool interactable() const { return CanvasGroupData::interactable; }
  void SetInteractable(bool on);
  bool blocksRaycasts() const { return CanvasGroupData::blocksRaycasts; }
  void SetBlocksRaycasts(bool on);
  bool ignoreParentGroups() const { return CanvasGroupData::ignoreParentGroups; }
  void SetIgnoreParentGroups(bool on);

  // The combined state of the groups above `object` (and on it).
  static float EffectiveAlpha(const GameObject* object);
  static bool EffectiveInteractable(const GameObject* object);
  static bool EffectiveBlocksRaycasts(const GameObject* object);
  // Bumped whenever any group or any selectable's own flag changes; selectables compare
  // it to know when to look at their groups again.
  static std::uint64_t Epoch();
  static void BumpEpoch();

  Component* CloneInto(GameObject* target) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Clips the drawing and the hit testing of its children to its rectangle (its screen
// bounding box when rotated).
class RectMask2D final : public UIBehaviour {
 public:
  Component* CloneInto(GameObject* target) const override;
};

class LayoutRebuilder {
 public:
  // Computes the layout of the canvas that holds `rect` now, whether or not it looked
  // changed.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // Asks for a layout of that canvas at the next update.
  static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace engine::ui
