#pragma once
// The music's saved record, GameState.musicData: the theme selected when the game was
// saved, "" for none. Read from a file, it must be matched (ignoring case) against the
// music component's own theme keys and never used as an asset label as it stands.
#include <string>

#include "engine/data/Record.h"

namespace graft {

struct MusicData {
  std::string selectedTheme;

  static constexpr auto Fields() { return engine::Fields(engine::Field("selectedTheme", &MusicData::selectedTheme)); }
};

}  // namespace graft
