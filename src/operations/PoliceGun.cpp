/*
 * Turns a building's entry into the gun's trigger into a timed burst of shots whose last one
 * requests the shoot-down. A contact that wins the chance roll must also pass the burst and
 * cooldown checks before the routine starts; the routine then fires one shot per interval, and
 * each tracer animates and destroys itself independently. The burst and its gate share isShooting
 * and nextTimeWeCanShoot: the routine sets the first, and EndBurst clears it and moves the second
 * forward.
 */
#include "operations/PoliceGun.h"

#include <algorithm>

#include "core/records/PoliceConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "headquarters/BuildingBase.h"
#include "operations/Police.h"
#include "presentation/AudioService.h"
#include "presentation/VibrationService.h"

namespace graft {

void BulletTracer::Play(const glm::vec3& startPos, const glm::vec3& endPos, const std::string& impact) {
  if (!lr) lr = gameObject()->GetComponent<engine::LineRenderer>();
  start = startPos;
  end = endPos + glm::vec3(0, endHeightOffset, 0);
  impactFxPrefab = impact;
  if (auto* line = lr.get()) {
    line->useWorldSpace = true;
    // Both points begin at the start, so the line has no length until the first Update stretches
    // it.
    line->SetPositions({start, start});
  }
  t = 0;
}

void BulletTracer::Update() {
  t += static_cast<float>(engine::Time::deltaTime()) / std::max(travelTime, 0.0001f);
  const float a = std::clamp(t, 0.0f, 1.0f);
  // The tail trails the head by tailFraction of the path and waits at the start until the head is
  // that far along. With 0.25, a head at 0.6 puts the tail at 0.35, while a head at 0.1 clamps it
  // to 0.
  const float b = std::clamp(a - tailFraction, 0.0f, 1.0f);
  if (auto* line = lr.get()) line->SetPositions({start + (end - start) * b, start + (end - start) * a});
  if (a >= 1.0f) {
    if (!impactFxPrefab.empty())
      if (engine::GameObject* fx = engine::Scene::Instantiate(impactFxPrefab, nullptr)) fx->transform().SetPosition(end);
    engine::Scene::Destroy(gameObject());
  }
}

void PoliceGun::Awake() {
  policeScript = gameObject()->GetComponentInParent<Police>();
  if (!policeScript) {
    engine::Log::Error(gameObject()->name() + ": No Police script found on this object or its parents!");
    SetEnabled(false);
  }
}

void PoliceGun::Start() {
  Police* police = policeScript.get();
  // Eligibility is decided once here, so the chopper's leader and tier must be set before Start
  // runs.
  if (!police || !police->GetMyWorldLeader() || !police->data || police->data->tier < PoliceConfig::GunMinTier())
    SetEnabled(false);
}

void PoliceGun::OnDisable() { EndBurst(); }

void PoliceGun::Log(const std::string& message) const {
  if (debugGun) engine::Log::Info("[PoliceGun] " + gameObject()->name() + ": " + message);
}

void PoliceGun::OnTriggerEnter(engine::Collider* other) {
  if (!isActiveAndEnabled() || !other || !other->gameObject()->CompareTag(targetTag)) return;
  if (engine::Random::Value() < PoliceConfig::PoliceGunChanceToFindBuilding()) StartShooting(other->gameObject());
}

void PoliceGun::StartShooting(engine::GameObject* building) {
  if (isShooting) {
    Log("Cannot shoot: already shooting.");
    return;
  }
  if (engine::Time::time() < nextTimeWeCanShoot || !building) return;
  StartRoutine(ShootRoutine(building));
}

void PoliceGun::EndBurst() {
  // Disabling the gun and the routine's guard can both end the same burst; the early return keeps
  // the second call from pushing the cooldown further out.
  if (!isShooting) return;
  isShooting = false;
  nextTimeWeCanShoot = static_cast<float>(engine::Time::time()) + gunCooldown;
}

namespace {
// Ends the burst however the routine stops: finished, target gone, host disabled or destroyed.
struct BurstGuard {
  // A handle, not a raw pointer, because the gun may already be destroyed when the routine's frame
  // is torn down.
  engine::Handle<PoliceGun> gun;
  ~BurstGuard() {
    if (PoliceGun* g = gun.get()) g->EndBurst();
  }
};
}  // namespace

engine::Routine PoliceGun::ShootRoutine(engine::Handle<engine::GameObject> target) {
  hasRequestedShootDown = false;
  isShooting = true;
  BurstGuard guard{engine::Handle<PoliceGun>(this)};
  const int n = engine::Random::Range(minShotsToFire, maxShotsToFire + 1);
  for (int i = 0; i < n; ++i) {
    // The building can vanish or be deactivated between shots. Stopping here skips the final shot,
    // so no shoot-down is requested.
    if (!target || !target->activeInHierarchy()) break;
    ShootSingleBullet(&target->transform(), i == n - 1);
    // The wait follows the last shot too: a burst of 4 holds isShooting for about 4 x 0.27 = 1.08
    // s before the cooldown begins.
    co_await engine::wait::Seconds{timeBetweenShots};
  }
}

void PoliceGun::ShootSingleBullet(engine::Transform* target, bool finalShot) {
  if (tracerPrefab.empty() || !target) return;
  engine::GameObject* building = target->gameObject();
  glm::vec3 end = target->position();
  if (auto* collider = building->GetComponentInChildren<engine::Collider>(true)) {
    const engine::Aabb b = collider->bounds();
    // Aims at the middle of the collider's bounds; the object's own position serves only when
    // there is no collider.
    end = (b.min + b.max) * 0.5f;
  }
  if (engine::GameObject* tracer = engine::Scene::Instantiate(tracerPrefab, nullptr))
    if (auto* line = tracer->GetComponent<BulletTracer>()) line->Play(transform().position(), end, "");
  auto* piece = building->GetComponentInParent<BuildingBase>();
  if (!piece) return;
  Police* police = policeScript.get();
  piece->PlayImpact(end, police ? &police->transform() : nullptr);
  AudioService::PlaySFXAt("machinegun", transform().position(), 1.0f);
  VibrationService::Vibrate(100);
  if (finalShot && !hasRequestedShootDown) {
    hasRequestedShootDown = true;
    engine::Forget(piece->ShootDown(end));
  }
}

}  // namespace graft
