#pragma once
// The world component on "World": the world record and the rebuild of the map state from a
// saved game. (The monthly world rules and the build come with the world.)
#include <memory>

#include "core/ModelBase.h"
#include "engine/async/Task.h"
#include "world/WorldData.h"

namespace graft {

struct GameState;

class World : public ModelBase {
 public:
  std::shared_ptr<WorldData> data = std::make_shared<WorldData>();
  engine::Task<void> ResumeWithState(GameState& state);
};

class CountryConnectionService {
 public:
  static void RefreshAllConnections(bool animate);
};

}  // namespace graft
