#pragma once
// The leader piece template "prefab_worldleader" and its two models, built in code.
//
// The piece: a root with WorldLeader (first, so the exit relay reaches it), the taps, the
// calendar step, the idle look-arounds, the status row and a box collider about the
// figure; children "Visual" (holding the male model and the outline highlight),
// "StatusHolder" and "NavObstacle".
// A model ("WorldLeaderMale" / "WorldLeaderFemale") carries the animation state machine
// with the states idle, shake, dance, death, death2, death3, deathnospace, lookaroundleft
// and lookaroundright, the relay AnimationHelper, a pose that moves the figure by its
// current state, and the parts "Body", "Head" and "Hat" (the male figure also "Brim", the female "Hair").
// Each of the four exit states ends with the event "KillMeAndMyParent".
#include <string_view>

namespace graft {

class WorldLeaderPrefab {
 public:
  static constexpr std::string_view kTemplateKey = "prefab_worldleader";
  static constexpr std::string_view kMaleModelKey = "model_worldleader_male";
  static constexpr std::string_view kFemaleModelKey = "model_worldleader_female";
  // Seconds of game time each exit state plays before its end event.
  static constexpr float kExitSeconds = 1.2f;

  // Registers the three templates, once after every reset of the statics.
  static void EnsureRegistered();
};

}  // namespace graft
