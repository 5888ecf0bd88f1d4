#pragma once
// Taps on a leader piece. (Stand-in until the taps land: the piece takes no taps; the
// navigation obstacle is switched as asked.)
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace graft {

class WorldLeader;

class WorldLeaderInteract : public engine::Component {
 public:
  engine::Handle<WorldLeader> worldLeader;
  // The leader is in office.
  bool IsInteractable() const;
  void TurnOnObstacle();
  void TurnOffObstacle();

 protected:
  void Awake() override;
};

}  // namespace graft
