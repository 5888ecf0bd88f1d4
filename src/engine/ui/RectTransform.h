#pragma once
// The rectangle of a UI object inside its parent's rectangle.
//
//   size           = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot position = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//                    + anchoredPosition              (in the parent's local space)
//   offsetMin      = the rect's min corner minus the anchor-min corner
//   offsetMax      = the rect's max corner minus the anchor-max corner
// Local rectangles are relative to the pivot, y up. Scale and rotation about z are the
// object's Transform (localScale, localRotation); the Transform's local position mirrors
// the pivot position, and writing it moves anchoredPosition by the same amount.
// A root canvas drives its own RectTransform: it always covers the screen.
#include <array>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;
class Graphic;
class LayoutGroup;
class ContentSizeFitter;
class ILayoutElement;
class CanvasGroup;
class RectMask2D;
class GraphicRaycaster;
class ScrollRect;

struct RectTransformData {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};
};

class RectTransform final : public UIBehaviour, private RectTransformData {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  glm::vec2 anchorMin() const { return RectTransformData::anchorMin; }
  glm::vec2 anchorMax() const { return RectTransformData::anchorMax; }
  glm::vec2 pivot() const { return RectTransformData::pivot; }
  glm::vec2 anchoredPosition() const { return RectTransformData::anchoredPosition; }
  glm::vec2 sizeDelta() const { return RectTransformData::sizeDelta; }
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);
  // Size along one axis, keeping anchors and the pivot where it is.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, `inset` from it, `size` long along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Anchors 0..1 with every edge `margin` inside the parent (negative: outside).
  // Stretch(-2) is the overscan rectangle "full screen + 2".
  void Stretch(float margin = 0);
  // Anchors, pivot and offsets in one go.
  void Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
           glm::vec2 sizeDelta);

  // Shortcuts to the Transform.
  glm::vec3 localScale() const;
  void SetLocalScale(glm::vec3 s);
  float localRotationZ() const;  // degrees
  void SetLocalRotationZ(float degrees);

  Rect rect() const;                  // local, relative to the pivot
  glm::vec2 localPosition2D() const;  // the pivot in the parent's local space
  RectTransform* parentRect() const;
  // Local space to the root canvas's space (canvas units, origin at its bottom-left).
  Affine2D LocalToCanvas() const;
  // Local space to screen pixels (origin top-left, y down).
  Affine2D LocalToScreen() const;
  Rect WorldRect() const;   // bounding box in canvas units
  Rect ScreenRect() const;  // bounding box in screen pixels
  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right of the rect.
  std::array<glm::vec2, 4> ScreenCorners() const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;
  // False when the element is collapsed to nothing (zero scale).
  bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const;

  Component* CloneInto(GameObject* target) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Canvas;
  friend struct CanvasInternals;
  friend struct LayoutInternals;
  friend class UIBehaviour;
  friend struct SyncAccess;

  glm::vec2 Size(const Rect& parent) const;
  glm::vec2 PivotPosition(const Rect& parent) const;
  Affine2D LocalMatrix(const Rect& parent) const;
  Rect ParentLocalRect() const;
  Canvas* DrivingCanvas() const;
  void Changed();
  void Moved();
  bool MoveNeedsLayout() const;
  void MirrorToTransform();
  void MirrorToTransform(const Rect& parent);
  void RefreshRoles();

  // --- cache kept by the canvas update (never copied) ---
  std::vector<GameObject*> childObjects_;
  std::vector<RectTransform*> children_;  // null where a child has no RectTransform
  bool childrenDirty_ = true;
  bool rolesDirty_ = true;
  // A layout group or fitter on this rect or in its active children, as the last walk of
  // the canvas found it: the layout pass has nothing to do in a subtree without one. Until
  // the first walk, assumed.
  bool layoutBelow_ = true;
  glm::vec3 lastMirror_{0.0f};
  glm::vec3 lastScale_{1.0f};
  glm::quat lastRotation_{1, 0, 0, 0};
  Handle<Canvas> rootCanvas_;
  Canvas* canvas_ = nullptr;  // a Canvas on this object
  struct Roles {
    std::vector<std::pair<ILayoutElement*, Component*>> layoutElements;
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    RectMask2D* mask = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    ScrollRect* scrollRect = nullptr;
    class LayoutElement* layoutElement = nullptr;
  } roles_;
};

}  // namespace engine::ui
