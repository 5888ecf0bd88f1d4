#pragma once
// The generated world map (assets/map/world.json) as plain data: one entry per
// map object, with its placement and its mesh in local space. The world build
// turns these into scene objects; this header knows nothing of the scene.
//
// Coordinates: x east, y up, z north, in world units (about 0.28 per degree);
// land tops lie at y = 0. world = position + rotation * (scale * local).
// Triangles are wound so that the right-handed cross product
// (v1 - v0) x (v2 - v0) points out of the solid.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace graft {

enum class MapObjectKind {
  Piece,       // a land piece: "F" (the main one) or "F-1".."F-n"
  Border,      // a border strip: "F-BORDER" (coast) or "F-BORDER-G" (shared with G)
  Connection,  // a pipe: "F-CONNECTION-G"
};

struct MapMesh {
  std::vector<float> vertices;         // x, y, z per vertex, local space
  std::vector<std::uint32_t> indices;  // three per triangle, each < vertex count
  std::size_t VertexCount() const { return vertices.size() / 3; }
  glm::vec3 Vertex(std::size_t i) const { return {vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]}; }
};

// A coarser stand-in for an object's mesh, for views too far to tell them apart: the same
// outline simplified further, straying at most `error` world units from the source.
struct MapLevel {
  float error = 0.0f;
  MapMesh mesh;
};

struct MapObject {
  std::string name;
  MapObjectKind kind = MapObjectKind::Piece;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z; stored as [x, y, z, w] in the file
  glm::vec3 scale{1.0f};
  MapMesh mesh;
  std::vector<MapLevel> levels;  // finest first; drawing only (colliders keep `mesh`)

  glm::vec3 ToWorld(glm::vec3 local) const { return position + rotation * (scale * local); }
};

struct MapBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

struct MapMeta {
  int format = 0;
  float unitsPerDegree = 0.0f;
  float landTop = 0.0f;
  float landBottom = 0.0f;
  float stripHeight = 0.0f;
  float outlineTolerance = 0.0f;  // how far outlines may stray from the source, world units; 0: not said
  MapBounds bounds;               // of all land, world units
};

struct MapAsset {
  MapMeta meta;
  std::vector<MapObject> objects;

  // The object with exactly this name, or null. The pointer lives as long as the asset.
  const MapObject* Find(std::string_view name) const;
};

// Reads and validates a map file. On failure returns nothing and, when `error`
// is given, says what is wrong and with which object. Names are checked to be
// plain (upper-case letters, digits and single inner dashes) so that they can
// serve as scene names and lookup keys; indices are checked against their mesh.
std::optional<MapAsset> LoadMapAsset(const std::filesystem::path& path, std::string* error);
std::optional<MapAsset> ParseMapAsset(std::string_view text, std::string* error);

// Reads the file at `path` whole and hands it to `parse` (ParseMapAsset, ParseMapBinary);
// an error names the file, then what the parser refused.
using MapParser = std::optional<MapAsset> (*)(std::string_view bytes, std::string* error);
std::optional<MapAsset> LoadMapWith(const std::filesystem::path& path, MapParser parse, std::string* error);
// The file at `path` whole, or nothing with `error` saying it could not be opened or read.
std::optional<std::string> ReadMapBytes(const std::filesystem::path& path, std::string* error);

bool IsPlainMapName(std::string_view name);
// Why `level` cannot follow the levels `object` already has (finest first), or empty.
std::string MapLevelProblem(const MapObject& object, const MapLevel& level);

// World-space bounds of an object's mesh (its position alone when it has no vertices).
MapBounds WorldBounds(const MapObject& object);

// The pieces of a country: the object named `formatName` and those named
// `formatName` + "-" + digits, in file order.
std::vector<const MapObject*> CountryPieces(const MapAsset& asset, std::string_view formatName);

struct MapRayHit {
  const MapObject* object = nullptr;
  float distance = 0.0f;
};

// Straight-down rays against the triangles of the objects of one kind, as the
// game's mesh colliders would answer them. Holds pointers into `asset`, which
// must outlive it.
class MapRaycaster {
 public:
  explicit MapRaycaster(const MapAsset& asset, MapObjectKind kind = MapObjectKind::Piece);

  // The nearest hit of a ray from (x, fromY, z) going down `length` units.
  std::optional<MapRayHit> CastDown(float x, float z, float fromY, float length) const;

 private:
  struct Entry {
    const MapObject* object;
    std::vector<glm::vec3> world;
    MapBounds bounds;
  };
  std::vector<Entry> entries_;
};

}  // namespace graft
