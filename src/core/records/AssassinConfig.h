#pragma once
// The assassin tuning's game mode: the only tuning the second game mode switches.
// (The assassin tuning's values come with the covert operations.)
#include "core/records/SharedTypes.h"

namespace graft {

class AssassinConfig {
 public:
  static GameMode Mode();
  static void SetMode(GameMode mode);
};

}  // namespace graft
