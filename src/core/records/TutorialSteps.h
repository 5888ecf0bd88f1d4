#pragma once
#include "engine/data/Record.h"

namespace graft {

// Tutorial steps, saved as numbers; each is begun once per run.
GRAFT_ENUM(TutorialSteps, WELCOME = 0, WORLD_COLORS = 1, POLICE = 2, DISCIPLINE = 3, DEMOCRATIC_INFLUENCE = 4,
           WORLD_AGGRESSION = 5, HQ_PIPES = 6, DOUBLE_TAP_CORRUPT = 7, DOUBLE_TAP_ASSASSINATE = 8,
           DOUBLE_TAP_BUILD = 9, HQ_UPGRADES = 10, PLANT_LEADER = 11, POLICE_MOVING_TOWARDS_HQ = 12,
           ALLIANCE_FORMED = 13)

}  // namespace graft
