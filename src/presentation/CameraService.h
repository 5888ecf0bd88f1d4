#pragma once
// The map camera's service. (Stand-in until the camera lands: focusing does nothing.)
#include <glm/glm.hpp>

namespace graft {

class CameraService {
 public:
  static void FocusOn(const glm::vec3& position);
};

}  // namespace graft
