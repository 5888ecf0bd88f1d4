#pragma once
// Leaders' suspicion of the player's homeland. (Stand-in until the covert operations land:
// nobody suspects anyone.)
#include <string>

namespace graft {

class WorldLeader;

class SuspectService {
 public:
  // The number of the leader's suspected-country entries naming the homeland.
  static int GetSuspectLevel(WorldLeader* leader);
  // 0..3; 0 for no leader.
  static int GetSuspectTier(WorldLeader* leader);
  // Brings the SUSPICIOUS status in line with the level; whether it changed.
  static bool RefreshWorldLeaderSuspicion(WorldLeader* leader);
  static void AddSuspectedCountry(WorldLeader* leader, const std::string& formatName, int strength,
                                  bool refreshVisuals);
  // The odd-month raid; whether any leader suspects the player.
  static bool ProcessWorldSuspicion();
};

}  // namespace graft
