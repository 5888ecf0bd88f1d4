#pragma once
// The fixture world (or the built-in map) with the map scene: the game camera, the player's
// controls and the leaders on their countries, with injected input and pointer routing
// through physics, as the game runs.
#include "../world/WorldFixture.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "presentation/CameraModel.h"
#include "presentation/CameraService.h"
#include "presentation/ControlService.h"
#include "screens/GameGUI.h"

namespace graft::testing {

class MapFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::Screen::SetSize(1280, 720);
    engine::Input::Install();
    engine::Input::SetDevices(false, true, true);
    engine::WorldPointerTarget::SetLookup([](const engine::Ray& ray, float maxDistance, std::uint32_t mask) {
      auto hit = engine::Physics::Raycast(ray, maxDistance, mask);
      return hit && hit->collider ? hit->collider->gameObject() : nullptr;
    });
  }
  void TearDown() override {
    engine::WorldPointerTarget::SetLookup(nullptr);
    WorldFixture::TearDown();
  }

  static CameraModel* Model() { return CameraService::GetCameraModel(); }
  static engine::Camera* Cam() { return Model()->SceneCamera(); }
  static glm::vec3 CameraPosition() { return Model()->transform().position(); }
  static void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(dt);
  }
  // Runs a game in the state the player plays it: menu closed, calendar running.
  static void Play() {
    GameEngineService::GetGameGUI()->ToggleGameMenu(false);
    GameEngine::Instance()->GameIsRunning = true;
  }
  // The screen point of a world point; z is the distance in front of the camera.
  static glm::vec3 OnScreen(const glm::vec3& world) { return Cam()->WorldToScreenPoint(world); }
  static bool IsOnScreen(const glm::vec3& world) {
    const glm::vec3 p = OnScreen(world);
    return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(engine::Screen::width()) &&
           p.y <= static_cast<float>(engine::Screen::height());
  }
};

}  // namespace graft::testing
