#pragma once
// The pieces built in code (leaders, the HQ, assassins) are put together from unit shapes:
// a box, a cylinder or a sphere scaled to a size, centred at a local position, drawn with
// the default material in one colour.
#include <initializer_list>
#include <memory>
#include <utility>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace engine {
class GameObject;
class Mesh;
}

namespace graft {

enum class PartShape { None, Box, Cylinder, Sphere };

class ModelParts {
 public:
  // A child named `name`; with PartShape::None an empty holder (a pivot for other parts).
  static engine::GameObject* Part(const char* name, engine::GameObject* parent, glm::vec3 position, glm::vec3 size,
                                  PartShape shape = PartShape::None, engine::Color color = engine::Color::White());

  // A unit cylinder (radius 0.5, height 1) or sphere (radius 0.5) with coarser levels of fewer
  // sides, drawn when the camera is far. A level's error is twice as far as its flat faces
  // fall inside the round shape: a lit round part shows its facets in its shading as much as
  // in its outline, and a model close up is what the player looks at.
  static std::shared_ptr<engine::Mesh> RoundCylinder(int sides, std::initializer_list<int> coarser);
  static std::shared_ptr<engine::Mesh> RoundSphere(int segments, int rings,
                                                   std::initializer_list<std::pair<int, int>> coarser);
};

}  // namespace graft
