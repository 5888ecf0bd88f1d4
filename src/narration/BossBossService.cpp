#include "narration/BossBossService.h"

#include "leaders/WorldLeaderService.h"

namespace graft {

engine::Task<void> BossBossService::CreateWorldLeaderReplacement(Country* country) {
  co_await WorldLeaderService::CreateWorldLeader(country, PoliticalState::CORRUPTED, false);
}

}  // namespace graft
