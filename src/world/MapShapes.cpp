/*
 * Answers questions about drawn shapes straight from an object's components and keeps no list of
 * shapes of its own. The bounds and the shape list rest on one test, a mesh renderer that has its
 * mesh, so a renderer still without one counts as no shape there. The two colour methods ask less:
 * they take an object with a renderer of whatever kind, mesh or not.
 */
#include "world/MapShapes.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace graft {
namespace {
const engine::MeshRenderer* RendererOf(const engine::GameObject* object) {
  if (!object) return nullptr;
  auto* renderer = object->GetComponent<engine::MeshRenderer>();
  return renderer && renderer->mesh ? renderer : nullptr;
}

// The id is looked up on the first call and kept, so colouring many objects does not repeat the
// lookup by name.
int BaseColorId() {
  static const int id = engine::ShaderProperty::Id("_BaseColor");
  return id;
}
}  // namespace

bool MapShapes::CarriesMesh(const engine::GameObject* object) {
  if (RendererOf(object)) return true;
  auto* collider = object ? object->GetComponent<engine::MeshCollider>() : nullptr;
  return collider && collider->mesh();
}

std::optional<engine::Bounds> MapShapes::OwnBounds(const engine::GameObject* object, bool activeOnly) {
  auto* renderer = RendererOf(object);
  if (!renderer || (activeOnly && !object->activeInHierarchy())) return std::nullopt;
  return renderer->bounds();
}

std::vector<engine::GameObject*> MapShapes::ShapesBelow(engine::GameObject* root, bool activeOnly) {
  std::vector<engine::GameObject*> out;
  if (!root) return out;
  root->Walk([&](engine::GameObject* o) {
    if (activeOnly && !o->activeInHierarchy()) return false;
    if (RendererOf(o)) out.push_back(o);
    return true;
  });
  return out;
}

std::optional<engine::Bounds> MapShapes::UnionBounds(const std::vector<engine::GameObject*>& shapes) {
  std::optional<engine::Bounds> all;
  for (auto* shape : shapes) {
    auto b = OwnBounds(shape);
    if (!b) continue;
    // The first bounds found start the union, not a default box, so an empty list or one without
    // meshes gives nothing. Inactive shapes count too.
    if (!all) {
      all = b;
    } else {
      all->Encapsulate(*b);
    }
  }
  return all;
}

void MapShapes::SetBaseColor(engine::GameObject* object, const glm::vec4& color) {
  auto* renderer = object ? object->GetComponent<engine::Renderer>() : nullptr;
  if (!renderer) return;
  engine::PropertyBlock block;
  renderer->GetPropertyBlock(block);
  block.SetColor(BaseColorId(), engine::Color(color));
  renderer->SetPropertyBlock(block);
}

std::optional<glm::vec4> MapShapes::GetBaseColor(const engine::GameObject* object) {
  auto* renderer = object ? object->GetComponent<engine::Renderer>() : nullptr;
  // Only a colour set through the property block is reported; the material's own colour is not
  // consulted.
  if (!renderer || !renderer->propertyBlock().Has(BaseColorId())) return std::nullopt;
  return renderer->propertyBlock().GetColor(BaseColorId()).vec();
}

}  // namespace graft
