#pragma once
namespace engine {
class GameObject;
}

namespace graft {

// Builds "GameGUI/GameModals/CountryModal" with its sub-dialogs under the game modals.
engine::GameObject* BuildCountryModal(engine::GameObject* modals);

}  // namespace graft
