#include "leaders/WorldLeaderIdle.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "leaders/WorldLeader.h"

namespace graft {

void WorldLeaderIdle::Awake() { worldLeader = gameObject()->GetComponent<WorldLeader>(); }

engine::Animator* WorldLeaderIdle::GetModelAnimator() const {
  auto* leader = worldLeader.get();
  return leader ? leader->GetModelAnimator() : nullptr;
}

bool WorldLeaderIdle::TryPlayIdleLookAround() {
  auto* leader = worldLeader.get();
  auto* animator = GetModelAnimator();
  if (!leader || !leader->IsInPower() || !animator) return false;
  if (!animator->GetCurrentAnimatorStateInfo(0).IsName("idle")) return false;
  animator->CrossFade(engine::Random::Range(0, 2) == 0 ? "lookaroundleft" : "lookaroundright", 0.1f, 0);
  return true;
}

}  // namespace graft
