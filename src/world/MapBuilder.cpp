#include "world/MapBuilder.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/async/Worker.h"
#include "engine/core/Log.h"
#include "engine/core/Parallel.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "world/MapAsset.h"
#include "world/MapBinary.h"

namespace graft {
namespace {
using Kind = MapObjectDescription::Kind;

// The looks a piece, strip or pipe has before the world colours it.
std::shared_ptr<engine::Material> MaterialFor(Kind kind) {
  static const char* const kNames[] = {"Materials/CountryPiece", "Materials/CountryBorder", "Materials/Connection"};
  const char* name = kNames[static_cast<int>(kind)];
  if (auto existing = engine::Material::Find(name)) return existing;
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Lit"), name);
  if (kind == Kind::Piece) material->SetColor("_BaseColor", engine::Color::FromRgba(0x2E732EFF));
  if (kind == Kind::Border) material->SetColor("_BaseColor", engine::Color::FromRgba(0x2E732EFF) * 0.5f);
  if (kind == Kind::Connection) material->SetColor("_BaseColor", engine::Color::FromRgba(0xFFD36AFF));
  engine::Material::Register(name, material);
  return material;
}

struct BuiltGeometry {
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<const engine::TriangleMesh> collision;
};

// The mesh of a shape, named after its first object, with the object's coarser levels. The
// geometry is copied, or with `take` moved in: the kept built-in map, whose geometry
// ReadMapFile made (so none of it is const in truth) and whose shapes outlive it.
void MakeMesh(BuiltGeometry& shape, const MapObjectDescription& description, bool take) {
  auto meshOf = [&](const MapGeometry& geometry) {
    auto mesh = std::make_shared<engine::Mesh>(description.name);
    if (take) {
      auto& taken = const_cast<MapGeometry&>(geometry);
      mesh->positions = std::move(taken.vertices);
      mesh->indices = std::move(taken.indices);
      taken = {};
    } else {
      mesh->positions = geometry.vertices;
      mesh->indices = geometry.indices;
    }
    mesh->MarkChanged();
    return mesh;
  };
  shape.mesh = meshOf(*description.geometry);
  for (const auto& level : description.levels)
    if (level.geometry && !level.geometry->indices.empty())
      shape.mesh->levels.push_back({level.error, meshOf(*level.geometry)});
  shape.mesh->MarkChanged();
}

// The mesh of a shape and for a piece its collision mesh. Plain data: the worker may make
// them.
void MakeShape(BuiltGeometry& shape, const MapObjectDescription& description) {
  if (!shape.mesh) MakeMesh(shape, description, false);
  if (description.kind == Kind::Piece && !shape.collision)
    shape.collision =
        std::make_shared<engine::TriangleMesh>(description.geometry->vertices, description.geometry->indices);
}

// Whether the object has a shape to show: its own geometry, or the shape made from it (the
// kept map's geometry has moved into its shapes).
bool HasShape(const MapObjectDescription& description, const std::map<const MapGeometry*, BuiltGeometry>& built) {
  if (!description.geometry) return false;
  if (!description.geometry->indices.empty()) return true;
  const auto found = built.find(description.geometry.get());
  return found != built.end() && found->second.mesh && !found->second.mesh->indices.empty();
}

// The built-in map is read once per process: the file never changes while the game runs,
// and the scene (and with it the map objects) is rebuilt by every test of the game scene.
// Its meshes are kept with it, shared by every scene built from it.
struct BuiltInMap {
  bool read = false;
  std::optional<MapDescription> map;
  std::map<const MapGeometry*, BuiltGeometry> shapes;
};
BuiltInMap& ProcessMap() {
  static BuiltInMap map;
  return map;
}

void BuildInto(const MapDescription& map, engine::GameObject* countriesRoot,
               std::map<const MapGeometry*, BuiltGeometry>& built);
}  // namespace

void MapBuilder::Build(const MapDescription& map, engine::GameObject* countriesRoot) {
  // A shape used by several objects is one mesh.
  std::map<const MapGeometry*, BuiltGeometry> built;
  BuildInto(map, countriesRoot, built);
}

namespace {
void BuildInto(const MapDescription& map, engine::GameObject* countriesRoot,
               std::map<const MapGeometry*, BuiltGeometry>& built) {
  if (!countriesRoot) return;
  const int terrain = engine::Layers::NameToLayer("NavMeshTerrain");
  for (const auto& description : map.objects) {
    auto* object = engine::GameObject::Create(description.name, countriesRoot);
    auto& t = object->transform();
    t.SetLocalPosition(description.position);
    t.SetLocalRotation(description.rotation);
    t.SetLocalScale(description.scale);
    const bool piece = description.kind == Kind::Piece;
    if (piece) object->SetLayer(terrain);
    if (!HasShape(description, built)) continue;
    auto& shape = built[description.geometry.get()];
    MakeShape(shape, description);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = shape.mesh;
    renderer->isStatic = description.kind != Kind::Connection;  // pipes collapse and grow
    renderer->SetSharedMaterial(MaterialFor(description.kind));
    if (!piece) continue;
    object->AddComponent<engine::MeshCollider>()->SetMesh(shape.collision);
  }
}

// Where the built-in map is: paths, not catalogue entries, since the worker must not hold
// what a rescan of the catalogue replaces. Empty where the catalogue has no such file.
struct MapFiles {
  std::filesystem::path json, binary, levels;
  bool drawn = false;  // without a renderer (headless) the coarser levels go unread
};

// The map file as a description, or nothing with `error` saying why. The compact twin
// (world.bin beside world.json) is read when the catalogue has it; when it is refused, the
// JSON, which it only mirrors, is read instead and `note` says why. Levels, when drawn, come
// from world-levels.bin beside the compact map (or with the JSON); a refused levels file
// leaves the map at full detail, and `note` says why. Touches no scene and logs nothing: the
// worker may run it.
std::optional<MapDescription> ReadMapFile(const MapFiles& files, std::string& error, std::string& note) {
  std::optional<MapAsset> asset;
  if (!files.binary.empty()) {
    asset = LoadMapBinary(files.binary, &note);
    if (!asset) note = "the compact map is refused (" + note + "); reading " + files.json.filename().string();
    std::string why;
    if (asset && files.drawn && !files.levels.empty() && !LoadMapLevels(files.levels, *asset, &why))
      note = "the map's levels are refused (" + why + "); far views draw the whole map";
  }
  if (!asset) asset = LoadMapAsset(files.json, &error);
  if (!asset) return std::nullopt;
  if (!files.drawn)
    for (MapObject& o : asset->objects) o.levels.clear();
  MapDescription map;
  map.objects.reserve(asset->objects.size());
  for (const MapObject& o : asset->objects) {
    MapObjectDescription d;
    d.name = o.name;
    d.kind = o.kind == MapObjectKind::Piece ? Kind::Piece : o.kind == MapObjectKind::Border ? Kind::Border
                                                                                             : Kind::Connection;
    d.position = o.position;
    d.rotation = o.rotation;
    d.scale = o.scale;
    auto geometryOf = [](const MapMesh& mesh) {
      auto geometry = std::make_shared<MapGeometry>();
      geometry->vertices.reserve(mesh.VertexCount());
      for (std::size_t i = 0; i < mesh.VertexCount(); ++i) geometry->vertices.push_back(mesh.Vertex(i));
      geometry->indices = mesh.indices;
      return geometry;
    };
    if (!o.mesh.indices.empty()) {
      d.geometry = geometryOf(o.mesh);
      for (const MapLevel& level : o.levels) d.levels.push_back({level.error, geometryOf(level.mesh)});
    }
    map.objects.push_back(std::move(d));
  }
  return map;
}

// The read map with every shape made.
struct PreparedMap {
  std::optional<MapDescription> map;
  std::map<const MapGeometry*, BuiltGeometry> shapes;
  std::string error, note;
};
// The kept map's geometry moves into its meshes rather than being copied: a scene built
// again uses the shapes (the map is about 2.5 MiB of vertices and indices). The collision
// meshes are made first, while the geometry is whole: plain data, most of the work, and
// made on a few threads, one shape each.
PreparedMap PrepareMap(const MapFiles& files) {
  PreparedMap out;
  out.map = ReadMapFile(files, out.error, out.note);
  if (!out.map) return out;
  std::vector<std::pair<BuiltGeometry*, const MapGeometry*>> collisions;
  std::set<const MapGeometry*> queued;
  for (const auto& description : out.map->objects) {
    const MapGeometry* geometry = description.geometry.get();
    if (description.kind == Kind::Piece && geometry && !geometry->indices.empty() && queued.insert(geometry).second)
      collisions.emplace_back(&out.shapes[geometry], geometry);
  }
  engine::RunJobsTogether(collisions.size(), 4, [&](std::size_t i) {
    const MapGeometry& geometry = *collisions[i].second;
    collisions[i].first->collision = std::make_shared<engine::TriangleMesh>(geometry.vertices, geometry.indices);
  });
  for (auto& description : out.map->objects) {
    if (description.geometry && !description.geometry->indices.empty()) {
      auto& shape = out.shapes[description.geometry.get()];
      if (!shape.mesh) MakeMesh(shape, description, true);
    }
    // Only the shape's mesh draws the levels; the map is rebuilt from the kept shapes.
    description.levels.clear();
  }
  return out;
}

const engine::AssetEntry* BuiltInMapEntry() {
  const engine::AssetEntry* entry = engine::Assets::Find("map/world.json");
  if (!entry)
    engine::Log::Error("MapBuilder: the built-in map 'map/world.json' is missing; the world has no countries.");
  return entry;
}

MapFiles BuiltInFiles(const engine::AssetEntry& json) {
  auto pathOf = [](const char* key) {
    const engine::AssetEntry* entry = engine::Assets::Find(key);
    return entry ? entry->path : std::filesystem::path();
  };
  return {json.path, pathOf("map/world.bin"), pathOf("map/world-levels.bin"), engine::Graphics::backend() != nullptr};
}

void Keep(PreparedMap prepared) {
  auto& cache = ProcessMap();
  cache.read = true;
  if (!prepared.note.empty()) engine::Log::Warning("MapBuilder: " + prepared.note);
  if (!prepared.map) engine::Log::Error("MapBuilder: the built-in map does not read: " + prepared.error);
  cache.map = std::move(prepared.map);
  cache.shapes = std::move(prepared.shapes);
}
}  // namespace

bool MapBuilder::readOnWorker = false;

void MapBuilder::ForgetBuiltInMap() { ProcessMap() = {}; }

namespace {
engine::Task<void> KeepWhenRead(engine::Task<PreparedMap> job) {
  PreparedMap prepared = co_await job;
  if (!ProcessMap().read) Keep(std::move(prepared));
}
}  // namespace

engine::Task<void> MapBuilder::PrepareBuiltInMapAsync() {
  if (ProcessMap().read || !readOnWorker) return engine::Task<void>::Completed();
  const engine::AssetEntry* entry = BuiltInMapEntry();
  if (!entry) {
    ProcessMap().read = true;
    return engine::Task<void>::Completed();
  }
  // The job is made here, outside any coroutine: its captures never live in a frame.
  return KeepWhenRead(engine::RunOnWorker([files = BuiltInFiles(*entry)] { return PrepareMap(files); }));
}

bool MapBuilder::BuildBuiltInMap(engine::GameObject* countriesRoot) {
  if (!countriesRoot) return false;
  auto& cache = ProcessMap();
  if (!cache.read) {
    const engine::AssetEntry* entry = BuiltInMapEntry();
    if (entry)
      Keep(PrepareMap(BuiltInFiles(*entry)));
    else
      cache.read = true;
  }
  if (!cache.map) return false;
  BuildInto(*cache.map, countriesRoot, cache.shapes);
  return true;
}

std::shared_ptr<const MapGeometry> MapBuilder::Slab(const glm::vec2& size, float thickness) {
  const float x = size.x * 0.5f, z = size.y * 0.5f, y0 = -thickness;
  auto g = std::make_shared<MapGeometry>();
  g->vertices = {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {-x, y0, -z}, {x, y0, -z}, {x, y0, z}, {-x, y0, z}};
  // Outward by the right-handed rule: the top faces +y, each wall away from the centre.
  g->indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
  return g;
}

}  // namespace graft
