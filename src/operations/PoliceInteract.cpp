/*
 * Sorts one press on a chopper into a bribe, a modal or nothing. Pointer down resets the flags and
 * starts the hold timer; a long drag, the timer or the release then decides the outcome, and the
 * flags keep a later event from deciding it again. IsInteractable is asked again along the way
 * because the chopper's state can change during the press.
 */
#include "operations/PoliceInteract.h"

#include "core/GUIService.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "operations/Police.h"
#include "operations/PoliceModal.h"
#include "presentation/BubbleService.h"

namespace graft {

void PoliceInteract::Awake() { police = gameObject()->GetComponent<Police>(); }

bool PoliceInteract::IsInteractable() const {
  const Police* p = police.get();
  if (!p || !p->data) return false;
  const auto s = p->data->currentState;
  return s != PoliceData::State::None && s != PoliceData::State::GivingUp && s != PoliceData::State::ArrestingAssassin;
}

void PoliceInteract::SetOutline(bool on) {
  if (auto* outline = gameObject()->GetComponentInChildren<engine::OutlineHighlight>(true)) outline->SetOn(on);
}

void PoliceInteract::CancelHold() {
  if (_holdRoutine) StopRoutine(_holdRoutine);
  _holdRoutine = {};
}

void PoliceInteract::OnPointerDown(const engine::PointerEvent& e) {
  if (!IsInteractable()) return;
  _holdTriggered = false;
  _isDragging = false;
  _pointerIsDown = true;
  _pointerDownPos = e.position;
  SetOutline(true);
  CancelHold();
  _holdRoutine = StartRoutine(HoldRoutine());
}

engine::Routine PoliceInteract::HoldRoutine() {
  co_await engine::wait::RealSeconds{holdDelay};
  // The wait is over, so the id is dropped before anything else; a later CancelHold then has no
  // finished routine to stop.
  _holdRoutine = {};
  if (_pointerIsDown && !_isDragging && IsInteractable()) {
    // Set even when ShowPoliceModal opens nothing, so the release after a full hold does not
    // bribe.
    _holdTriggered = true;
    ShowPoliceModal();
    SetOutline(false);
  }
}

void PoliceInteract::OnDrag(const engine::PointerEvent& e) {
  if (!_pointerIsDown || !IsInteractable() || _isDragging) return;
  // The comparison is strict: a move of (9, 12) pixels has length 15 and still counts as a tap.
  if (glm::length(e.position - _pointerDownPos) > dragThreshold) {
    _isDragging = true;
    CancelHold();
    SetOutline(false);
  }
}

void PoliceInteract::OnPointerUp(const engine::PointerEvent&) {
  if (!_pointerIsDown) return;
  _pointerIsDown = false;
  CancelHold();
  SetOutline(false);
  if (IsInteractable() && !_isDragging && !_holdTriggered) TryBribe();
}

void PoliceInteract::OnPointerExit(const engine::PointerEvent&) {
  if (!_pointerIsDown) return;
  CancelHold();
  SetOutline(false);
}

void PoliceInteract::OnDisable() {
  CancelHold();
  SetOutline(false);
  _pointerIsDown = _isDragging = _holdTriggered = false;
}

void PoliceInteract::TryBribe() {
  // Not under a modal: the quick bribe would pay behind it.
  if (GUIService::OverlayIsActive()) return;
  Police* p = police.get();
  if (!p) return;
  // Bribe also refuses a leaving chopper, but OnPointerUp has already excluded that state, so
  // false here means the bribe could not be paid.
  if (!p->Bribe()) BubbleService::CreateSpeechBubble(gameObject(), "Can't afford", 0.6f);
}

void PoliceInteract::ShowPoliceModal() {
  if (!GUIService::GetInterfaceRoot() || GUIService::OverlayIsActive()) return;
  engine::GameObject* gui = engine::Scene::Find("GameGUI");
  auto* modal = gui ? gui->GetComponentInChildren<PoliceModal>(true) : nullptr;
  if (modal) modal->Show(gameObject());
}

}  // namespace graft
