/*
 * Turns pointer positions into values and values into anchors, for a slider with free limits and a
 * scrollbar with a sized handle. In both classes value changes funnel through Set, which limits
 * the value, stops if it is unchanged, redraws and then optionally notifies. UpdateVisuals maps
 * the value to anchors, and the drag code does the reverse using offset_, the grab point's
 * distance from the handle centre, recorded when the press or drag starts. Direction is reduced to
 * an axis index and a reversed flag.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// The result indexes a vec2: 0 is x, 1 is y.
int AxisOf(SlideDirection d) {
  return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1;
}
bool Reversed(SlideDirection d) { return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom; }
}  // namespace

// ---- Slider ----------------------------------------------------------------------------------

float Slider::ClampValue(float v) const {
  // minValue may be larger than maxValue, while std::clamp needs ordered limits. With limits 10
  // and 0, an input of 12 gives 10.
  float lo = std::min(SliderData::minValue, SliderData::maxValue), hi = std::max(SliderData::minValue, SliderData::maxValue);
  v = std::clamp(v, lo, hi);
  if (SliderData::wholeNumbers) v = std::nearbyint(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  // Compared after limiting, so pushing further past an end raises no repeated events.
  if (SliderData::value == v) return;
  SliderData::value = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  float range = SliderData::maxValue - SliderData::minValue;
  // Equal limits would divide by zero, so such a slider reads as 0. Swapped limits work: min 10,
  // max 0 and value 7.5 give -2.5 / -10 = 0.25.
  if (std::fabs(range) < 1e-6f) return 0;
  return std::clamp((SliderData::value - SliderData::minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(SliderData::minValue + (SliderData::maxValue - SliderData::minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetMinValue(float v) {
  if (SliderData::minValue == v) return;
  SliderData::minValue = v;
  // Brings the value inside the new limits and notifies only if that changes it.
  Set(SliderData::value, true);
  // Needed even when the value stays, since its fraction changes: 5 in 0..10 sits at 0.5, but in
  // -10..10 at 0.75.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (SliderData::maxValue == v) return;
  SliderData::maxValue = v;
  Set(SliderData::value, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  if (SliderData::wholeNumbers == on) return;
  SliderData::wholeNumbers = on;
  // Turning the option on may round the value and notify; turning it off leaves the value as it
  // is.
  Set(SliderData::value, true);
  UpdateVisuals();
}

void Slider::SetDirection(SlideDirection d) {
  SliderData::direction = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
  SliderData::fillRect = r;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  SliderData::handleRect = r;
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Values that were copied or defaulted have not passed through ClampValue, so they are limited
  // here, silently. The explicit redraw covers the case where Set finds nothing to change.
  Set(SliderData::value, false);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int axis = AxisOf(SliderData::direction);
  bool rev = Reversed(SliderData::direction);
  float n = normalizedValue();
  if (RectTransform* fill = fillRect()) {
    // The cross axis stays stretched over 0..1. At 0.3 the fill spans 0..0.3, or 0.7..1 when
    // reversed.
    glm::vec2 mn{0, 0}, mx{1, 1};
    if (rev)
      mn[axis] = 1 - n;
    else
      mx[axis] = n;
    fill->SetAnchors(mn, mx);
  }
  if (RectTransform* handle = handleRect()) {
    glm::vec2 mn{0, 0}, mx{1, 1};
    // Both anchors coincide, so the handle sits at a point along the axis: 0.3, or 0.7 when
    // reversed.
    mn[axis] = mx[axis] = rev ? 1 - n : n;
    handle->SetAnchors(mn, mx);
  }
}

void Slider::UpdateDrag(glm::vec2 screen) {
  RectTransform* handle = handleRect();
  RectTransform* fill = fillRect();
  // The handle's parent is the track if there is one, otherwise the fill's parent. With neither,
  // dragging has nothing to measure against.
  RectTransform* area = handle && handle->parentRect() ? handle->parentRect() : fill ? fill->parentRect() : nullptr;
  if (!area) return;
  glm::vec2 local;
  if (!area->ScreenPointToLocalPoint(screen, local)) return;
  Rect r = area->rect();
  int axis = AxisOf(SliderData::direction);
  float length = axis == 0 ? r.width : r.height;
  // Guards the division below when the track has no extent.
  if (length <= 0) return;
  // Distance from the track's start to the handle centre. At 50 on a track 200 long, n is 0.25, or
  // 0.75 after reversal.
  float pos = (local - offset_)[axis] - r.min()[axis];
  float n = std::clamp(pos / length, 0.0f, 1.0f);
  SetNormalizedValue(Reversed(SliderData::direction) ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  Selectable::OnPointerDown(e);
  // Drops the offset of an earlier grab, so a press outside the handle brings it right under the
  // pointer.
  offset_ = {0, 0};
  RectTransform* handle = handleRect();
  glm::vec2 local;
  if (handle && handle->ContainsScreenPoint(e.position) && handle->ScreenPointToLocalPoint(e.position, local)) {
    // Grabbing the handle keeps it where it was grabbed.
    offset_ = local - handle->rect().center();
  } else {
    UpdateDrag(e.position);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  // Checked on each drag event, so disabling the slider halfway through a drag stops it from
  // following.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(e.position);
}

Component* Slider::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<Slider>();
  c->CopySelectable(*this);
  // Copies the settings; the grab offset and the event's listeners stay behind.
  static_cast<SliderData&>(*c) = static_cast<const SliderData&>(*this);
  return c;
}

void Slider::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(SliderData::fillRect);
  map.Remap(SliderData::handleRect);
}

// ---- Scrollbar ---------------------------------------------------------------------------------

int Scrollbar::axis() const { return AxisOf(ScrollbarData::direction); }
bool Scrollbar::reversed() const { return Reversed(ScrollbarData::direction); }

void Scrollbar::Set(float v, bool notify) {
  v = std::clamp(v, 0.0f, 1.0f);
  // Counts above 1 snap to evenly spaced stops: with 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives
  // 0.5. With 0 or 1 the bar is continuous, which also avoids dividing by zero.
  if (ScrollbarData::numberOfSteps > 1)
    v = std::nearbyint(v * float(ScrollbarData::numberOfSteps - 1)) / float(ScrollbarData::numberOfSteps - 1);
  if (ScrollbarData::value == v) return;
  ScrollbarData::value = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
  s = std::clamp(s, 0.0f, 1.0f);
  if (ScrollbarData::size == s) return;
  // Size affects the looks alone; the value stays and no event is raised.
  ScrollbarData::size = s;
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
  ScrollbarData::numberOfSteps = std::max(n, 0);
  // Snaps the current value to the new stops and notifies if it moved.
  Set(ScrollbarData::value, true);
}

void Scrollbar::SetDirection(SlideDirection d) {
  ScrollbarData::direction = d;
  UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
  ScrollbarData::handleRect = r;
  UpdateVisuals();
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect();
  if (!handle) return;
  int a = axis();
  float v = reversed() ? 1 - ScrollbarData::value : ScrollbarData::value;
  glm::vec2 mn{0, 0}, mx{1, 1};
  // The value spreads over the part of the track that the handle leaves free. Size 0.2 at value
  // 0.5 spans 0.4..0.6, and at value 1 it spans 0.8..1, so the handle never runs past the end.
  mn[a] = v * (1 - ScrollbarData::size);
  mx[a] = mn[a] + ScrollbarData::size;
  handle->SetAnchors(mn, mx);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  Selectable::OnPointerDown(e);
  RectTransform* handle = handleRect();
  // A press on the handle itself leaves the value alone; OnBeginDrag and OnDrag take it from
  // there.
  if (!handle || handle->ContainsScreenPoint(e.position)) return;
  // A press on the track moves one page toward the pointer.
  glm::vec2 local;
  if (!handle->ScreenPointToLocalPoint(e.position, local)) return;
  int a = axis();
  // The side is judged from the origin of the handle's local space.
  float dir = local[a] > 0 ? 1.0f : -1.0f;
  if (reversed()) dir = -dir;
  // A page is the handle's size but at least 0.1, so that a tiny handle still moves noticeably.
  // Size 0.2 takes 0.5 to 0.7, and Set limits the result at the ends.
  SetValue(ScrollbarData::value + dir * std::max(ScrollbarData::size, 0.1f));
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  offset_ = {0, 0};
  RectTransform* handle = handleRect();
  glm::vec2 local;
  // Uses the press position, because the pointer may have moved by the time the drag begins. If
  // the press missed the handle, the offset stays 0 and the handle centres on the pointer.
  if (handle && handle->ContainsScreenPoint(e.pressPosition) && handle->ScreenPointToLocalPoint(e.pressPosition, local))
    offset_ = local - handle->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  RectTransform* handle = handleRect();
  RectTransform* container = handle ? handle->parentRect() : nullptr;
  if (!container) return;
  glm::vec2 local;
  if (!container->ScreenPointToLocalPoint(e.position, local)) return;
  Rect r = container->rect();
  int a = axis();
  float length = a == 0 ? r.width : r.height;
  float remaining = length * (1 - ScrollbarData::size);
  // A handle that fills the track has no room to move, and the division below would fail.
  if (remaining <= 0) return;
  float handleSize = length * ScrollbarData::size;
  // Where the handle's lower corner should go, the inverse of UpdateVisuals. On a track of 100
  // with size 0.2, a pointer at 50 gives 50 - 10 = 40, and 40 / 80 = 0.5.
  float corner = (local - offset_)[a] - r.min()[a] - handleSize * 0.5f;
  float v = std::clamp(corner / remaining, 0.0f, 1.0f);
  SetValue(reversed() ? 1 - v : v);
}

Component* Scrollbar::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<Scrollbar>();
  c->CopySelectable(*this);
  static_cast<ScrollbarData&>(*c) = static_cast<const ScrollbarData&>(*this);
  return c;
}

void Scrollbar::RemapReferences(const CloneMap& map) {
  // Remaps the inherited target graphic as well as the handle, so that a clone drives its own
  // parts.
  Selectable::RemapReferences(map);
  map.Remap(ScrollbarData::handleRect);
}

}  // namespace engine::ui
