/*
 * Builds scene objects from three shared unit meshes. Part creates the object, sets its place and
 * size through the transform, and gives it a renderer whose colour sits in a property block, so
 * every part can use the same default material. The two Round functions supply the meshes with
 * their coarser levels.
 */
#include "presentation/ModelParts.h"

#include <cmath>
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
  // Built on the first call that needs a shape and kept for the life of the program, so a part
  // adds no mesh of its own.
  static const std::shared_ptr<engine::Mesh> cylinder = RoundCylinder(16, {12, 8, 6});
  static const std::shared_ptr<engine::Mesh> sphere = RoundSphere(16, 12, {{8, 5}, {6, 4}, {5, 3}});
  auto* renderer = part->AddComponent<engine::MeshRenderer>();
  renderer->mesh = shape == PartShape::Box ? box : shape == PartShape::Cylinder ? cylinder : sphere;
  renderer->SetSharedMaterial(engine::Material::Default());
  engine::PropertyBlock block;
  block.SetColor("_BaseColor", color);
  renderer->SetPropertyBlock(block);
  return part;
}

namespace {
constexpr float kPi = 3.14159265f;
}

std::shared_ptr<engine::Mesh> ModelParts::RoundCylinder(int sides, std::initializer_list<int> coarser) {
  auto mesh = engine::Mesh::Cylinder(0.5f, 1.0f, sides);
  // The flats of an n-sided cylinder lie 0.5 * (1 - cos(pi / n)) inside the circle. For 12 sides
  // that is 0.017, stored doubled as 0.034.
  for (int fewer : coarser)
    mesh->levels.push_back({1.0f - std::cos(kPi / float(fewer)), engine::Mesh::Cylinder(0.5f, 1.0f, fewer)});
  return mesh;
}

std::shared_ptr<engine::Mesh> ModelParts::RoundSphere(int segments, int rings,
                                                      std::initializer_list<std::pair<int, int>> coarser) {
  auto mesh = engine::Mesh::Sphere(0.5f, segments, rings);
  // Rings divide half a turn, segments a whole one, hence 2 * fewerRings. For {8, 5} the error is
  // 1 - 0.924 * 0.951, about 0.121.
  for (auto [fewerSegments, fewerRings] : coarser)
    mesh->levels.push_back({1.0f - std::cos(kPi / float(fewerSegments)) * std::cos(kPi / float(2 * fewerRings)),
                            engine::Mesh::Sphere(0.5f, fewerSegments, fewerRings)});
  return mesh;
}

}  // namespace graft
