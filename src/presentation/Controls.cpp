#include "presentation/Controls.h"

#include "core/GameEngine.h"
#include "engine/core/Log.h"
#include "engine/input/ButtonAction.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "presentation/CameraModel.h"
#include "presentation/ControlService.h"

namespace graft {

Controls::Controls() : _togglePauseAction(std::make_unique<engine::ButtonAction>("TogglePause", "<Keyboard>/space")) {}

Controls::~Controls() = default;

void Controls::Awake() {
  if (!cameraModel) {
    if (auto* main = engine::Camera::main()) cameraModel = main->gameObject()->GetComponent<CameraModel>();
    if (!cameraModel) cameraModel = engine::Scene::FindComponent<CameraModel>();
    if (!cameraModel) engine::Log::Error("No CameraModel found in scene!");
  }
  _togglePauseAction->AddPerformed([] {
    if (ControlService::CanTogglePause()) GameEngineService::TogglePause();
  });
}

void Controls::OnEnable() { _togglePauseAction->Enable(); }

void Controls::OnDisable() { _togglePauseAction->Disable(); }

void Controls::Update() {
  auto* engine = GameEngine::Instance();
  if (engine && engine->FrozenCamera) return;
  auto* model = cameraModel.get();
  if (!model) return;
  ControlService::HandleCameraInput(model, panSpeed, panSpeedTouch, zoomSpeed, touchZoomSensitivity);
}

}  // namespace graft
