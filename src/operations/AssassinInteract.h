#pragma once
// Taps on a walking assassin: a single tap, confirmed after the double-tap wait in real
// time, opens the assassin modal unless a game modal is open; a second tap within the
// wait or a drag of more than dragThreshold pixels cancels the gesture. An assassin at its
// target or leaving takes no taps.
#include <glm/glm.hpp>

#include "engine/input/PointerRouter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OutlineHighlight;
}

namespace graft {

class Assassin;
class AssassinModal;

class AssassinInteract : public engine::Component,
                         public engine::PointerDownHandler,
                         public engine::PointerUpHandler,
                         public engine::DragHandler {
 public:
  engine::Handle<Assassin> assassin;
  float dragThreshold = 15.0f;      // pixels
  float doubleClickDelay = 0.32f;   // real seconds
  engine::Handle<AssassinModal> assassinModal;
  engine::Handle<engine::OutlineHighlight> outline;

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  bool IsInteractable() const;
  void CancelInteraction();
  void CacheUIRefs();
  engine::Routine SingleClickAfterDelay(float waitTime);
  bool isWaitingOnSecondClick() const { return _waitingOnSecondClick; }
  bool isDragging() const { return _isDragging; }

 protected:
  void Awake() override;

 private:
  void SetOutline(bool on);
  glm::vec2 _pointerDownPos{0.0f};
  bool _isDragging = false;
  bool _waitingOnSecondClick = false;
  engine::RoutineId _singleClickRoutine{};
};

}  // namespace graft
