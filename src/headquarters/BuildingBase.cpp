/*
 * Ignores impacts on a building and, when it is shot down, destroys its object at once.
 */
#include "headquarters/BuildingBase.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace graft {

void BuildingBase::PlayImpact(const glm::vec3&, engine::Transform*) {}

engine::Task<void> BuildingBase::ShootDown(glm::vec3) {
  engine::Scene::Destroy(gameObject());
  co_return;
}

}  // namespace graft
