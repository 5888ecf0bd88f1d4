#pragma once
// The map camera's service. (Stand-in until the camera lands: focusing does nothing and the
// camera stays where it is.)
#include <string>

#include <glm/glm.hpp>

#include "engine/async/Task.h"

namespace engine {
class GameObject;
}

namespace graft {

class CameraService {
 public:
  static void FocusOn(const glm::vec3& position);
  // Sets the object's local scale from its base scale and the current zoom:
  // base × clamp((1 − distance factor) / 10, 0.5, 1.5). The bracket never reaches the lower
  // bound, so every zoom gives half the base scale.
  static void ScaleAccordingToCamera(engine::GameObject* object, const glm::vec3& baseScale);
  // Moves the camera to the country's leader; completes when it arrives.
  static engine::Task<void> FocusCountryLeaderAsync(const std::string& formatName);
  // Frames the whole map, as a new game starts or a run is reset; completes when done.
  static engine::Task<void> FrameWorldAsync();
};

}  // namespace graft
