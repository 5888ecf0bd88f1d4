/*
 * Keeps the list of enabled colliders, answers ray and overlap queries over it, and reports
 * triggers that begin or stop overlapping. Queries filter by layer and trigger setting before
 * running the colliders' own shape tests. StepTriggers collects the pairs overlapping now,
 * compares them with those of the last step and sends enter and exit callbacks for the
 * differences. The trigger count kept beside the list must follow every add, remove and switch, as
 * it decides whether a step can be skipped.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {
namespace {
struct PhysicsState {
  std::vector<Collider*> colliders;
  std::size_t triggers = 0;  // of the colliders listed
  // Trigger pairs overlapping at the last step: (trigger, other), as handles so that a
  // destroyed collider simply drops out.
  std::vector<std::pair<Handle<Collider>, Handle<Collider>>> touching;
};
// Reset after the scene (order 0) has disabled every collider.
StaticState<PhysicsState> g_physics(1);

bool Accepts(const Collider* c, std::uint32_t mask, TriggerQuery triggers) {
  // The & 31 keeps the shift within the mask's 32 bits; layer 5 tests bit 0x20.
  if (!(mask & (1u << (c->gameObject()->layer() & 31)))) return false;
  return !(c->isTrigger() && triggers == TriggerQuery::Ignore);
}

// Compares bounds first, then hands the trigger's shape to the other collider's matching overlap
// test.
bool Overlaps(const Collider* trigger, const Collider* other) {
  if (!trigger->bounds().Intersects(other->bounds())) return false;
  if (auto* s = dynamic_cast<const SphereCollider*>(trigger)) return other->OverlapsSphere(s->worldCenter(), s->worldRadius());
  if (auto* b = dynamic_cast<const BoxCollider*>(trigger)) {
    const Transform& t = b->gameObject()->transform();
    return other->OverlapsBox(t.TransformPoint(b->center), glm::abs(b->size * t.lossyScale() * 0.5f), t.rotation());
  }
  return true;  // mesh triggers: bounds only
}

void Notify(Collider* on, Collider* other, bool enter) {
  // Copy: a callback may add or remove components.
  auto comps = on->gameObject()->GetComponents<Component>();
  std::vector<Handle<Component>> handles(comps.begin(), comps.end());
  for (auto& h : handles) {
    // Null when an earlier callback in this loop destroyed the component.
    Component* c = h.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    Physics::DeliverTrigger(c, other, enter);
  }
}
}  // namespace

// Catches whatever a callback throws and logs it, so the remaining components and pairs still get
// their calls.
void Physics::DeliverTrigger(Component* c, Collider* other, bool enter) {
  try {
    enter ? c->OnTriggerEnter(other) : c->OnTriggerExit(other);
  } catch (const std::exception& e) {
    Log::Error(c->TypeName() + (enter ? ".OnTriggerEnter" : ".OnTriggerExit") + " failed on '" + c->name() +
               "': " + e.what());
  } catch (...) {
    Log::Error(c->TypeName() + (enter ? ".OnTriggerEnter" : ".OnTriggerExit") + " failed on '" + c->name() +
               "': unknown error");
  }
}

const std::vector<Collider*>& Physics::Colliders() { return g_physics->colliders; }

void Physics::Add(Collider* c) {
  auto& s = *g_physics;
  // A second entry would be hit twice by queries and counted twice among the triggers.
  if (std::find(s.colliders.begin(), s.colliders.end(), c) != s.colliders.end()) return;
  s.colliders.push_back(c);
  s.triggers += c->isTrigger();
}

void Physics::Remove(Collider* c) {
  auto& s = *g_physics;
  // Counts down only when something was really removed, so removing an unlisted collider changes
  // nothing.
  if (std::erase(s.colliders, c) > 0) s.triggers -= c->isTrigger();
}

void Physics::TriggerChanged(Collider* c) {
  auto& s = *g_physics;
  // An unlisted collider is not in the count; Add will read its flag when it is enabled.
  if (std::find(s.colliders.begin(), s.colliders.end(), c) == s.colliders.end()) return;
  if (c->isTrigger())
    ++s.triggers;
  else
    --s.triggers;
}

namespace {
// Calls `onHit` for each accepted collider the ray hits within `reach()`, which the caller
// may shorten as it goes (the nearest-hit query prunes boxes beyond its best hit).
template <class Reach, class OnHit>
void CastRay(const Ray& ray, std::uint32_t layerMask, TriggerQuery triggers, Reach reach, OnHit onHit) {
  // Unit length makes hit distances world distances, and the sphere's cast depends on it.
  Ray r{ray.origin, glm::normalize(ray.direction)};
  for (Collider* c : g_physics->colliders) {
    if (!Accepts(c, layerMask, triggers)) continue;
    auto enter = c->bounds().IntersectRay(r.origin, r.direction);
    // A collider's hit cannot come before the ray enters its bounds, so the costlier cast is
    // skipped beyond the current reach.
    if (!enter || *enter > reach()) continue;
    if (auto hit = c->Raycast(r, reach())) onHit(*hit);
  }
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                           TriggerQuery triggers) {
  std::optional<RaycastHit> best;
  CastRay(
      ray, layerMask, triggers, [&] { return best ? std::min(best->distance, maxDistance) : maxDistance; },
      [&](const RaycastHit& hit) {
        // At equal distances the collider listed first is kept.
        if (!best || hit.distance < best->distance) best = hit;
      });
  return best;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            TriggerQuery triggers) {
  std::vector<RaycastHit> hits;
  CastRay(
      ray, layerMask, triggers, [&] { return maxDistance; }, [&](const RaycastHit& hit) { hits.push_back(hit); });
  // Nearest first; hits at equal distances come in no fixed order.
  std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
  return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                              TriggerQuery triggers) {
  std::vector<Collider*> out;
  Aabb probe{center - glm::vec3(radius), center + glm::vec3(radius)};
  for (Collider* c : g_physics->colliders)
    if (Accepts(c, layerMask, triggers) && c->bounds().Intersects(probe) && c->OverlapsSphere(center, radius))
      out.push_back(c);
  return out;
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, std::uint32_t layerMask, TriggerQuery triggers) {
  std::vector<Collider*> out;
  for (Collider* c : g_physics->colliders)
    if (Accepts(c, layerMask, triggers) && c->OverlapsBox(center, halfExtents, rotation)) out.push_back(c);
  return out;
}

void Physics::StepTriggers() {
  auto& s = *g_physics;
  // Most steps have no trigger at all and nothing touching from the last one: nothing to do.
  if (s.touching.empty() && s.triggers == 0) return;
  std::vector<std::pair<Handle<Collider>, Handle<Collider>>> now;
  auto colliders = s.colliders;
  for (Collider* t : colliders) {
    if (!t->isTrigger()) continue;
    // Pairs are ordered as (trigger, other), so two overlapping triggers can appear twice, once
    // each way, each subject to its own layer mask. Colliders on the same object never pair.
    for (Collider* o : colliders)
      if (o != t && (t->triggerLayerMask >> (o->gameObject()->layer() & 31) & 1u) && o->gameObject() != t->gameObject() &&
          Overlaps(t, o))
        now.emplace_back(t, o);
  }
  auto contains = [](const auto& list, const auto& pair) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& p) { return p.first == pair.first && p.second == pair.second; });
  };
  auto previous = std::move(s.touching);
  // Stored before any callback runs, so the record already describes this step while they do.
  s.touching = now;
  for (auto& p : now)
    if (!contains(previous, p) && p.first && p.second) {
      Notify(p.first.get(), p.second.get(), true);
      // Handles are checked again, since the first call may have destroyed either side. Another
      // trigger is left out because its own pair tells it; a plain collider has none.
      if (p.first && p.second && !p.second->isTrigger()) Notify(p.second.get(), p.first.get(), true);
    }
  // A disabled collider is missing from now but its handle still resolves, so the pair gets its
  // exit. A destroyed one gets none.
  for (auto& p : previous)
    if (p.first && p.second && !contains(now, p)) {
      Notify(p.first.get(), p.second.get(), false);
      if (p.first && p.second && !p.second->isTrigger()) Notify(p.second.get(), p.first.get(), false);
    }
}


}  // namespace engine
