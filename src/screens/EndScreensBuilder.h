#pragma once
namespace engine {
class GameObject;
}

namespace graft {

// "Win" and "GameOver" under the game modals, inactive; each returns its screen.
engine::GameObject* BuildWinScreen(engine::GameObject* modals);
engine::GameObject* BuildGameOverScreen(engine::GameObject* modals);

}  // namespace graft
