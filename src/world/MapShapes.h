#pragma once
// What the world and the leaders read and write of the shapes the map shows: whether an
// object carries a mesh, the world bounds of what it draws, and its base colour (the
// renderer's "_BaseColor", written through its property block so that other values
// survive). One place for it, so the rest of the world does not care how a shape is drawn.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
}

namespace graft {

class MapShapes {
 public:
  // A mesh renderer with a mesh, or a mesh collider with one.
  static bool CarriesMesh(const engine::GameObject* object);
  // The world bounds of the object's own mesh renderer; none when it has none (or, with
  // activeOnly, when the object is not active in the hierarchy).
  static std::optional<engine::Bounds> OwnBounds(const engine::GameObject* object, bool activeOnly = false);
  // The object and its descendants with a mesh renderer, in pre-order, inactive ones
  // included unless activeOnly.
  static std::vector<engine::GameObject*> ShapesBelow(engine::GameObject* root, bool activeOnly = false);
  static std::optional<engine::Bounds> UnionBounds(const std::vector<engine::GameObject*>& shapes);

  // Nothing for an object without a renderer.
  static void SetBaseColor(engine::GameObject* object, const glm::vec4& color);
  static std::optional<glm::vec4> GetBaseColor(const engine::GameObject* object);
};

}  // namespace graft
