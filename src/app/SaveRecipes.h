#pragma once
// The built-in scenarios' recipes: a new game on its homeland, then the game's own services
// bring the world to the scenario's state, and the snapshot is written as a save in the
// writer's current form, without session id, seed or pending event (tools/savegen).
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace graft::app {

// The session id every recipe's new game is made from, so that the same build makes the same
// file: it seeds the start-up world build as well as the session (blanked in the output).
inline constexpr const char* kScenarioSessionId = "19600101000000000_5ce7a0";

const std::vector<std::string>& ScenarioRecipeNames();
// Applies the recipe to the running game and writes the save to `outPath`; whether it did.
engine::Task<bool> MakeScenarioSave(std::string recipe, std::string outPath);

}  // namespace graft::app
