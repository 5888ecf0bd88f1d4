#pragma once
// When a press becomes a drag. One rule for both pointer-gesture machines (the world's
// PointerRouter and the interface's EventSystem) and for game components that keep a
// threshold of their own: a press is a drag once the pointer is strictly more than the
// threshold away from where it went down (straight-line screen distance). A pointer
// exactly at the threshold still taps.
//
// The machines begin drags at the engine threshold (10 pixels unless set); a component
// with a larger threshold of its own (say 15) hears the drag events from 10 pixels on and
// decides with the same rule, so a 16-pixel move is its drag and a 15-pixel move its tap.
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine {

class DragRule {
 public:
  static constexpr float kDefaultThreshold = 10.0f;

  static bool IsDrag(glm::vec2 pressPosition, glm::vec2 position, float threshold) {
    return glm::distance(pressPosition, position) > threshold;
  }
  // With the engine threshold.
  static bool IsDrag(glm::vec2 pressPosition, glm::vec2 position) {
    return IsDrag(pressPosition, position, threshold());
  }

  // Pixels; shared by both machines, back to the default when the statics reset.
  static float threshold();
  // Negative values count as 0 (every move drags).
  static void SetThreshold(float pixels);
};

}  // namespace engine
