#pragma once
// The leader registry. (Stand-in until the leaders land: a lookup over the pieces in the
// scene.)
#include <string>

namespace graft {

class WorldLeader;

class WorldLeaderService {
 public:
  // The first piece whose record names that country; null when none.
  static WorldLeader* GetWorldLeader(const std::string& countryFormatName);
};

}  // namespace graft
