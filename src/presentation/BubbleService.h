#pragma once
// Short-lived feedback over the map: speech bubbles over map objects, cost bubbles rising
// from them, and the big centre messages. Each map object has at most one speech bubble
// and one cost bubble: a new one replaces the old, also when two requests for the same
// object overlap while their templates load.
//
// The containers are found by name ("SpeechBubbles", "CostBubbles", and
// "GameModals/MegaMessages" under "GameGUI") once and kept. A missing container, template
// or target makes no bubble; only a missing big-message template is logged.
// Main thread only.
#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace graft {

class BubbleService {
 public:
  // A line of text over the map object for `displayTime` seconds of real time. Started, not
  // awaited.
  static void CreateSpeechBubble(engine::GameObject* target, const std::string& bubbleText, float displayTime);
  // "- " and the amount in the money format, rising from the map object. Its timing is its
  // own (1.4 s of game time, then its disappear animation): `displayTime` is not used.
  static void CreateCostBubble(engine::GameObject* target, long long cost, float displayTime);
  // A big message across the centre of the screen in the colour, also stored in the message
  // history. With `clickKills` a press dismisses it after its first 1.2 s of game time.
  static void CreateMegaMessage(const std::string& text, const glm::vec4& textColor, bool clickKills = true);
  static void RemoveSpeechBubble(engine::GameObject* target);
  // Every speech bubble, cost bubble and big message; the big-message template stays.
  static void HideAllMessages();

  static engine::GameObject* GetTargetSpeechBubble(engine::GameObject* target);
  static engine::GameObject* GetCostTargetBubble(engine::GameObject* target);
  static engine::GameObject* FindContainer(const std::string& name);
  // The children of the scene object of that name; with `onlyClones`, only the copies
  // (named with "(Clone)").
  static void DestroyChildrenOf(const std::string& parentName, bool onlyClones = false);
};

}  // namespace graft
