/*
 * Tells a tap on the piece from a drag. A press stores its position and clears the drag flag,
 * movement past the threshold sets the flag, and a release with the flag still clear counts as a
 * click.
 */
#include "headquarters/HQInteract.h"

#include "core/GUIService.h"
#include "engine/scene/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"

namespace graft {

void HQInteract::Awake() {
  hq = gameObject()->GetComponent<HQ>();
  CacheRefs();
}

void HQInteract::CacheRefs() {
  // The modal lives among the children of the game's interface root, inactive ones included.

}

void HQInteract::OnPointerDown(const engine::PointerEvent& e) {
  _isDragging = false;
  _pointerDownPos = e.position;
}

void HQInteract::OnDrag(const engine::PointerEvent& e) {
  if (_isDragging) return;
  // Measured from the press point, not from the last event, so slow movement adds up. An offset of
  // (12, 9) is exactly 15 pixels and still a tap; (12, 10) is about 15.6 and a drag. Moving back
  // does not undo it.
  if (glm::length(e.position - _pointerDownPos) <= dragThreshold) return;
  _isDragging = true;
  if (auto* outline = gameObject()->GetComponentInChildren<engine::OutlineHighlight>(true)) outline->SetOn(false);
}

void HQInteract::OnPointerUp(const engine::PointerEvent&) {
  if (!_isDragging) OnClick();
}

void HQInteract::OnClick() {
  if (!GUIService::GetInterfaceRoot() || GUIService::OverlayIsActive()) return;
  HQService::OpenOverview();
}

}  // namespace graft
