#include "leaders/WorldLeaderTimeChange.h"

#include "engine/scene/GameObject.h"
#include "leaders/WorldLeader.h"

namespace graft {

void WorldLeaderTimeChange::Awake() { worldLeader = gameObject()->GetComponent<WorldLeader>(); }

}  // namespace graft
