#pragma once
// The leader's calendar handler: months in power, promotion, mood and the police roll on
// day 10, forgetting a suspicion each year. (Stand-in until the leader rules land: nothing
// happens on the calendar.)
#include "core/ModelBase.h"
#include "engine/scene/Handle.h"

namespace graft {

class WorldLeader;

class WorldLeaderTimeChange : public ModelBase {
 public:
  engine::Handle<WorldLeader> worldLeader;

 protected:
  void Awake() override;
};

}  // namespace graft
