#pragma once
// The music component on "Music": its record and refresh steps. (Themes and ducking come
// with the presentation.)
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

}  // namespace graft
