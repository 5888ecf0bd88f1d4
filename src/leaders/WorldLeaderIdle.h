#pragma once
// A leader piece's look-around: when the scheduler offers one and the model stands idle, it
// cross-fades to looking left or right. Registered with the scheduler while enabled.
#include <cstdint>

#include "core/ModelBase.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
}

namespace graft {

class WorldLeader;

class WorldLeaderIdle : public ModelBase {
 public:
  engine::Handle<WorldLeader> worldLeader;
  // The full-path hash of the model's idle state ("Base Layer.idle").
  static std::int32_t IdleStateHash();
  static std::int32_t LookAroundLeftHash();
  static std::int32_t LookAroundRightHash();

  // Whether a look-around was started: only for a leader in office standing idle.
  bool TryPlayIdleLookAround();
  // The state machine on or under "WorldLeaderMale" of the leader's visual, else under
  // "WorldLeaderFemale".
  engine::Animator* GetModelAnimator() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Handle<engine::Animator> animator_;
};

}  // namespace graft
