/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into rectangles and matrices, and reports
 * changes to the canvas. Sizes are not cached: rect() and LocalToCanvas() climb the parents on
 * each call until a driving canvas or a missing parent rect ends the walk. Setters store their
 * value and then call Changed(), or Moved() for a pure move, which mirrors the pivot position into
 * the Transform and marks layout or drawing dirty. The enable, disable and destroy hooks mark the
 * parent's child list as out of date.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasInternals.h"

namespace engine::ui {

// With position 10, sizeDelta 100 and pivot 0.5 this gives 10 - 50 = -40, and offsetMax gives 60;
// the two differ by exactly sizeDelta.
glm::vec2 RectTransform::offsetMin() const {
  return RectTransformData::anchoredPosition - RectTransformData::sizeDelta * RectTransformData::pivot;
}

glm::vec2 RectTransform::offsetMax() const {
  return RectTransformData::anchoredPosition +
         RectTransformData::sizeDelta * (glm::vec2(1) - RectTransformData::pivot);
}

// Writing the same value again returns early and costs no layout. anchoredPosition and sizeDelta
// are kept, so moving an anchor moves or resizes the rect.
void RectTransform::SetAnchorMin(glm::vec2 v) {
  if (RectTransformData::anchorMin == v) return;
  RectTransformData::anchorMin = v;
  Changed();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
  if (RectTransformData::anchorMax == v) return;
  RectTransformData::anchorMax = v;
  Changed();
}

void RectTransform::SetAnchors(glm::vec2 mn, glm::vec2 mx) {
  if (RectTransformData::anchorMin == mn && RectTransformData::anchorMax == mx) return;
  RectTransformData::anchorMin = mn;
  RectTransformData::anchorMax = mx;
  Changed();
}

void RectTransform::SetPivot(glm::vec2 v) {
  if (RectTransformData::pivot == v) return;
  RectTransformData::pivot = v;
  Changed();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  if (RectTransformData::anchoredPosition == v) return;
  RectTransformData::anchoredPosition = v;
  Moved();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
  if (RectTransformData::sizeDelta == v) return;
  RectTransformData::sizeDelta = v;
  Changed();
}

// offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition +
// sizeDelta * (1 - pivot). Setting one keeps the other.
void RectTransform::SetOffsetMin(glm::vec2 v) {
  // How far the min corner travels, taken before either field changes. With position 10, size 100
  // and pivot 0.5, moving offsetMin from -40 to -20 gives offset 20, size 80 and position 20, and
  // offsetMax is still 20 + 40 = 60.
  glm::vec2 offset = v - (RectTransformData::anchoredPosition - RectTransformData::sizeDelta * RectTransformData::pivot);
  RectTransformData::sizeDelta -= offset;
  RectTransformData::anchoredPosition += offset * (glm::vec2(1) - RectTransformData::pivot);
  Changed();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  glm::vec2 offset =
      v - (RectTransformData::anchoredPosition + RectTransformData::sizeDelta * (glm::vec2(1) - RectTransformData::pivot));
  RectTransformData::sizeDelta += offset;
  RectTransformData::anchoredPosition += offset * RectTransformData::pivot;
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Rect p = ParentLocalRect();
  float parentSize = i == 0 ? p.width : p.height;
  // Solves the size formula for sizeDelta: for size 250 in a parent of 400 with anchors 0.25 to
  // 0.75, it is 250 - 200 = 50. With spread anchors the result holds only until the parent is
  // resized.
  float v = size - parentSize * (RectTransformData::anchorMax[i] - RectTransformData::anchorMin[i]);
  if (RectTransformData::sizeDelta[i] == v) return;
  RectTransformData::sizeDelta[i] = v;
  Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  // With y up, top and right are the far ends of their axes, at anchor 1. Both anchors go to the
  // same edge, so sizeDelta is the size itself; the other axis is left alone.
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  RectTransformData::anchorMin[axis] = anchor;
  RectTransformData::anchorMax[axis] = anchor;
  RectTransformData::sizeDelta[axis] = size;
  float p = RectTransformData::pivot[axis];
  // Right edge, inset 10, size 100, pivot 0.5: -10 - 50 = -60, which puts the rect's right side at
  // -10 from the parent's edge.
  RectTransformData::anchoredPosition[axis] = end ? -inset - size * (1 - p) : inset + size * p;
  Changed();
}

void RectTransform::Stretch(float margin) {
  RectTransformData::anchorMin = {0, 0};
  RectTransformData::anchorMax = {1, 1};
  // A margin of 10 makes the rect 20 smaller than its parent on each axis.
  RectTransformData::sizeDelta = {-2 * margin, -2 * margin};
  // offsetMin = (margin, margin) and offsetMax = (-margin, -margin), whatever the pivot.
  RectTransformData::anchoredPosition = glm::vec2(margin) + RectTransformData::sizeDelta * RectTransformData::pivot;
  Changed();
}

void RectTransform::Set(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pv, glm::vec2 pos, glm::vec2 size) {
  RectTransformData::anchorMin = aMin;
  RectTransformData::anchorMax = aMax;
  RectTransformData::pivot = pv;
  RectTransformData::anchoredPosition = pos;
  RectTransformData::sizeDelta = size;
  Changed();
}

glm::vec3 RectTransform::localScale() const { return gameObject()->transform().localScale(); }

void RectTransform::SetLocalScale(glm::vec3 s) { gameObject()->transform().SetLocalScale(s); }

float RectTransform::localRotationZ() const {
  const glm::quat& q = gameObject()->transform().localRotation();
  // A turn about z stores cos(a/2) in w and sin(a/2) in z, hence the doubling: at 90 degrees z
  // equals w, atan2 gives 45. The result can reach 360 either way, so 270 may read back as 270.
  return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

void RectTransform::SetLocalRotationZ(float degrees) {
  // Replaces the whole rotation, so any tilt about x or y is lost.
  gameObject()->transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

// ---- geometry ----------------------------------------------------------------------

Canvas* RectTransform::DrivingCanvas() const {
  return canvas_ && canvas_->isActiveAndEnabled() && canvas_->rootCached_ ? canvas_ : nullptr;
}

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject()->parent();
  // Looks at the direct parent only; a plain object between two rects cuts the chain.
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentLocalRect() const {
  RectTransform* p = parentRect();
  return p ? p->rect() : Rect{};
}

// A driving canvas ignores its anchors and sizeDelta. Otherwise nothing is clamped: a parent of
// 10, anchors 0 to 1 and sizeDelta -20 give -10.
glm::vec2 RectTransform::Size(const Rect& parent) const {
  if (Canvas* c = DrivingCanvas()) return c->canvasSize();
  return parent.size() * (RectTransformData::anchorMax - RectTransformData::anchorMin) + RectTransformData::sizeDelta;
}

glm::vec2 RectTransform::PivotPosition(const Rect& parent) const {
  // The pivot picks the point between the anchors: in a parent from -200 to 200 with anchors 0 to
  // 1, pivot 0.5 and position 10, the pivot lands at -200 + 200 + 10 = 10.
  glm::vec2 anchor = RectTransformData::anchorMin +
                     (RectTransformData::anchorMax - RectTransformData::anchorMin) * RectTransformData::pivot;
  return parent.min() + parent.size() * anchor + RectTransformData::anchoredPosition;
}

Rect RectTransform::rect() const {
  glm::vec2 size = Size(DrivingCanvas() ? Rect{} : ParentLocalRect());
  return {-RectTransformData::pivot.x * size.x, -RectTransformData::pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::localPosition2D() const { return PivotPosition(ParentLocalRect()); }

Affine2D RectTransform::LocalMatrix(const Rect& parent) const {
  const Transform& t = gameObject()->transform();
  glm::mat3 r = glm::mat3_cast(t.localRotation());
  glm::vec3 s = t.localScale();
  glm::vec2 p = PivotPosition(parent);
  // glm matrices are indexed by column, so r[0] is where the x axis goes. The position comes from
  // the anchors, not from the Transform, so it is right even when the mirror lags behind.
  return {r[0][0] * s.x, r[0][1] * s.x, r[1][0] * s.y, r[1][1] * s.y, p.x, p.y};
}

Affine2D RectTransform::LocalToCanvas() const {
  if (DrivingCanvas()) {
    glm::vec2 size = Size(Rect{});
    // Canvas space starts at the bottom-left corner but local space at the pivot: for 1920 x 1080
    // and pivot 0.5 the shift is (960, 540).
    return Affine2D::Translate(RectTransformData::pivot * size);
  }
  RectTransform* p = parentRect();
  if (!p) return LocalMatrix(Rect{});
  // The parent's matrix stands on the left, so a point passes through this rect's own matrix
  // first.
  return p->LocalToCanvas() * LocalMatrix(p->rect());
}

Affine2D RectTransform::LocalToScreen() const {
  Canvas* root = UIBehaviour::rootCanvas();
  float k = root ? root->scaleFactor() : 1.0f;
  // Flips y as well as scaling: with factor 2 and a screen 1080 high, canvas y 0 maps to 1080 and
  // y 540 to 0.
  Affine2D toScreen{k, 0, 0, -k, 0, float(Screen::height())};
  return toScreen * LocalToCanvas();
}


Rect RectTransform::WorldRect() const { return LocalToCanvas().Bounds(rect()); }

Rect RectTransform::ScreenRect() const { return LocalToScreen().Bounds(rect()); }

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
  Affine2D m = LocalToScreen();
  Rect r = rect();
  return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
          m.Apply({r.xMax(), r.yMin()})};
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const {
  Affine2D m = LocalToScreen();
  // A collapsed rect has no inverse. The determinant is an area scale, so a scale near 0.000001 on
  // both axes already reaches this limit. `local` is left unwritten.
  if (std::fabs(m.Determinant()) < 1e-12f) return false;
  local = m.Inverse().Apply(screenPoint);
  return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
  glm::vec2 local;
  // Tests in local space, so a rotated rect is hit by its real shape rather than its bounding box.
  // The && keeps an unset `local` from being read.
  return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

// ---- change tracking -----------------------------------------------------------------

void RectTransform::Changed() {
  // The field is already stored by now; suppression skips only the mirroring and the dirty mark.
  if (!CanvasInternals::DirtySuppressed()) {
    MirrorToTransform();
    SetLayoutDirty();
  }
}

// A move alone changes no size, so no layout input: the rect and its subtree only need
// drawing again, unless a layout group places this rect (its pass puts it back) or a
// scroll view above clamps its content after each layout. Roles not worked out yet count
// as "maybe".
void RectTransform::Moved() {
  if (CanvasInternals::DirtySuppressed()) return;
  MirrorToTransform();
  if (MoveNeedsLayout())
    SetLayoutDirty();
  else
    SetDrawDirty();
}

bool RectTransform::MoveNeedsLayout() const {
  const RectTransform* p = parentRect();
  // A group matters only on the direct parent, while the loop below starts again at that parent
  // because a scroll view counts at any height.
  if (!p || p->rolesDirty_ || p->roles_.group) return true;
  for (; p; p = p->parentRect())
    if (p->rolesDirty_ || p->roles_.scrollRect) return true;
  return false;
}

void RectTransform::MirrorToTransform() {
  if (DrivingCanvas()) return;
  MirrorToTransform(ParentLocalRect());
}

void RectTransform::MirrorToTransform(const Rect& parent) {
  Transform& t = gameObject()->transform();
  glm::vec2 p = PivotPosition(parent);
  glm::vec3 lp = t.localPosition();
  // Only x and y belong to the rect; z keeps whatever the Transform holds. The comparison avoids
  // needless writes.
  if (lp.x != p.x || lp.y != p.y) t.SetLocalPositionUnwatched({p.x, p.y, lp.z});
  lastMirror_ = {p.x, p.y, lp.z};
}

void RectTransform::Awake() {
  UIBehaviour::Awake();
  gameObject()->transform().Watch();
  Transform::NoteWatchedChange();  // the parent's list of child rects is out of date
  // From here on the rect decides the local position.
  lastScale_ = gameObject()->transform().localScale();
  lastRotation_ = gameObject()->transform().localRotation();
  MirrorToTransform();
}

// Both this rect's own child list and its parent's need rebuilding; OnDisable marks only the
// parent's, since enabling again comes through here.
void RectTransform::OnEnable() {
  UIBehaviour::OnEnable();
  childrenDirty_ = true;
  if (RectTransform* p = parentRect()) p->childrenDirty_ = true;
  CanvasInternals::NoteStructureChange();
}

void RectTransform::OnDisable() {
  UIBehaviour::OnDisable();
  if (RectTransform* p = parentRect()) p->childrenDirty_ = true;
  CanvasInternals::NoteStructureChange();
}

// The base runs last, the reverse of OnEnable, so the parent is looked up before its teardown.
void RectTransform::OnDestroy() {
  if (RectTransform* p = parentRect()) p->childrenDirty_ = true;
  CanvasInternals::NoteStructureChange();
  UIBehaviour::OnDestroy();
}

Component* RectTransform::CloneInto(GameObject* target) const {
  auto* c = target->GetComponent<RectTransform>();
  if (!c) c = target->AddComponent<RectTransform>();
  // Copies the five layout values only; cached children, roles and canvas pointers belong to the
  // source object.
  static_cast<RectTransformData&>(*c) = static_cast<const RectTransformData&>(*this);
  c->lastMirror_ = target->transform().localPosition();
  return c;
}

void RectTransform::RefreshRoles() {
  // Cleared before the call, so a mark set while the roles are being worked out is not lost.
  rolesDirty_ = false;
  CanvasInternals::RefreshRoles(this);
}

}  // namespace engine::ui
