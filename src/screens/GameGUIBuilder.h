#pragma once
namespace engine {
class GameObject;
}

namespace graft {

// Builds the interface root "GameGUI": one canvas (reference 1920 x 1080, matched half
// by width and half by height) with the two toolbars, the game modals, the homeland pick,
// the main menu and the slots of the menu's screens. Returns the root.
engine::GameObject* BuildGameGUI();

}  // namespace graft
