/*
 * Scrolls a content rect by rewriting its anchored position, and keeps the scrollbars and
 * listeners in step. UpdateBounds measures view and content in the viewport's local space into
 * view_ and content_, which CalculateOffset and the position maths read, so it has to run before
 * them. Drag, wheel and inertia move the content through SetContentPosition; scrollbars and the
 * normalized setters use SetNormalizedPosition. Both refresh bounds and bars before raising
 * onValueChanged. LateUpdate samples velocity during a drag and spends it afterwards.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasInternals.h"

namespace engine::ui {

RectTransform* ScrollRect::viewport() const {
  RectTransform* v = ScrollRectData::viewport.get();
  return v ? v : rectTransform();
}

void ScrollRect::SetContent(RectTransform* r) {
  ScrollRectData::content = r;
  SetLayoutDirty();
}

void ScrollRect::SetViewport(RectTransform* r) {
  ScrollRectData::viewport = r;
  SetLayoutDirty();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
  // Unlisten has to come before the assignment: it removes the listener only from a bar that is
  // still the assigned one, so the old bar would otherwise keep calling back into this object.
  Unlisten();
  ScrollRectData::verticalScrollbar = s;
  Listen();
  SetLayoutDirty();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
  Unlisten();
  ScrollRectData::horizontalScrollbar = s;
  Listen();
  SetLayoutDirty();
}

void ScrollRect::Listen() {
  // While inactive nothing is subscribed; OnEnable calls Listen again for bars assigned in the
  // meantime.
  if (!isActiveAndEnabled()) return;
  if (Scrollbar* v = verticalScrollbar()) {
    vToken_ = v->onValueChanged.AddListener([this](float value) { SetNormalizedPosition(value, 1); });
    listenedV_ = v;
  }
  if (Scrollbar* h = horizontalScrollbar()) {
    hToken_ = h->onValueChanged.AddListener([this](float value) { SetNormalizedPosition(value, 0); });
    listenedH_ = h;
  }
}

void ScrollRect::Unlisten() {
  // The raw listened pointer is dereferenced only when it equals what the handle resolves to now,
  // so a bar that the handle no longer yields is not touched.
  if (listenedV_ && listenedV_ == verticalScrollbar()) listenedV_->onValueChanged.RemoveListener(vToken_);
  if (listenedH_ && listenedH_ == horizontalScrollbar()) listenedH_->onValueChanged.RemoveListener(hToken_);
  listenedV_ = listenedH_ = nullptr;
  vToken_ = hToken_ = {};
}

void ScrollRect::OnEnable() {
  UIBehaviour::OnEnable();
  Listen();
}

void ScrollRect::OnDisable() {
  Unlisten();
  dragging_ = false;
  velocity_ = {0, 0};
  UIBehaviour::OnDisable();
}

void ScrollRect::UpdateBounds() {
  RectTransform* vp = viewport();
  RectTransform* c = content();
  if (!vp) return;
  Rect vr = vp->rect();
  view_ = {vr.min(), vr.max()};
  // Without content the bounds equal the view, so nothing counts as hidden and positions read as
  // top and left.
  if (!c) {
    content_ = view_;
    return;
  }
  // The content's rect in the viewport's space (content is assumed unrotated).
  Affine2D toCanvasView = vp->LocalToCanvas();
  // Maps content space to canvas space and from there into viewport space.
  Affine2D m = toCanvasView.Inverse() * c->LocalToCanvas();
  Rect cr = c->rect();
  // A negative scale can swap the mapped corners, so min and max are taken again per axis.
  glm::vec2 a = m.Apply(cr.min()), b = m.Apply(cr.max());
  content_ = {glm::min(a, b), glm::max(a, b)};
  // Content smaller than the view counts as view-sized, around its pivot.
  glm::vec2 size = content_.size(), viewSize = view_.size();
  glm::vec2 pos = content_.min;
  for (int i = 0; i < 2; ++i)
    if (size[i] < viewSize[i]) {
      float excess = viewSize[i] - size[i];
      // The padding is split by the pivot. With a view 100 high, content 60 high and pivot y 1,
      // min drops by 40 and the size becomes 100, so the top edge stays where it was.
      pos[i] -= excess * c->pivot()[i];
      size[i] = viewSize[i];
    }
  content_ = {pos, pos + size};
}

// Returns the correction to add to a move of delta so that no gap opens at a view edge; locked
// axes give 0. With a view of 0..100, content of 0..200 and a delta of 20 on x, the left edge
// would land at 20, so the offset is -20.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset{0};
  if (ScrollRectData::movementType == MovementType::Unrestricted) return offset;
  glm::vec2 mn = content_.min + delta, mx = content_.max + delta;
  if (ScrollRectData::horizontal) {
    float maxOffset = view_.max.x - mx.x, minOffset = view_.min.x - mn.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (ScrollRectData::vertical) {
    // The top edge is tested first here, as the left edge is on x, so it wins if content is too
    // short to meet both edges.
    float maxOffset = view_.max.y - mx.y, minOffset = view_.min.y - mn.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
  RectTransform* c = content();
  if (!c) return;
  glm::vec2 cur = c->anchoredPosition();
  // A locked axis keeps its current coordinate. If nothing is left to change, the method returns
  // before raising the event.
  if (!ScrollRectData::horizontal) p.x = cur.x;
  if (!ScrollRectData::vertical) p.y = cur.y;
  if (p == cur) return;
  c->SetAnchoredPosition(p);
  UpdateBounds();
  UpdateScrollbars();
  onValueChanged.Invoke({NormalizedPosition(0), NormalizedPosition(1)});
}

float ScrollRect::NormalizedPosition(int axis) {
  UpdateBounds();
  float contentSize = content_.size()[axis], viewSize = view_.size()[axis];
  if (contentSize <= viewSize + 0.001f) return axis == 1 ? 1.0f : 0.0f;  // all shown: at the top, at the left
  // The share of the hidden length lying before the view's min edge. A view of 0..100 over content
  // of -50..150 gives 50 / 100 = 0.5.
  return (view_.min[axis] - content_.min[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float v, int axis) {
  RectTransform* c = content();
  if (!c) return;
  UpdateBounds();
  float hidden = content_.size()[axis] - view_.size()[axis];
  // The inverse of NormalizedPosition: with v 0.5, 100 units hidden and the view starting at 0,
  // the content's min edge belongs at -50. v is not clamped here; the public setters do that
  // first.
  float targetMin = view_.min[axis] - v * hidden;
  float move = targetMin - content_.min[axis];
  glm::vec2 p = c->anchoredPosition();
  p[axis] += move;
  if (std::fabs(move) > 0.001f) {
    c->SetAnchoredPosition(p);
    // Stops leftover inertia on this axis from carrying the content away from the requested
    // position.
    velocity_[axis] = 0;
    UpdateBounds();
    UpdateScrollbars();
    onValueChanged.Invoke({NormalizedPosition(0), NormalizedPosition(1)});
  }
}

namespace {
// Used by the public accessors only. NormalizedPosition also runs from AfterLayout, which follows
// a layout, so the update is kept out of that helper.
void BringLayoutUpToDate(RectTransform* rt) { CanvasInternals::UpdateLayouts(false); (void)rt; }
}  // namespace

float ScrollRect::verticalNormalizedPosition() {
  BringLayoutUpToDate(rectTransform());
  return NormalizedPosition(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
  BringLayoutUpToDate(rectTransform());
  SetNormalizedPosition(std::clamp(v, 0.0f, 1.0f), 1);
}
float ScrollRect::horizontalNormalizedPosition() {
  BringLayoutUpToDate(rectTransform());
  return NormalizedPosition(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  BringLayoutUpToDate(rectTransform());
  SetNormalizedPosition(std::clamp(v, 0.0f, 1.0f), 0);
}

void ScrollRect::UpdateScrollbars() {
  auto update = [this](Scrollbar* bar, int axis) {
    if (!bar) return;
    float contentSize = content_.size()[axis];
    float viewSize = view_.size()[axis];
    // The handle shows the visible share: a view of 100 over content of 400 gives 0.25. Empty
    // content fills the bar.
    bar->SetSize(contentSize > 0 ? std::clamp(viewSize / contentSize, 0.0f, 1.0f) : 1.0f);
    // Set without notifying, because the listener added in Listen would otherwise feed the value
    // straight back into SetNormalizedPosition.
    bar->SetValueWithoutNotify(NormalizedPosition(axis));
  };
  update(verticalScrollbar(), 1);
  update(horizontalScrollbar(), 0);
}

void ScrollRect::AfterLayout() {
  if (!content()) return;
  UpdateBounds();
  glm::vec2 offset = CalculateOffset({0, 0});
  // A layout can resize the content and open a gap at an edge. During a drag the correction is
  // left to OnDrag, which works from its own start point. This path does not raise onValueChanged.
  if (offset != glm::vec2(0) && !dragging_) {
    RectTransform* c = content();
    c->SetAnchoredPosition(c->anchoredPosition() + offset);
    UpdateBounds();
  }
  UpdateScrollbars();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content()) return;
  velocity_ = {0, 0};
  glm::vec2 local;
  // From where the press began, so that the content stays under the finger.
  if (!viewport()->ScreenPointToLocalPoint(e.pressPosition, local)) return;
  // Cursor and content are recorded as a pair, and OnDrag measures from them instead of adding up
  // steps. A press at y 10 with the content at 0 puts the content at 25 once the pointer reaches
  // 35, before clamping.
  dragStartCursor_ = local;
  dragStartContent_ = content()->anchoredPosition();
  dragging_ = true;
  UpdateBounds();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content()) return;
  glm::vec2 local;
  if (!viewport()->ScreenPointToLocalPoint(e.position, local)) return;
  UpdateBounds();
  glm::vec2 position = dragStartContent_ + (local - dragStartCursor_);
  // CalculateOffset expects a move relative to the present bounds, hence the subtraction of the
  // current position.
  glm::vec2 offset = CalculateOffset(position - content()->anchoredPosition());
  SetContentPosition(position + offset);
}

// velocity_ is left alone so that LateUpdate can let the content glide on.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content()) return;
  UpdateBounds();
  glm::vec2 delta = e.scrollDelta;
  delta.y *= -1;  // a notch up shows what is above
  if (ScrollRectData::vertical && !ScrollRectData::horizontal) {
    // With one scrolling axis, the stronger wheel component drives it: (3, -1) on a vertical view
    // becomes (0, 3).
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (ScrollRectData::horizontal && !ScrollRectData::vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  glm::vec2 position = content()->anchoredPosition() + delta * ScrollRectData::scrollSensitivity;
  position += CalculateOffset(position - content()->anchoredPosition());
  velocity_ = {0, 0};
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content();
  if (!c) return;
  float dt = float(Time::unscaledDeltaTime());
  glm::vec2 pos = c->anchoredPosition();
  if (dragging_ && ScrollRectData::inertia && dt > 0) {
    glm::vec2 v = (pos - prevPosition_) / dt;
    // Blends toward the latest drag speed to smooth out jitter. A frame of 0.02 s has weight 0.2;
    // from 0.1 s on the new sample replaces the old value entirely.
    velocity_ += (v - velocity_) * std::min(1.0f, dt * 10);
  } else if (!dragging_ && velocity_ != glm::vec2(0) && dt > 0) {
    UpdateBounds();
    // Raising the rate to dt makes the decay independent of frame rate: two steps of 0.5 s
    // multiply to the same factor as one of 1 s.
    velocity_ *= std::pow(ScrollRectData::decelerationRate, dt);
    // Exponential decay never reaches zero by itself, so speeds below one unit per second are cut
    // off.
    if (glm::length(velocity_) < 1) velocity_ = {0, 0};
    glm::vec2 next = pos + velocity_ * dt;
    glm::vec2 offset = CalculateOffset(next - pos);
    for (int i = 0; i < 2; ++i)
      if (offset[i] != 0) velocity_[i] = 0;
    SetContentPosition(next + offset);
  }
  // Stored on idle frames too, so that the first sample of a drag covers one frame's movement.
  prevPosition_ = c->anchoredPosition();
}

// Copies the settings only; velocity, drag state and event listeners are not carried over. The
// copied handles still refer to the source's objects until RemapReferences runs.
Component* ScrollRect::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<ScrollRect>();
  static_cast<ScrollRectData&>(*c) = static_cast<const ScrollRectData&>(*this);
  return c;
}

void ScrollRect::RemapReferences(const CloneMap& map) {
  map.Remap(ScrollRectData::content);
  map.Remap(ScrollRectData::viewport);
  map.Remap(ScrollRectData::horizontalScrollbar);
  map.Remap(ScrollRectData::verticalScrollbar);
}

}  // namespace engine::ui
