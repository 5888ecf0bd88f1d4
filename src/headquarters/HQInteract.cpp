#include "headquarters/HQInteract.h"

#include "core/GUIService.h"
#include "engine/scene/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "headquarters/HQ.h"
#include "headquarters/HQModal.h"

namespace graft {

void HQInteract::Awake() {
  hq = gameObject()->GetComponent<HQ>();
  CacheRefs();
}

void HQInteract::CacheRefs() {
  // The modal lives among the children of the game's interface root, inactive ones included.
  if (engine::GameObject* g = engine::Scene::Find("GameGUI")) hqModal = g->GetComponentInChildren<HQModal>(true);
}

void HQInteract::OnPointerDown(const engine::PointerEvent& e) {
  _isDragging = false;
  _pointerDownPos = e.position;
}

void HQInteract::OnDrag(const engine::PointerEvent& e) {
  if (_isDragging) return;
  if (glm::length(e.position - _pointerDownPos) <= dragThreshold) return;
  _isDragging = true;
  if (auto* outline = gameObject()->GetComponentInChildren<engine::OutlineHighlight>(true)) outline->SetOn(false);
}

void HQInteract::OnPointerUp(const engine::PointerEvent&) {
  if (!_isDragging) OnClick();
}

void HQInteract::OnClick() {
  if (!GUIService::GetInterfaceRoot() || !hqModal) CacheRefs();
  HQModal* modal = hqModal.get();
  if (!GUIService::GetInterfaceRoot() || !modal || GUIService::OverlayIsActive()) return;
  modal->Show();
}

}  // namespace graft
