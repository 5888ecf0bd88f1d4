#include "world/MapShapes.h"

#include <map>

#include "engine/core/Statics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace graft {
namespace {
struct PaintedShape {
  engine::Handle<engine::GameObject> object;
  glm::vec4 color{1.0f};
};
struct ShapeState {
  // Keyed by address, checked by handle: an address may come back for a new object.
  std::map<const engine::GameObject*, PaintedShape> colors;
};
engine::StaticState<ShapeState> g_shapes;

const engine::MeshCollider* MeshOf(const engine::GameObject* object) {
  if (!object) return nullptr;
  auto* collider = object->GetComponent<engine::MeshCollider>();
  return collider && collider->mesh() ? collider : nullptr;
}
}  // namespace

bool MapShapes::CarriesMesh(const engine::GameObject* object) { return MeshOf(object) != nullptr; }

std::optional<engine::Bounds> MapShapes::OwnBounds(const engine::GameObject* object, bool activeOnly) {
  auto* mesh = MeshOf(object);
  if (!mesh || (activeOnly && !object->activeInHierarchy())) return std::nullopt;
  return mesh->bounds();
}

std::vector<engine::GameObject*> MapShapes::ShapesBelow(engine::GameObject* root, bool activeOnly) {
  std::vector<engine::GameObject*> out;
  if (!root) return out;
  root->Walk([&](engine::GameObject* o) {
    if (activeOnly && !o->activeInHierarchy()) return false;
    if (MeshOf(o)) out.push_back(o);
    return true;
  });
  return out;
}

std::optional<engine::Bounds> MapShapes::UnionBounds(const std::vector<engine::GameObject*>& shapes) {
  std::optional<engine::Bounds> all;
  for (auto* shape : shapes) {
    auto b = OwnBounds(shape);
    if (!b) continue;
    if (!all) {
      all = b;
    } else {
      all->Encapsulate(b->min);
      all->Encapsulate(b->max);
    }
  }
  return all;
}

void MapShapes::SetBaseColor(engine::GameObject* object, const glm::vec4& color) {
  if (!object) return;
  g_shapes->colors[object] = {engine::Handle<engine::GameObject>(object), color};
}

std::optional<glm::vec4> MapShapes::GetBaseColor(const engine::GameObject* object) {
  auto it = g_shapes->colors.find(object);
  if (it == g_shapes->colors.end() || it->second.object.get() != object) return std::nullopt;
  return it->second.color;
}

}  // namespace graft
