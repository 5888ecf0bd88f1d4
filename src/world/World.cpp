#include "world/World.h"

#include "core/GameState.h"

namespace graft {

engine::Task<void> World::ResumeWithState(GameState& state) {
  data = state.worldData ? state.worldData : (state.worldData = std::make_shared<WorldData>());
  co_return;
}

void CountryConnectionService::RefreshAllConnections(bool) {}

}  // namespace graft
