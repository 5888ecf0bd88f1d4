#pragma once
// Small scene utilities shared by the subsystems.
#include <string>

#include <glm/glm.hpp>

#include "engine/async/Task.h"

namespace engine {
class GameObject;
}

namespace graft {

class AssetService {
 public:
  // Instantiates the first template of an asset label under `parent` (or at the origin),
  // active or not as asked; none (and one error) when the label has no template.
  static engine::Task<engine::GameObject*> LoadAtLeastOneObject(const std::string& label, engine::GameObject* parent,
                                                                 bool active);
};

class DistanceService {
 public:
  static float CalculateDistance2D(const glm::vec3& a, const glm::vec3& b);
  // Whether the space beside the object ("east", "west", "north", anything else south) is
  // free of other colliders.
  static bool SpaceIsFree(engine::GameObject* object, const std::string& direction, bool debug = false);
};

class SceneObjectService {
 public:
  static void SortChildrenAlphabetically(engine::GameObject* parent);
};

class NavMeshUtil {
 public:
  static bool SnapToNavMesh(engine::GameObject* object, float distance);
};

}  // namespace graft
