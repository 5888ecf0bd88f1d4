#pragma once
// Idle look-arounds of a leader piece. (Stand-in until the idle scheduler lands: a
// look-around plays only when asked.)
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
  // Whether a look-around was started: only for a leader in office standing idle.
  bool TryPlayIdleLookAround();
  engine::Animator* GetModelAnimator() const;

 protected:
  void Awake() override;
};

}  // namespace graft
