#pragma once
// The music component on "Music" and the ocean on "WorldHolder/World/OceanBackground": their
// records and refresh steps. (Themes, ducking and the ocean's looks come with the
// presentation.)
#include <memory>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "core/records/MusicData.h"

namespace graft {

struct GameState;

class Music : public engine::Component {
 public:
  std::shared_ptr<MusicData> data = std::make_shared<MusicData>();
  void ResumeWithState(GameState& state);
};

class Ocean : public engine::Component {
 public:
  void RefreshBackground();
  // Back to the look of a new game before the next one starts. (Stand-in: nothing to undo.)
  engine::Task<void> ResetOceanAsync() { co_return; }
};

}  // namespace graft
