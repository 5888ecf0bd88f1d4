#pragma once
// Taps on the HQ piece: a press and release without a drag of more than dragThreshold
// pixels opens the HQ overview, unless a game modal is open or the interface is not there
// yet. A drag switches the HQ's outline off.
#include <glm/glm.hpp>

#include "engine/input/PointerRouter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace graft {

class HQ;

class HQInteract : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::DragHandler {
 public:
  float dragThreshold = 15.0f;  // pixels
  engine::Handle<HQ> hq;

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnClick();
  bool isDragging() const { return _isDragging; }

 protected:
  void Awake() override;

 private:
  void CacheRefs();
  glm::vec2 _pointerDownPos{0.0f};
  bool _isDragging = false;
};

}  // namespace graft
