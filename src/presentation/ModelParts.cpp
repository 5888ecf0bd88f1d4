#include "presentation/ModelParts.h"

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace graft {

engine::GameObject* ModelParts::Part(const char* name, engine::GameObject* parent, glm::vec3 position, glm::vec3 size,
                                     PartShape shape, engine::Color color) {
  auto* part = engine::GameObject::Create(name, parent);
  part->transform().SetLocalPosition(position);
  part->transform().SetLocalScale(size);
  if (shape == PartShape::None) return part;
  // Shared by every part; meshes hold no scene state.
  static const std::shared_ptr<engine::Mesh> box = engine::Mesh::Box();
  static const std::shared_ptr<engine::Mesh> cylinder = engine::Mesh::Cylinder(0.5f, 1.0f, 16);
  static const std::shared_ptr<engine::Mesh> sphere = engine::Mesh::Sphere(0.5f, 16, 12);
  auto* renderer = part->AddComponent<engine::MeshRenderer>();
  renderer->mesh = shape == PartShape::Box ? box : shape == PartShape::Cylinder ? cylinder : sphere;
  renderer->SetSharedMaterial(engine::Material::Default());
  engine::PropertyBlock block;
  block.SetColor("_BaseColor", color);
  renderer->SetPropertyBlock(block);
  return part;
}

}  // namespace graft
