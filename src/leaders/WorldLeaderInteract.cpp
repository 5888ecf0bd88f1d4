#include "leaders/WorldLeaderInteract.h"

#include "engine/nav/NavMesh.h"
#include "engine/scene/GameObject.h"
#include "leaders/WorldLeader.h"

namespace graft {

void WorldLeaderInteract::Awake() { worldLeader = gameObject()->GetComponent<WorldLeader>(); }

bool WorldLeaderInteract::IsInteractable() const {
  auto* leader = worldLeader.get();
  return leader && leader->data && leader->data->alive;
}

void WorldLeaderInteract::TurnOnObstacle() {
  if (auto* obstacle = gameObject()->GetComponentInChildren<engine::NavMeshObstacle>()) obstacle->SetEnabled(true);
}

void WorldLeaderInteract::TurnOffObstacle() {
  if (auto* obstacle = gameObject()->GetComponentInChildren<engine::NavMeshObstacle>()) obstacle->SetEnabled(false);
}

}  // namespace graft
