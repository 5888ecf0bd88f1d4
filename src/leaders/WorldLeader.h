#pragma once
// A leader piece on the map. (Stand-in until the leaders land: the record holds only what
// the message pipeline asks, the country and whether the leader is in office.)
#include <memory>
#include <string>

#include "core/ModelBase.h"

namespace graft {

struct WorldLeaderData {
  std::string countryFormatName;
  bool alive = true;
};

class WorldLeader : public ModelBase {
 public:
  std::shared_ptr<WorldLeaderData> data;
  bool IsInPower() const { return data && data->alive; }
};

}  // namespace graft
