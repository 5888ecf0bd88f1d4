/*
 * Tracks pointer, selection and interactable state for widgets and turns it into a tint on a
 * target graphic. Event handlers and setters change a flag or setting and then call
 * EvaluateAndTransition, which asks currentSelectionState for the winning state and fades to its
 * colour. Update catches interactability changes that come from canvas groups. Button and Toggle
 * add click behaviour on top, and Toggle also drives a second graphic through its tint alpha.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Canvas.h"

namespace engine::ui {

void Selectable::Awake() {
  UIBehaviour::Awake();
  // A graphic assigned beforehand is kept; the lookup on the same object is just the default.
  if (!SelectableData::targetGraphic) SelectableData::targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  UIBehaviour::OnEnable();
  pointerInside_ = pointerDown_ = false;
  // Selection may have changed while no callbacks were handled, so it is read from the event
  // system rather than assumed false.
  hasSelection_ = EventSystem::currentSelected() == gameObject();
  seenEpoch_ = CanvasGroup::Epoch();
  lastInteractable_ = IsInteractable();
  // Instant, so the widget appears in its proper colour without fading into it.
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  // Removes the state colour from the graphic, which may stay visible without this component. With
  // another transition the tint is not this class's to reset.
  if (auto* g = targetGraphic(); g && SelectableData::transition == Transition::ColorTint) g->SetTint(colors::White);
  UIBehaviour::OnDisable();
}

void Selectable::Update() {
  // Groups above may have changed their interactable flag.
  if (seenEpoch_ == CanvasGroup::Epoch()) return;
  // The epoch comparison keeps the group lookup off frames where no group has changed, and the
  // state is re-evaluated only if the combined result flipped.
  seenEpoch_ = CanvasGroup::Epoch();
  bool now = IsInteractable();
  if (now != lastInteractable_) {
    lastInteractable_ = now;
    EvaluateAndTransition(false);
  }
}

bool Selectable::IsInteractable() const {
  return SelectableData::interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

void Selectable::SetInteractable(bool on) {
  if (SelectableData::interactable == on) return;
  SelectableData::interactable = on;
  // A widget that is switched off must not hold on to the selection.
  if (!on && EventSystem::currentSelected() == gameObject()) EventSystem::SetSelected(nullptr);
  // Kept current so that Update later compares against the result already shown.
  lastInteractable_ = IsInteractable();
  EvaluateAndTransition(false);
}

void Selectable::SetTransition(Transition t) {
  SelectableData::transition = t;
  if (t == Transition::None)
    if (auto* g = targetGraphic()) g->SetTint(colors::White);
  EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& c) {
  SelectableData::colors = c;
  EvaluateAndTransition(true);
}

void Selectable::SetTargetGraphic(Graphic* g) {
  // The outgoing graphic would otherwise keep the colour of the last state.
  if (auto* old = targetGraphic(); old && old != g) old->SetTint(colors::White);
  SelectableData::targetGraphic = g;
  EvaluateAndTransition(true);
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order of the tests is the precedence: a widget that is hovered, selected and held down
  // reads as Pressed, and as Disabled once interaction is off.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
  if (!isActiveAndEnabled() || SelectableData::transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic();
  if (!g) return;
  const ColorBlock& cb = SelectableData::colors;
  Color c;
  switch (currentSelectionState()) {
    case SelectionState::Highlighted: c = cb.highlightedColor; break;
    case SelectionState::Pressed: c = cb.pressedColor; break;
    case SelectionState::Selected: c = cb.selectedColor; break;
    case SelectionState::Disabled: c = cb.disabledColor; break;
    default: c = cb.normalColor; break;
  }
  // A duration of 0 applies the colour at once.
  g->CrossFadeTint(c * cb.colorMultiplier, instant ? 0 : cb.fadeDuration, true);
}

void Selectable::Select() {
  if (IsInteractable()) EventSystem::SetSelected(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  // The widget is selected before it is marked as pressed, so the evaluation below sees both flags
  // and Pressed wins.
  EventSystem::SetSelected(gameObject());
  pointerDown_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Cleared without an interactable check: a widget disabled while held would otherwise come back
  // as Pressed when enabled again.
  pointerDown_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnSelect() {
  hasSelection_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnDeselect() {
  hasSelection_ = false;
  EvaluateAndTransition(false);
}

// ---- Button ------------------------------------------------------------------------------------

void Button::Click() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

// Listeners on onClick are not copied; the clone starts with an empty event.
Component* Button::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<Button>();
  c->CopySelectable(*this);
  return c;
}

// ---- Toggle ------------------------------------------------------------------------------------

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  // Setting the present value raises no event. Otherwise the state and checkmark are updated
  // first, so listeners see the new state.
  if (ToggleData::isOn == on) return;
  ToggleData::isOn = on;
  ShowGraphic();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGraphic(Graphic* g) {
  ToggleData::graphic = g;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  // The checkmark is hidden through a tint alpha of 0; its object stays active.
  if (Graphic* g = graphic()) g->SetTint({1, 1, 1, ToggleData::isOn ? 1.0f : 0.0f});
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Set skips unchanged values, so a default or cloned isOn reaches the graphic here.
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!ToggleData::isOn);
}

Component* Toggle::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<Toggle>();
  c->CopySelectable(*this);
  static_cast<ToggleData&>(*c) = static_cast<const ToggleData&>(*this);
  return c;
}

void Toggle::RemapReferences(const CloneMap& map) {
  // The base call covers targetGraphic, which this override would otherwise leave pointing into
  // the source hierarchy.
  Selectable::RemapReferences(map);
  map.Remap(ToggleData::graphic);
}

}  // namespace engine::ui
