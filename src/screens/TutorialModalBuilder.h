#pragma once
namespace engine {
class GameObject;
}

namespace graft {

class TutorialModal;

// The guide under the game modals, inactive: a panel with the section buttons on the left
// (above on a tall screen), the scrolling text, the tutorial switch and the close button.
TutorialModal* BuildTutorialModal(engine::GameObject* modals);

}  // namespace graft
