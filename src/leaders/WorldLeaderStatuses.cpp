#include "leaders/WorldLeaderStatuses.h"

#include "engine/scene/GameObject.h"
#include "leaders/WorldLeader.h"

namespace graft {

void WorldLeaderStatuses::Awake() {
  _worldLeader = gameObject()->GetComponent<WorldLeader>();
  StatusHolder = gameObject()->FindChild("StatusHolder");
}

void WorldLeaderStatuses::Refresh() { ++refreshCount; }

void WorldLeaderStatuses::Hide() {
  if (auto* holder = StatusHolder.get()) holder->SetActive(false);
}

void WorldLeaderStatuses::Show() {
  if (auto* holder = StatusHolder.get()) holder->SetActive(true);
}

void WorldLeaderStatuses::Pulse(std::optional<CountryStatuses>, std::optional<LeaderStatuses>) {}
void WorldLeaderStatuses::RefreshSuperCorruptedRankNumber() {}
void WorldLeaderStatuses::UpdateLowDisciplineAnimation() {}

}  // namespace graft
