#pragma once
// The clouds over the map: a projected cloud layer (CloudDecalPanner, on a downward decal)
// and the cloud shadows the sun casts through its cookie (CloudShadowPanner, on the sun).
// Both drift on game time and, at each new month, may gather or clear with an eased fade;
// they draw their chances independently, each from a generator of its own, so the clouds
// never touch the simulation's random sequence.
#include <glm/glm.hpp>

#include "core/EventManager.h"
#include "core/records/GameEvents.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class DecalProjector;
class Light;
}

namespace graft {

class CloudDecalPanner : public engine::Component {
 public:
  glm::vec2 scrollSpeed{0.005f, 0.002f};  // texture units per second; the direction is re-drawn
  bool startCloudy = true;
  float chanceToToggleOnMonthChange = 0.35f;
  int highCorruptionThreshold = 60;
  float highCorruptionCloudyMonthMultiplier = 0.45f;
  float minFadeDelay = 2.0f, maxFadeDelay = 5.0f;

  bool IsCloudy() const { return isCloudy; }
  glm::vec2 CurrentOffset() const { return currentOffset; }
  void SetCloudy(bool cloudy);
  void OnMonthChange(TimeChangedEvent event);
  float GetMonthlyToggleChance() const;
  void RandomizeScrollDirection();
  // Restarts this panner's own draws from a seed.
  void Reseed(std::int32_t seed) { rng_ = engine::SeededRandom(seed); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Handle<engine::DecalProjector> decalProjector;
  glm::vec2 currentOffset{0.0f};
  bool isCloudy = true;
  engine::RoutineId fadeRoutine;
  EventManager::Subscription onMonthChange_;
  engine::SeededRandom rng_{0x434C4F44};
};

class CloudShadowPanner : public engine::Component {
 public:
  glm::vec2 scrollSpeed{0.05f, 0.02f};
  bool startCloudy = true;
  float chanceToToggleOnMonthChange = 0.35f;
  std::shared_ptr<engine::Texture> cloudCookie;  // else the light's own cookie
  float minFadeDelay = 1.0f, maxFadeDelay = 3.0f;
  glm::vec2 activeCloudSize{20.0f, 20.0f};       // small tiles: visible shadows
  glm::vec2 dispersedCloudSize{300.0f, 300.0f};  // huge tiles: no visible shadows

  bool IsCloudy() const { return isCloudy; }
  void SetCloudy(bool cloudy);
  void OnMonthChange(TimeChangedEvent event);
  void Reseed(std::int32_t seed) { rng_ = engine::SeededRandom(seed); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::SeededRandom rng_{0x53484144};
  engine::Handle<engine::Light> sunLight;
  glm::vec2 currentOffset{0.0f};
  bool isCloudy = true;
  engine::RoutineId fakeFadeRoutine;
  EventManager::Subscription onMonthChange_;
};

}  // namespace graft
