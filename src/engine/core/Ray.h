#pragma once
#include <glm/glm.hpp>

namespace engine {

// A half-line from `origin` along `direction` (unit length where a query needs it).
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0, 0, 1};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
