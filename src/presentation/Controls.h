#pragma once
// Drives the player's camera input every frame with its tuning, and owns the pause key
// ("TogglePause" on space). It lives on an always-active object of its own: the toolbar's
// "GameGUI/Top/Controls" is hidden with the toolbar.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class ButtonAction;
}

namespace graft {

class CameraModel;

class Controls : public engine::Component {
 public:
  Controls();
  ~Controls() override;

  engine::Handle<CameraModel> cameraModel;
  float panSpeed = 0.015f;       // world units per frame per unit of camera height
  float panSpeedTouch = 4.0f;    // touch and drag pan gain
  float zoomSpeed = 1.2f;        // factor of wheel and pinch zoom
  float touchZoomSensitivity = 50.0f;

  engine::ButtonAction& TogglePauseAction() { return *_togglePauseAction; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::unique_ptr<engine::ButtonAction> _togglePauseAction;
};

}  // namespace graft
