#pragma once
// Short-lived feedback over the map. (Stand-in until the bubbles land: the texts are
// logged, nothing is drawn.)
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace graft {

class BubbleService {
 public:
  // A line of text over the map object for `displayTime` seconds of real time.
  static void CreateSpeechBubble(engine::GameObject* target, const std::string& bubbleText, float displayTime);
  // A big message across the centre of the screen in the colour; closed by a click when
  // asked, else it goes by itself.
  static void CreateMegaMessage(const std::string& text, const glm::vec4& color, bool closeOnClick);
  // The big messages made so far in this process, oldest first (what the stand-in keeps
  // instead of drawing them).
  static const std::vector<std::string>& MegaMessagesShown();
};

}  // namespace graft
