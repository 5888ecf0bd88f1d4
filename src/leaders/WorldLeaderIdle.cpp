/*
 * Puts a leader on the scheduler's list while enabled and answers its offers. An offer passes a
 * chain of checks, from enabled through in power to standing idle, and the first that fails
 * refuses it without side effects on the animation.
 */
#include "leaders/WorldLeaderIdle.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderIdleManager.h"

namespace graft {

// Hashed once on first use, then kept for all leaders.
std::int32_t WorldLeaderIdle::IdleStateHash() {
  static const std::int32_t hash = engine::Animator::StringToHash("Base Layer.idle");
  return hash;
}
std::int32_t WorldLeaderIdle::LookAroundLeftHash() {
  static const std::int32_t hash = engine::Animator::StringToHash("lookaroundleft");
  return hash;
}
std::int32_t WorldLeaderIdle::LookAroundRightHash() {
  static const std::int32_t hash = engine::Animator::StringToHash("lookaroundright");
  return hash;
}

void WorldLeaderIdle::Awake() { worldLeader = gameObject()->GetComponent<WorldLeader>(); }

void WorldLeaderIdle::OnEnable() { WorldLeaderIdleManager::Register(this); }

void WorldLeaderIdle::OnDisable() { WorldLeaderIdleManager::Unregister(this); }

engine::Animator* WorldLeaderIdle::GetModelAnimator() const {
  auto* leader = worldLeader.get();
  auto* visual = leader ? leader->Visual() : nullptr;
  if (!visual) return nullptr;
  for (const char* model : {"WorldLeaderMale", "WorldLeaderFemale"})
    if (auto* child = visual->FindChild(model)) return child->GetComponentInChildren<engine::Animator>();
  return nullptr;
}

bool WorldLeaderIdle::TryPlayIdleLookAround() {
  if (!isActiveAndEnabled()) return false;
  auto* leader = worldLeader.get();
  if (!leader || !leader->IsInPower()) return false;
  // Looked up again whenever the handle is empty, as after the model was exchanged.
  if (!animator_) animator_ = GetModelAnimator();
  auto* animator = animator_.get();
  if (!animator) return false;
  // Compared by full path, hence the layer prefix in the hashed name. Any other state, such as a
  // shake or an exit, is left to play on.
  if (animator->GetCurrentAnimatorStateInfo(0).fullPathHash != IdleStateHash()) return false;
  animator->CrossFade(WorldLeaderIdleManager::Draw() < 0.5f ? LookAroundLeftHash() : LookAroundRightHash(), 0.25f, 0);
  return true;
}

}  // namespace graft
