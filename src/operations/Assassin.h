#pragma once
// One hired assassin on the map: it walks on the navigation grid from beside the HQ to its
// target leader, tries the hit when it is within reach, and leaves. It lives at most 20
// seconds of game time from its first frame, works in the fixed step (so never while the
// game is paused), and frees itself when stuck by walking without obstacle avoidance for
// a while. Removal always gives the target back its obstacle and drops its ASSASSINATING.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/ModelBase.h"
#include "engine/async/Task.h"
#include "engine/scene/Handle.h"
#include "core/records/AssassinData.h"

namespace engine {
class NavMeshAgent;
}

namespace graft {

class WorldLeader;

class Assassin : public ModelBase {
 public:
  static constexpr float maxLifetime = 20.0f;  // game seconds

  std::shared_ptr<AssassinData> data;
  float baseSpeed = 3.0f;
  float baseKillingModifier = 0.0f;
  engine::Handle<WorldLeader> targetWorldLeader;
  float reachDistance = 1.0f;
  float heightAboveWater = 0.0f;
  float targetDistance = 0.0f;
  engine::Handle<engine::NavMeshAgent> agent;
  double spawnTime = 0;
  bool init = false;
  float stuckCheckInterval = 0.5f;
  float stuckVelocityThreshold = 0.3f;
  float stuckDuration = 2.0f;
  float stuckCheckTimer = 0.0f;
  float timeBeingStuck = 0.0f;
  bool isTemporarilyIgnoringObstacles = false;

  Assassin();
  void SetTarget(const std::string& countryFormatName);
  void SetTargetIfNameExists();
  void Resume(std::shared_ptr<AssassinData> record);
  // Leaves with "Bye!" after one second of game time.
  void AbortMission();
  // Arrested: leaves after half a second; the origin the chopper heads for.
  std::string GiveUp();
  bool IsCaptureAble() const;
  bool isChased() const;
  void AttemptAssassinate();
  engine::Task<void> FailAssassinate(float delay);
  engine::Task<void> Die(float delay);
  void CancelTarget();
  void UpdateAnimator();
  void HandleStuckLogic();
  float CalculateSpeed() const;
  float CalculateProgress(const glm::vec3& current, const glm::vec3& end) const;
  void DeathAnimateDone() override;
  AssassinData::State state() const { return data ? data->currentState : AssassinData::State::None; }

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void Walk(WorldLeader* target);
  // Where the agent's path leads; a new path is planned only when the target has moved
  // more than a grid cell from it or the agent has no path.
  glm::vec3 plannedTo_{0.0f};
  bool hasPlan_ = false;
};

}  // namespace graft
