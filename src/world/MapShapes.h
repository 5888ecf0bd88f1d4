#pragma once
// What the world and the leaders read and write of the shapes the map shows: whether an
// object carries a mesh, the world bounds of what it shows, and its base colour. One place
// for it, so the rest of the world does not care where the shape comes from.
//
// (Until the renderers land a shape is an object's mesh collider, and a base colour is
// kept here per object; then both move to the object's mesh renderer and its "_BaseColor".)
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {
class GameObject;
}

namespace graft {

class MapShapes {
 public:
  static bool CarriesMesh(const engine::GameObject* object);
  // The world bounds of what the object itself shows; none when it shows nothing (or, with
  // activeOnly, when it is not active in the hierarchy).
  static std::optional<engine::Bounds> OwnBounds(const engine::GameObject* object, bool activeOnly = false);
  // The object and its descendants that show something, in pre-order, inactive ones
  // included unless activeOnly.
  static std::vector<engine::GameObject*> ShapesBelow(engine::GameObject* root, bool activeOnly = false);
  static std::optional<engine::Bounds> UnionBounds(const std::vector<engine::GameObject*>& shapes);

  static void SetBaseColor(engine::GameObject* object, const glm::vec4& color);
  static std::optional<glm::vec4> GetBaseColor(const engine::GameObject* object);
};

}  // namespace graft
