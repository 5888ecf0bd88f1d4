#pragma once
// One count of open blocking screens: the first opening pauses the game (when it runs) and
// freezes the camera; the last closing unfreezes it and resumes the game only when the
// pause was its own.
#include <string>

namespace engine {
class GameObject;
}

namespace graft {

class GUIService {
 public:
  static constexpr float FullscreenOverscanPixels = 2.0f;
  static void ModalOpened(const std::string& name);
  static void ModalClosed(const std::string& name);
  static int BlockingModalCount();
  static bool PauseOwnedByGui();
  // Stretches a rectangle over the screen with 2 pixels to spare on each side.
  static void OverscanFullscreenRect(engine::GameObject* rect);
};

}  // namespace graft
