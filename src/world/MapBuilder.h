#pragma once
// Places the map's objects under "World/Countries" from a description: each country's
// pieces ("F", "F-1", ...), its border strips ("F-BORDER", "F-BORDER-G") and its pipes
// ("F-CONNECTION-G"), flat as siblings, for the world build to take into their countries.
// The built-in map (assets/map) and the small test worlds go through the same builder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/async/Task.h"

namespace engine {
class GameObject;
}

namespace graft {

// A triangle mesh in an object's local space, wound so that the right-handed cross product
// (v1 − v0) × (v2 − v0) points out of the solid.
struct MapGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
};

struct MapObjectDescription {
  enum class Kind { Piece, Border, Connection };
  std::string name;
  Kind kind = Kind::Piece;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  // Null: the object shows nothing (a piece without a mesh is no country piece).
  std::shared_ptr<const MapGeometry> geometry;
  // Coarser meshes for far views, finest first, each straying at most `error` world units
  // from the true outline. Only drawn: the collider, and so the game, keeps `geometry`.
  struct Level {
    float error = 0.0f;
    std::shared_ptr<const MapGeometry> geometry;
  };
  std::vector<Level> levels;
};

struct MapDescription {
  std::vector<MapObjectDescription> objects;
};

class MapBuilder {
 public:
  // One object per description, in order, as the last children of `countriesRoot`, each
  // drawn with its kind's material. Pieces also carry a mesh collider and stand on the
  // layer "NavMeshTerrain", so rays and the navigation surface find the land; strips and
  // pipes have no collider.
  static void Build(const MapDescription& map, engine::GameObject* countriesRoot);
  // The built-in map of assets/map/world.json; false (with an error) when it is missing or
  // does not read.
  static bool BuildBuiltInMap(engine::GameObject* countriesRoot);
  // Reads the built-in map and makes its meshes ahead of BuildBuiltInMap: on the worker
  // thread when `readOnWorker` is on (the frames go on meanwhile), else not at all (the
  // build reads it within its frame, as tests and headless runs expect). Once per process.
  static engine::Task<void> PrepareBuiltInMapAsync();
  static bool readOnWorker;
  // Tests: the next build reads the file again.
  static void ForgetBuiltInMap();
  static std::shared_ptr<const MapGeometry> Slab(const glm::vec2& size, float thickness = 0.15f);
};

}  // namespace graft
