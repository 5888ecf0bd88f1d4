#pragma once
// The pieces built in code (leaders, the HQ, assassins) are put together from unit shapes:
// a box, a cylinder or a sphere scaled to a size, centred at a local position, drawn with
// the default material in one colour.
#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace engine {
class GameObject;
}

namespace graft {

enum class PartShape { None, Box, Cylinder, Sphere };

class ModelParts {
 public:
  // A child named `name`; with PartShape::None an empty holder (a pivot for other parts).
  static engine::GameObject* Part(const char* name, engine::GameObject* parent, glm::vec3 position, glm::vec3 size,
                                  PartShape shape = PartShape::None, engine::Color color = engine::Color::White());
};

}  // namespace graft
