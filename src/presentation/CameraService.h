#pragma once
// The map camera's service. (Stand-in until the camera lands: a focus puts the main camera
// over the point at once; the asynchronous focuses do nothing.)
#include <string>

#include <glm/glm.hpp>

#include "engine/async/Task.h"

namespace engine {
class GameObject;
}

namespace graft {

class CameraService {
 public:
  // (Stand-in: puts the main camera straight over the position, looking down at it from
  // its current height, or from 12 units up.)
  static void FocusOn(const glm::vec3& position);
  // Focuses on the country's leader (the country's own point in the stand-in; the origin
  // for an empty or unknown name).
  static void FocusCountryLeader(const std::string& formatName);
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
