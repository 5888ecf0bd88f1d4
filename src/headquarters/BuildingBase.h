#pragma once
// A building piece on the map (a propaganda tower or a mineral mine). (Stand-in until the
// buildings land: a hit does nothing visible and a shoot-down removes the piece.)
#include <glm/glm.hpp>

#include "core/ModelBase.h"
#include "engine/async/Task.h"

namespace engine {
class Transform;
}

namespace graft {

class BuildingBase : public ModelBase {
 public:
  // A bullet hit at `point`, fired from `shooter`.
  virtual void PlayImpact(const glm::vec3& point, engine::Transform* shooter);
  // The building falls and is removed.
  virtual engine::Task<void> ShootDown(glm::vec3 point);
};

}  // namespace graft
