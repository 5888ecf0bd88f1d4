#include "world/MapBuilder.h"

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/scene/GameObject.h"

namespace graft {

void MapBuilder::Build(const MapDescription& map, engine::GameObject* countriesRoot) {
  if (!countriesRoot) return;
  const int terrain = engine::Layers::NameToLayer("NavMeshTerrain");
  for (const auto& description : map.objects) {
    auto* object = engine::GameObject::Create(description.name, countriesRoot);
    auto& t = object->transform();
    t.SetLocalPosition(description.position);
    t.SetLocalRotation(description.rotation);
    t.SetLocalScale(description.scale);
    if (description.kind == MapObjectDescription::Kind::Piece) {
      object->SetLayer(terrain);
      if (description.mesh) object->AddComponent<engine::MeshCollider>()->SetMesh(description.mesh);
    }
  }
}

void MapBuilder::BuildBuiltInMap(engine::GameObject* countriesRoot) {
  if (!countriesRoot) return;
  engine::Log::Warning("MapBuilder: no built-in map in the assets; the world has no countries.");
}

std::shared_ptr<const engine::TriangleMesh> MapBuilder::SlabMesh(const glm::vec2& size, float thickness) {
  const float x = size.x * 0.5f, z = size.y * 0.5f, y0 = -thickness;
  std::vector<glm::vec3> v{{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z},
                           {-x, y0, -z}, {x, y0, -z}, {x, y0, z}, {-x, y0, z}};
  std::vector<std::uint32_t> i{0, 2, 1, 0, 3, 2,  4, 5, 6, 4, 6, 7,  0, 1, 5, 0, 5, 4,
                               1, 2, 6, 1, 6, 5,  2, 3, 7, 2, 7, 6,  3, 0, 4, 3, 4, 7};
  return std::make_shared<engine::TriangleMesh>(std::move(v), std::move(i));
}

}  // namespace graft
