/*
 * Defines two catalogue coroutines that finish at once without touching any state.
 */
#include "leaders/PortraitPartService.h"

namespace graft {

engine::Task<void> PortraitPartService::LoadAvailablePartsAsync() { co_return; }
engine::Task<void> PortraitPartService::RebuildResolvedPortraitPartsAsync(WorldLeader*) { co_return; }

}  // namespace graft
