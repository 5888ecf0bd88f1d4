#pragma once
// The first picture of the game: the menu's backdrop and title over the whole screen, shown
// from the scene's first frame until the world is built (or could not be), so that the
// first frame a player sees is never a blank window waiting for the map. It takes no taps.
// It goes after the frame's tasks (late), so the frame that finishes the world shows it.
// Where the world builds within the first frame (headless, tests) it is gone before that
// frame is drawn.
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace graft {

class LoadingScreen : public engine::Component {
 public:
  // Whether the world build is still under way: the screen's reason to show.
  static bool WorldPending();

 protected:
  void LateUpdate() override;
};

// The root canvas "LoadingScreen", drawn over every other canvas. Built once: a display
// shows it before the game's scene is built, and the scene's build then keeps it.
engine::GameObject* BuildLoadingScreen();

}  // namespace graft
