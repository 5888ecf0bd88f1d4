#pragma once
#include "engine/data/Record.h"

namespace graft {

// Saved as numbers in country and player records. NONE belongs to no continent.
GRAFT_ENUM(ContinentNames, AFRICA = 0, NORTH_AMERICA = 1, SOUTH_AMERICA = 2, EUROPE = 3, ASIA = 4,
           SOUTH_EAST_ASIA = 5, WEST_ASIA = 6, NONE = 7)

GRAFT_ENUM(ContinentDifficulties, EASY = 0, MEDIUM = 1, HARD = 2)

}  // namespace graft
