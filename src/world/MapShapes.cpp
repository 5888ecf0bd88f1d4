#include "world/MapShapes.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "presentation/ColorService.h"

namespace graft {
namespace {
const engine::MeshRenderer* MeshRendererOf(const engine::GameObject* object) {
  if (!object) return nullptr;
  auto* renderer = object->GetComponent<engine::MeshRenderer>();
  return renderer && renderer->mesh ? renderer : nullptr;
}

int BaseColorId() {
  static const int id = engine::ShaderProperty::Id("_BaseColor");
  return id;
}
}  // namespace

bool MapShapes::CarriesMesh(const engine::GameObject* object) {
  if (MeshRendererOf(object)) return true;
  auto* collider = object ? object->GetComponent<engine::MeshCollider>() : nullptr;
  return collider && collider->mesh();
}

std::optional<engine::Bounds> MapShapes::OwnBounds(const engine::GameObject* object, bool activeOnly) {
  auto* renderer = MeshRendererOf(object);
  if (!renderer || (activeOnly && !object->activeInHierarchy())) return std::nullopt;
  return renderer->bounds();
}

std::vector<engine::GameObject*> MapShapes::ShapesBelow(engine::GameObject* root, bool activeOnly) {
  std::vector<engine::GameObject*> out;
  if (!root) return out;
  root->Walk([&](engine::GameObject* o) {
    if (activeOnly && !o->activeInHierarchy()) return false;
    if (MeshRendererOf(o)) out.push_back(o);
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
      all->Encapsulate(*b);
    }
  }
  return all;
}

engine::Renderer* MapShapes::RendererOf(engine::GameObject* object) {
  return object ? object->GetComponent<engine::Renderer>() : nullptr;
}

void MapShapes::SetBaseColor(engine::GameObject* object, const glm::vec4& color) {
  ColorService::SetColor(RendererOf(object), color);
}

std::optional<glm::vec4> MapShapes::GetBaseColor(const engine::GameObject* object) {
  auto* renderer = object ? object->GetComponent<engine::Renderer>() : nullptr;
  if (!renderer || !renderer->propertyBlock().Has(BaseColorId())) return std::nullopt;
  return renderer->propertyBlock().GetColor(BaseColorId()).vec();
}

}  // namespace graft
