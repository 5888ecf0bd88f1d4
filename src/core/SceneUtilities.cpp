/*
 * Gathers independent helpers for scene objects: creating one from an asset label, measuring and
 * probing space, sorting children and placing an object on the navigation mesh. They share no
 * state. Those that take an object to work on return early when it is null, while a null parent
 * for a new object is allowed.
 */
#include "core/SceneUtilities.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

namespace graft {

engine::Task<engine::GameObject*> AssetService::LoadAtLeastOneObject(const std::string& label,
                                                                      engine::GameObject* parent, bool active) {
  // The parent may be destroyed while the keys load, so after the wait it is taken from the handle
  // and not from the raw pointer.
  engine::Handle<engine::GameObject> parentHandle(parent);
  auto keys = co_await engine::Assets::LoadTemplateKeysAsync(label);
  if (keys.empty()) {
    engine::Log::Error("Failed to load any assets with label '" + label + "' via " + engine::Assets::LoaderName() +
                       ".");
    co_return nullptr;
  }
  engine::GameObject* made = engine::Scene::Instantiate(keys.front(), parent ? parentHandle.get() : nullptr);
  if (made) made->SetActive(active);
  co_return made;
}

// Ignores height: (0, 5, 0) and (3, 9, 4) are 5 apart.
float DistanceService::CalculateDistance2D(const glm::vec3& a, const glm::vec3& b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

bool DistanceService::SpaceIsFree(engine::GameObject* object, const std::string& direction, bool debug) {
  if (!object) return false;
  auto* own = object->GetComponent<engine::Collider>();
  if (!own) {
    engine::Log::Info("GameObject " + object->name() + " doesn't have a collider, can't use SpaceIsFree");
    return false;
  }
  engine::Aabb b = own->bounds();
  float r = b.extents().x;
  glm::vec3 dir = direction == "east" ? glm::vec3(1, 0, 0)
                  : direction == "west" ? glm::vec3(-1, 0, 0)
                  : direction == "north" ? glm::vec3(0, 0, 1)
                                         : glm::vec3(0, 0, -1);
  // The probe sphere has the collider's half width as radius. With r 0.5 its centre lies 1 away,
  // so it covers 0.5 to 1.5 along the direction, starting at the object's edge if the collider is
  // centred.
  glm::vec3 probe = object->transform().position() + dir * (2 * r);
  // Probes at the height of the collider's top.
  probe.y = b.center().y + b.extents().y;
  auto hits = engine::Physics::OverlapSphere(probe, r, engine::Layers::kAll, engine::TriggerQuery::Ignore);
  // The object's own collider does not count as an obstacle, and no hits at all means free.
  bool free = std::all_of(hits.begin(), hits.end(), [own](engine::Collider* c) { return c == own; });
  if (debug) engine::Log::Info(std::string("Is free to fall ") + (free ? "True" : "False"));
  return free;
}

void SceneObjectService::SortChildrenAlphabetically(engine::GameObject* parent) {
  if (!parent) return;
  parent->SortChildren([](const engine::GameObject* a, const engine::GameObject* b) {
    return engine::CompareIgnoreCase(a->name(), b->name()) < 0;
  });
}

bool NavMeshUtil::SnapToNavMesh(engine::GameObject* object, float distance) {
  if (!object) return false;
  glm::vec3 at = object->transform().position();
  // The object moves only when a point is found within the distance; otherwise it keeps its
  // position.
  if (auto p = engine::NavMesh::SamplePosition(at, distance)) {
    object->transform().SetPosition(*p);
    return true;
  }
  engine::Log::Warning(engine::Format("[NavMesh] Failed to snap {0} to NavMesh at ({1}, {2}, {3})", object->name(),
                                      at.x, at.y, at.z));
  return false;
}

}  // namespace graft
