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

// The mesh of a shape, named after its first object, and for a piece its collision mesh.
// Plain data: the worker may make them.
void MakeRenderMesh(BuiltGeometry& shape, const MapObjectDescription& description) {
  if (shape.mesh) return;
  shape.mesh = std::make_shared<engine::Mesh>(description.name);
  shape.mesh->positions = description.geometry->vertices;
  shape.mesh->indices = description.geometry->indices;
  shape.mesh->MarkChanged();
}

bool NeedsCollision(const BuiltGeometry& shape, const MapObjectDescription& description) {
  return description.kind == Kind::Piece && !shape.collision;
}

void MakeShape(BuiltGeometry& shape, const MapObjectDescription& description) {
  MakeRenderMesh(shape, description);
  if (NeedsCollision(shape, description))
    shape.collision =
        std::make_shared<engine::TriangleMesh>(description.geometry->vertices, description.geometry->indices);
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
    if (!description.geometry || description.geometry->indices.empty()) continue;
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

// The map file as a description, or nothing with `error` saying why. The compact twin
// (world.bin beside world.json) is read when the catalogue has it; when it is refused, the
// JSON, which it only mirrors, is read instead and `note` says why. Touches no scene and
// logs nothing: the worker may run it.
std::optional<MapDescription> ReadMapFile(const std::filesystem::path& path, const std::filesystem::path& binary,
                                          std::string& error, std::string& note) {
  std::optional<MapAsset> asset;
  if (!binary.empty()) {
    asset = LoadMapBinary(binary, &note);
    if (!asset) note = "the compact map is refused (" + note + "); reading " + path.filename().string();
  }
  if (!asset) asset = LoadMapAsset(path, &error);
  if (!asset) return std::nullopt;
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
    if (!o.mesh.indices.empty()) {
      auto geometry = std::make_shared<MapGeometry>();
      geometry->vertices.reserve(o.mesh.VertexCount());
      for (std::size_t i = 0; i < o.mesh.VertexCount(); ++i) geometry->vertices.push_back(o.mesh.Vertex(i));
      geometry->indices = o.mesh.indices;
      d.geometry = std::move(geometry);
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
PreparedMap PrepareMap(const std::filesystem::path& path, const std::filesystem::path& binary) {
  PreparedMap out;
  out.map = ReadMapFile(path, binary, out.error, out.note);
  if (!out.map) return out;
  // The render meshes here, in the map's order (their ids order the drawing); the collision
  // meshes, most of the work and plain data, on a few threads.
  std::vector<std::pair<BuiltGeometry*, const MapGeometry*>> collisions;
  std::set<const MapGeometry*> queued;
  for (const auto& description : out.map->objects) {
    const MapGeometry* geometry = description.geometry.get();
    if (!geometry || geometry->indices.empty()) continue;
    BuiltGeometry& shape = out.shapes[geometry];
    MakeRenderMesh(shape, description);
    if (NeedsCollision(shape, description) && queued.insert(geometry).second) collisions.emplace_back(&shape, geometry);
  }
  engine::RunJobsTogether(collisions.size(), 4, [&](std::size_t i) {
    const MapGeometry& geometry = *collisions[i].second;
    collisions[i].first->collision = std::make_shared<engine::TriangleMesh>(geometry.vertices, geometry.indices);
  });
  return out;
}

const engine::AssetEntry* BuiltInMapEntry() {
  const engine::AssetEntry* entry = engine::Assets::Find("map/world.json");
  if (!entry)
    engine::Log::Error("MapBuilder: the built-in map 'map/world.json' is missing; the world has no countries.");
  return entry;
}

// Where the compact twin of the built-in map is, or empty when the catalogue has none. A path,
// not the entry: the worker must not hold what a rescan of the catalogue replaces.
std::filesystem::path BuiltInBinary() {
  const engine::AssetEntry* entry = engine::Assets::Find("map/world.bin");
  return entry ? entry->path : std::filesystem::path();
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
  return KeepWhenRead(
      engine::RunOnWorker([path = entry->path, binary = BuiltInBinary()] { return PrepareMap(path, binary); }));
}

bool MapBuilder::BuildBuiltInMap(engine::GameObject* countriesRoot) {
  if (!countriesRoot) return false;
  auto& cache = ProcessMap();
  if (!cache.read) {
    const engine::AssetEntry* entry = BuiltInMapEntry();
    if (entry)
      Keep(PrepareMap(entry->path, BuiltInBinary()));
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
