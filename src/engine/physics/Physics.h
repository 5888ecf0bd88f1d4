#pragma once
// Physics queries against the colliders that are active and enabled.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

namespace engine {

enum class TriggerQuery { Collide, Ignore };

class Physics {
 public:
  static constexpr float kInfinity = 1e30f;
  // Nearest hit along the ray.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                           std::uint32_t layerMask = Layers::kAll,
                                           TriggerQuery triggers = TriggerQuery::Collide);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            std::uint32_t layerMask = Layers::kAll,
                                            TriggerQuery triggers = TriggerQuery::Collide);
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                              std::uint32_t layerMask = Layers::kAll,
                                              TriggerQuery triggers = TriggerQuery::Collide);
  static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                           std::uint32_t layerMask = Layers::kAll,
                                           TriggerQuery triggers = TriggerQuery::Collide);
  // Runs after every fixed step of the frame loop: delivers trigger enter/exit to the
  // components of both objects.
  static void StepTriggers();

  static const std::vector<Collider*>& Colliders();

 private:
  friend class Collider;
  static void Add(Collider* c);
  static void Remove(Collider* c);
  static void TriggerChanged(Collider* c);
 public:
  // Internal: calls a component's trigger callback, logging what it throws.
  static void DeliverTrigger(Component* c, Collider* other, bool enter);
};

}  // namespace engine
