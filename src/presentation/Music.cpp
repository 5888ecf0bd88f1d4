#include "presentation/Music.h"

#include "core/records/GameState.h"

namespace graft {

void Music::ResumeWithState(GameState& state) {
  data = state.musicData ? state.musicData : (state.musicData = std::make_shared<MusicData>());
}

}  // namespace graft
