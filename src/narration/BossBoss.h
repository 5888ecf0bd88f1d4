#pragma once
// The employer component on "Actors/HQ": its saved record. (Memos, bounties and successors
// come with the narration.)
#include <memory>

#include "core/ModelBase.h"
#include "engine/async/Task.h"
#include "core/records/BossBossData.h"

namespace graft {

struct GameState;

class BossBoss : public ModelBase {
 public:
  std::shared_ptr<BossBossData> data = std::make_shared<BossBossData>();
  void ResumeWithState(GameState& state);
};

class BossPortrait {
 public:
  static void ClearCache();
};

class WorldEventService {
 public:
  static void Reset();
  static engine::Task<bool> ResumePendingEventAsync();
  // Day 18: every world event gets its monthly chance.
  static engine::Task<void> ProcessAllEventsAsync();
};

}  // namespace graft
