#pragma once
// A leader piece on the map. (Stand-in until the leader pieces land: the piece holds its
// record and answers whether the leader is in office.)
#include <memory>

#include "core/ModelBase.h"
#include "leaders/WorldLeaderData.h"

namespace graft {

class WorldLeader : public ModelBase {
 public:
  std::shared_ptr<WorldLeaderData> data;
  bool IsInPower() const { return data && data->alive; }
};

}  // namespace graft
