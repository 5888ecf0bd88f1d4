#pragma once
// The map camera's facade for the rest of the game: focus on an object, a point or a
// country's leader, frame the world, and scale map pieces with the zoom. After a focus it
// raises ZoomChange with the distance factor.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/async/Task.h"

namespace engine {
class GameObject;
class Transform;
}

namespace graft {

class CameraModel;

class CameraService {
 public:
  // The CameraModel of "Main Camera", looked up again once the cached one is gone.
  static CameraModel* GetCameraModel();
  // 1 at the closest zoom, 0 at the farthest.
  static float GetDistanceFactor();
  // Sets the object's local scale from its base scale and the current zoom:
  // base × clamp((1 − distance factor) / 10, 0.5, 1.5). The bracket never reaches the lower
  // bound, so every zoom gives half the base scale.
  static void ScaleAccordingToCamera(engine::GameObject* object, const glm::vec3& baseScale);
  static void FocusOn(engine::Transform* transform);
  static void FocusOn(const glm::vec3& position);
  static engine::Task<void> FocusOnAsync(engine::Transform* transform);
  // The country's leader piece, or the map's origin for an empty or unknown name or a
  // country without a leader.
  static void FocusCountryLeader(const std::string& formatName);
  static engine::Task<void> FocusCountryLeaderAsync(const std::string& formatName);
  static engine::Task<void> FrameWorldAsync();

  // Where a country's leader piece stands; the world registers it (the camera sits below
  // the world and cannot look countries up itself). Empty when there is none.
  using LeaderLocator = std::function<bool(const std::string& formatName, glm::vec3& position)>;
  static void SetLeaderLocator(LeaderLocator locator);
};

}  // namespace graft
