#pragma once
// The gun of a tier 3 chopper and the line that draws one shot. While the chopper flies,
// a corrupted building entering the gun's trigger sphere may start a burst (a fixed chance
// per contact); the last shot of a burst shoots the building down. A burst always ends by
// clearing `isShooting` and starting the cooldown, however it ends.
#include <string>

#include <glm/glm.hpp>

#include "core/ModelBase.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class LineRenderer;
class Transform;
}  // namespace engine

namespace graft {

class Police;

class BulletTracer : public engine::Component {
 public:
  static constexpr const char* kTemplateKey = "prefab_bullettracer";
  engine::Handle<engine::LineRenderer> lr;
  float travelTime = 0.08f;
  float tailFraction = 0.25f;
  float endHeightOffset = 0.05f;
  std::string impactFxPrefab;  // a template key, or "" for none
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  float t = 0;

  void Play(const glm::vec3& startPos, const glm::vec3& endPos, const std::string& impact = "");

 protected:
  void Update() override;
};

class PoliceGun : public ModelBase {
 public:
  bool debugGun = true;
  std::string targetTag = "CorruptedBuilding";
  float gunCooldown = 6;
  int minShotsToFire = 2;
  int maxShotsToFire = 6;
  float timeBetweenShots = 0.27f;
  std::string tracerPrefab = BulletTracer::kTemplateKey;
  bool isShooting = false;
  float nextTimeWeCanShoot = 0;
  engine::Handle<Police> policeScript;
  bool hasRequestedShootDown = false;

  void StartShooting(engine::GameObject* building);
  engine::Routine ShootRoutine(engine::Handle<engine::GameObject> target);
  void ShootSingleBullet(engine::Transform* target, bool finalShot);
  void Log(const std::string& message) const;
  // The end of a burst, on every way out of it.
  void EndBurst();

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace graft
