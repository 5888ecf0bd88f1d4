#pragma once
// The portrait part catalogue. (Stand-in until the portraits land.)
#include "engine/async/Task.h"

namespace graft {

class WorldLeader;

class PortraitPartService {
 public:
  static engine::Task<void> LoadAvailablePartsAsync();
  // Restores the resolved parts of the leader's saved portrait (they are not saved).
  static engine::Task<void> RebuildResolvedPortraitPartsAsync(WorldLeader* leader);
};

}  // namespace graft
