#pragma once
// Places the map's objects under "World/Countries" from a description: each country's
// pieces ("F", "F-1", ...), its border strips ("F-BORDER", "F-BORDER-G") and its pipes
// ("F-CONNECTION-G"), flat as siblings, for the world build to take into their countries.
// The built-in map and the small test worlds go through the same builder.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"

namespace engine {
class GameObject;
}

namespace graft {

struct MapObjectDescription {
  enum class Kind { Piece, Border, Connection };
  std::string name;
  Kind kind = Kind::Piece;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  // In the object's local space; a piece without one is not a country piece.
  std::shared_ptr<const engine::TriangleMesh> mesh;
};

struct MapDescription {
  std::vector<MapObjectDescription> objects;
};

class MapBuilder {
 public:
  // One object per description, in order, as the last children of `countriesRoot`.
  // Pieces stand on the layer "NavMeshTerrain" with a mesh collider, so rays and the
  // navigation surface find the land.
  static void Build(const MapDescription& map, engine::GameObject* countriesRoot);
  // The built-in map of assets/map; nothing (and a warning) when the assets hold none.
  static void BuildBuiltInMap(engine::GameObject* countriesRoot);
  // A flat slab piece: a box of the given size whose top lies at the object's height.
  static std::shared_ptr<const engine::TriangleMesh> SlabMesh(const glm::vec2& size, float thickness = 0.15f);
};

}  // namespace graft
