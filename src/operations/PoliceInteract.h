#pragma once
// Taps on a chopper: a quick tap bribes it at once when the player can pay ("Can't afford"
// otherwise); holding the finger on it for holdDelay of real time opens the chopper's
// modal, and the release after that does not bribe; a drag of more than dragThreshold
// pixels does neither. A chopper that is leaving, arresting or without state takes no taps,
// and nothing happens while a game modal is open.
#include <glm/glm.hpp>

#include "engine/input/PointerRouter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace graft {

class Police;

class PoliceInteract : public engine::Component,
                       public engine::PointerDownHandler,
                       public engine::PointerUpHandler,
                       public engine::DragHandler,
                       public engine::PointerExitHandler {
 public:
  engine::Handle<Police> police;
  float holdDelay = 0.55f;        // real seconds
  float dragThreshold = 15.0f;    // pixels

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerExit(const engine::PointerEvent& e) override;
  bool IsInteractable() const;
  engine::Routine HoldRoutine();
  void CancelHold();
  void SetOutline(bool on);
  void TryBribe();
  void ShowPoliceModal();
  bool holdTriggered() const { return _holdTriggered; }
  bool pointerIsDown() const { return _pointerIsDown; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  glm::vec2 _pointerDownPos{0.0f};
  bool _isDragging = false;
  bool _pointerIsDown = false;
  bool _holdTriggered = false;
  engine::RoutineId _holdRoutine{};
};

}  // namespace graft
