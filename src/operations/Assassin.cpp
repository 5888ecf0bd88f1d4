/*
 * Carries one assassin through its states, which are kept in the shared record data. Resume fills
 * the record and sets init, which opens FixedUpdate; SetTarget locks on a leader and sets Moving;
 * each fixed step then goes to Walk until the leader is in reach and AttemptAssassinate takes
 * over. In Assassinating and GivingUp a step only notes the position, and a delayed task, the
 * closing animation or the lifetime limit ends the trip. CancelTarget and OnDestroy are the places
 * that release a locked leader.
 */
#include "operations/Assassin.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/async/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderInteract.h"
#include "leaders/WorldLeaderService.h"
#include "core/records/AssassinConfig.h"
#include "operations/AssassinService.h"
#include "operations/CovertServices.h"
#include "presentation/BubbleService.h"

namespace graft {
namespace {
float GroundDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

engine::Animator* ChildAnimator(const engine::GameObject* object) {
  return object ? object->GetComponentInChildren<engine::Animator>(true) : nullptr;
}

// AttemptAssassinate draws an index with a literal 7, the number of entries here; change both
// together.
const char* const kFailLines[] = {"Oops.", "Uh-oh.", "Oh nohs!", "Yikes!", "My bad.", "Welp.", "Oh shoot."};
}  // namespace

Assassin::Assassin() {
  baseSpeed = AssassinConfig::BaseSpeed();
  // Compared with the squared velocity in HandleStuckLogic: a base speed of 3 gives 0.3, so an
  // agent slower than about 0.55 counts as stuck.
  stuckVelocityThreshold = AssassinConfig::BaseSpeed() / 10.0f;
}

void Assassin::Start() {
  AssassinService::Register(this);
  spawnTime = engine::Time::time();
  agent = gameObject()->GetComponent<engine::NavMeshAgent>();
}

void Assassin::OnDestroy() {
  // Covers a removal that skipped CancelTarget, such as expiry. After CancelTarget the handle is
  // empty and nothing is released twice.
  if (WorldLeader* target = targetWorldLeader.get()) {
    StatusService::RemoveStatus(target, LeaderStatuses::ASSASSINATING);
    if (auto* interact = target->gameObject()->GetComponent<WorldLeaderInteract>()) interact->TurnOnObstacle();
  }
  AssassinService::Unregister(this);
}

// An empty name, a missing record or an unknown country leaves the current target and state as
// they were; only heightAboveWater is updated.
void Assassin::SetTarget(const std::string& countryFormatName) {
  heightAboveWater = transform().position().y;
  if (countryFormatName.empty() || !data) return;
  WorldLeader* target = WorldLeaderService::GetWorldLeader(countryFormatName);
  if (!target) return;
  targetWorldLeader = target;
  data->countryTargetName = countryFormatName;
  targetDistance = GroundDistance(data->startPosition.ToVector3(), target->transform().position());
  const auto* collider = target->gameObject()->GetComponent<engine::Collider>();
  reachDistance = 0.2f;
  if (collider) {
    const engine::Aabb b = collider->bounds();
    // Half the collider's width plus a margin, with a floor: a width of 1.0 gives 0.6, while 0.1
    // gives 0.15, raised to 0.2.
    reachDistance = std::max(0.2f, (b.max.x - b.min.x) * 0.5f + 0.1f);
  }
  data->currentState = AssassinData::State::Moving;
  UpdateAnimator();
  if (auto* interact = target->gameObject()->GetComponent<WorldLeaderInteract>()) interact->TurnOffObstacle();
  hasPlan_ = false;
}

// Links a record that knows only its target's name to the live leader. FixedUpdate calls it on
// each walking or waiting step, so the checks keep it from locking on twice or going back to a
// leader already reached.
void Assassin::SetTargetIfNameExists() {
  if (targetWorldLeader || !data || data->targetReached || data->countryTargetName.empty()) return;
  SetTarget(data->countryTargetName);
}

void Assassin::Resume(std::shared_ptr<AssassinData> record) {
  if (!record) return;
  if (!engine::EnumIsValid(record->currentState)) {
    engine::Log::Warning("Assassin " + record->name + " resumed with an unknown state; it waits for its target.");
    // None isn't an end state, so the next fixed step can still look up the target by name, and
    // SetTarget then sets Moving.
    record->currentState = AssassinData::State::None;
  }
  data = std::move(record);
  gameObject()->SetName(data->name);
  const glm::vec3 at = data->currentPosition.ToVector3();
  transform().SetPosition(at);
  if (auto* a = gameObject()->GetComponent<engine::NavMeshAgent>()) a->Warp(at);
  init = true;
}

// Whole-number division: tiers 0 to 49 add nothing, 50 adds 1 and 120 adds 2.
float Assassin::CalculateSpeed() const { return baseSpeed + static_cast<float>((data ? data->tier : 0) / 50); }

// The share of the trip still ahead, in percent: with targetDistance 10 and 2.5 left it gives 25.
// It is 0 before a target is set, which also avoids dividing by zero.
float Assassin::CalculateProgress(const glm::vec3& current, const glm::vec3& end) const {
  if (targetDistance <= 0) return 0;
  return GroundDistance(current, end) / targetDistance * 100.0f;
}

void Assassin::FixedUpdate() {
  if (!init || !data) return;
  // Checked before the states, so it also ends an assassin whose closing animation or delay never
  // finished.
  if (engine::Time::time() - spawnTime > maxLifetime) {
    engine::Log::Info("Assassin expired. Cleaning up.");
    engine::Scene::Destroy(gameObject());
    init = false;
    return;
  }
  engine::NavMeshAgent* a = agent.get();
  if (!a) return;
  a->speed = CalculateSpeed();
  data->currentPosition = SerializableVector3(transform().position());
  if (data->currentState == AssassinData::State::Assassinating || data->currentState == AssassinData::State::GivingUp)
    return;
  SetTargetIfNameExists();
  WorldLeader* target = targetWorldLeader.get();
  // A name that finds no leader ends here too, as does a leader who died on the way. AbortMission
  // sets GivingUp, so this happens once.
  if (!target || !target->data || !target->data->alive) {
    engine::Log::Info("Target is no longer valid. Aborting mission.");
    AbortMission();
    return;
  }
  if (data->currentState == AssassinData::State::Moving) {
    Walk(target);
    return;
  }
  a->SetStopped(true);
  a->ResetPath();
  UpdateAnimator();
}

void Assassin::Walk(WorldLeader* target) {
  engine::NavMeshAgent* a = agent.get();
  a->SetStopped(false);
  UpdateAnimator();
  const glm::vec3 goal = target->transform().position();
  // Paths are planned synchronously: plan again only when needed, never every step.
  if (!a->pathPending() && (!hasPlan_ || !a->hasPath() || GroundDistance(goal, plannedTo_) > engine::NavMesh::cellSize())) {
    a->SetDestination(goal);
    plannedTo_ = goal;
    hasPlan_ = true;
  }
  if (GroundDistance(transform().position(), goal) <= reachDistance) {
    a->SetStopped(true);
    a->ResetPath();
    data->targetReached = true;
    AttemptAssassinate();
    return;
  }
  HandleStuckLogic();
}

// Checks the speed every half second by default. Four slow checks in a row make 2.0 seconds, which
// turns avoidance off and plans afresh; the first check that isn't slow clears the count and turns
// avoidance back on. A check made while a path is pending counts as not slow.
void Assassin::HandleStuckLogic() {
  engine::NavMeshAgent* a = agent.get();
  if (!a) return;
  stuckCheckTimer += static_cast<float>(engine::Time::kFixedDeltaTime);
  if (stuckCheckTimer < stuckCheckInterval) return;
  stuckCheckTimer = 0;
  const glm::vec3 v = a->velocity();
  if (glm::dot(v, v) < stuckVelocityThreshold && !a->pathPending()) {
    timeBeingStuck += stuckCheckInterval;
    if (timeBeingStuck >= stuckDuration && !isTemporarilyIgnoringObstacles) {
      engine::Log::Info("Agent is stuck. Disabling obstacle avoidance temporarily.");
      a->obstacleAvoidanceType = engine::ObstacleAvoidance::None;
      a->ResetPath();
      if (WorldLeader* target = targetWorldLeader.get()) {
        a->SetDestination(target->transform().position());
        plannedTo_ = target->transform().position();
        hasPlan_ = true;
      }
      isTemporarilyIgnoringObstacles = true;
    }
    return;
  }
  timeBeingStuck = 0;
  if (isTemporarilyIgnoringObstacles) {
    engine::Log::Info("Agent is moving again. Restoring obstacle avoidance.");
    a->obstacleAvoidanceType = engine::ObstacleAvoidance::High;
    isTemporarilyIgnoringObstacles = false;
  }
}

void Assassin::UpdateAnimator() {
  if (auto* animator = ChildAnimator(gameObject()))
    animator->SetBool("isMoving", data && data->currentState == AssassinData::State::Moving);
}

void Assassin::AttemptAssassinate() {
  data->currentState = AssassinData::State::Assassinating;
  if (engine::NavMeshAgent* a = agent.get()) {
    a->SetStopped(true);
    a->ResetPath();
  }
  UpdateAnimator();
  WorldLeader* target = targetWorldLeader.get();
  if (AssassinService::TryAssassinate(target, this)) {
    if (auto* animator = ChildAnimator(gameObject())) animator->Play("disappear", 0, 0);
    return;
  }
  BubbleService::CreateSpeechBubble(gameObject(), kFailLines[engine::Random::Range(0, 7)], 1.0f);
  engine::Forget(FailAssassinate(1.0f));
}

void Assassin::AbortMission() {
  if (data) data->currentState = AssassinData::State::GivingUp;
  UpdateAnimator();
  BubbleService::CreateSpeechBubble(gameObject(), "Bye!", 1.0f);
  engine::Forget(Die(1.0f));
}

std::string Assassin::GiveUp() {
  if (data) data->currentState = AssassinData::State::GivingUp;
  engine::Forget(Die(0.5f));
  return data ? data->originName : std::string();
}

bool Assassin::IsCaptureAble() const { return data && data->currentState == AssassinData::State::Moving; }

bool Assassin::isChased() const {
  for (const auto& police : PoliceService::GetPolicesData())
    if (police && police->currentState == PoliceData::State::Chasing && police->assassinTargetName == gameObject()->name())
      return true;
  return false;
}

engine::Task<void> Assassin::Die(float delay) {
  // The object can be destroyed during the wait, by expiry for one; the handle then tests false
  // and the assassin isn't touched again.
  engine::Handle<Assassin> self(this);
  if (engine::NavMeshAgent* a = agent.get()) {
    a->SetStopped(true);
    a->ResetPath();
  }
  CancelTarget();
  if (delay > 0) co_await engine::Delay(delay);
  if (self) engine::Scene::Destroy(self->gameObject());
}

engine::Task<void> Assassin::FailAssassinate(float delay) {
  engine::Handle<Assassin> self(this);
  CancelTarget();
  co_await engine::Delay(delay);
  if (!self) co_return;
  if (auto* animator = ChildAnimator(self->gameObject())) animator->Play("disappear", 0, 0);
}

void Assassin::CancelTarget() {
  if (WorldLeader* target = targetWorldLeader.get()) {
    StatusService::RemoveStatus(target, LeaderStatuses::ASSASSINATING);
    if (auto* interact = target->gameObject()->GetComponent<WorldLeaderInteract>()) interact->TurnOnObstacle();
  }
  // With the handle empty and the name cleared, neither OnDestroy nor SetTargetIfNameExists acts
  // on this leader again.
  targetWorldLeader.Reset();
  if (data) data->countryTargetName.clear();
}

void Assassin::DeathAnimateDone() { engine::Scene::Destroy(gameObject()); }

}  // namespace graft
