#pragma once
// Feature phases of a run and the core's constants: the vocabulary the player record saves.
#include "core/records/SharedTypes.h"

namespace graft {

GRAFT_ENUM(Phases, WELCOME = 0, PROPAGANDA = 1, BOUNTIES = 2, MINERALS = 3, ALLIANCES = 4, POLICE = 5,
           POLICE_TIER_TWO = 6, POLICE_TIER_THREE = 7, END_GAME = 8, VIP_LEADERS = 9, DEMOCRATIC_INFLUENCE = 10)

struct GameConfig {
  static constexpr int monthTime = 9;  // game seconds per calendar month
  static constexpr int startAge = 40;
  static constexpr int unhealthyAge = 85;
  static constexpr float ageDeathChance = 0.2f;
  static constexpr int startCapital = 250000;
  static constexpr int maxLogSize = 300;
};

}  // namespace graft
