#include "narration/BossBoss.h"

#include "core/records/GameState.h"

namespace graft {

void BossBoss::ResumeWithState(GameState& state) {
  data = state.bossBossData ? state.bossBossData : (state.bossBossData = std::make_shared<BossBossData>());
}

void BossPortrait::ClearCache() {}

void WorldEventService::Reset() {}
engine::Task<bool> WorldEventService::ResumePendingEventAsync() { co_return false; }
engine::Task<void> WorldEventService::ProcessAllEventsAsync() { co_return; }

}  // namespace graft
