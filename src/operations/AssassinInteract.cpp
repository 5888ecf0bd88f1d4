/*
 * Turns pointer presses into a delayed opening of the modal. OnPointerDown starts a routine and
 * raises _waitingOnSecondClick; the routine opens the modal only if the flag is still up when the
 * wait ends. A second press, a drag or a state that takes no taps goes through CancelInteraction,
 * which lowers the flag, stops the routine and clears the outline.
 */
#include "operations/AssassinInteract.h"

#include "core/GUIService.h"
#include "engine/scene/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "operations/Assassin.h"
#include "operations/AssassinModal.h"

namespace graft {

void AssassinInteract::Awake() {
  assassin = gameObject()->GetComponent<Assassin>();
  outline = gameObject()->GetComponentInChildren<engine::OutlineHighlight>(true);
  CacheUIRefs();
}

void AssassinInteract::CacheUIRefs() {
  // The modal lives among the children of the game's interface root, inactive ones included.
  if (engine::GameObject* g = engine::Scene::Find("GameGUI")) assassinModal = g->GetComponentInChildren<AssassinModal>(true);
}

bool AssassinInteract::IsInteractable() const {
  const Assassin* a = assassin.get();
  if (!a) return false;
  const auto state = a->state();
  return state == AssassinData::State::None || state == AssassinData::State::Moving;
}

void AssassinInteract::SetOutline(bool on) {
  if (auto* o = outline.get()) o->SetOn(on);
}

void AssassinInteract::CancelInteraction() {
  _waitingOnSecondClick = false;
  StopRoutine(_singleClickRoutine);
  _singleClickRoutine = {};
  SetOutline(false);
}

void AssassinInteract::OnPointerDown(const engine::PointerEvent& e) {
  if (!IsInteractable()) {
    CancelInteraction();
    return;
  }
  _pointerDownPos = e.position;
  _isDragging = false;
  SetOutline(true);
  if (_waitingOnSecondClick) {  // the second tap of a double tap: nothing opens
    CancelInteraction();
    return;
  }
  _waitingOnSecondClick = true;
  StopRoutine(_singleClickRoutine);
  _singleClickRoutine = StartRoutine(SingleClickAfterDelay(doubleClickDelay));
}

engine::Routine AssassinInteract::SingleClickAfterDelay(float waitTime) {
  co_await engine::wait::RealSeconds{waitTime};
  // The assassin may have reached its target or begun to leave during the wait.
  if (!IsInteractable()) {
    CancelInteraction();
    co_return;
  }
  if (!_waitingOnSecondClick) co_return;
  _waitingOnSecondClick = false;
  if (!assassinModal) CacheUIRefs();
  SetOutline(false);
  // Without an interface root there is no overlay to ask about, so the modal may open.
  if (!GUIService::GetInterfaceRoot() || !GUIService::OverlayIsActive()) {
    if (AssassinModal* modal = assassinModal.get()) modal->Show(gameObject());
  }
  _singleClickRoutine = {};
}

void AssassinInteract::OnDrag(const engine::PointerEvent& e) {
  if (!IsInteractable()) {
    CancelInteraction();
    return;
  }
  if (_isDragging) return;
  // With the default threshold a move of (9, 12) is exactly 15 and still a tap; (12, 12) is about
  // 17 and a drag.
  if (glm::length(e.position - _pointerDownPos) > dragThreshold) {
    _isDragging = true;
    CancelInteraction();
  }
}

void AssassinInteract::OnPointerUp(const engine::PointerEvent&) {
  // Lifting the finger doesn't end a tap: the routine goes on waiting.
  if (!_isDragging && !IsInteractable()) CancelInteraction();
}

}  // namespace graft
