#pragma once
// Short-lived feedback over the map. (Stand-in until the bubbles land: the texts are
// logged, nothing is drawn.)
#include <string>

namespace engine {
class GameObject;
}

namespace graft {

class BubbleService {
 public:
  // A line of text over the map object for `displayTime` seconds of real time.
  static void CreateSpeechBubble(engine::GameObject* target, const std::string& bubbleText, float displayTime);
};

}  // namespace graft
