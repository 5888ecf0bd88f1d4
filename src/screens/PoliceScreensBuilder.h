#pragma once
// The world police on the game interface: the chopper modal at
// "GameGUI/GameModals/PoliceModal" and the holder of the warning arrows,
// "GameGUI/AttentionArrows", over the toolbars and below the modals.
namespace engine {
class GameObject;
}

namespace graft {

void BuildPoliceScreens(engine::GameObject* gui, engine::GameObject* modals);

}  // namespace graft
