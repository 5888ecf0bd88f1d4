#pragma once
#include "engine/data/Record.h"

namespace graft {

// Upgrade kinds, saved as numbers.
GRAFT_ENUM(UpgradeNames, AUTO_MOVE = 0, ASSASSINS_AIM_MK1 = 1, ASSASSINS_SPEED_MK1 = 2, ASSASSINS_SPEED_MK2 = 3,
           HQ_PIPES_MK1 = 4, HQ_PIPES_MK2 = 5, HQ_PIPES_MK3 = 6, HQ_PIPES_MK4 = 7, HQ_PIPES_MK5 = 8,
           LEADER_ACADEMY = 9, AUTO_PROPAGANDA = 10, HQ_PIPES_MK6 = 11, ARROW_BRIBE = 12, ASSASSINS_AIM_MK2 = 13,
           ASSASSINS_AIM_MK3 = 14, TROLL_FACTORY = 15)

// Building kinds, saved as numbers.
GRAFT_ENUM(BuildingNames, PROPAGANDA_TOWER = 0, MINERAL_MINE = 1)

}  // namespace graft
