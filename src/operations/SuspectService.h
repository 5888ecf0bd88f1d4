#pragma once
// Leaders' suspicion of the player's homeland. (Stand-in until the covert operations land:
// the suspicion history and the SUSPICIOUS status follow the contract the world and the
// leaders rely on; the police raids do nothing.)
#include <string>

namespace graft {

class WorldLeader;

class SuspectService {
 public:
  // The number of the leader's suspected-country entries naming the homeland; 0 while no
  // homeland is chosen.
  static int GetSuspectLevel(WorldLeader* leader);
  // 0..3 from the level L and the react limit R: 0 below R − 3, 1 below R − 2, 2 below R,
  // else 3; 0 for no leader.
  static int GetSuspectTier(WorldLeader* leader);
  // "Not", "Little", "Some" or "Alot" by the tier.
  static std::string GetSuspectLevelAsString(WorldLeader* leader);
  // Brings the SUSPICIOUS status in line with the tier (only a democratic leader keeps it);
  // whether it changed.
  static bool RefreshWorldLeaderSuspicion(WorldLeader* leader);
  // Mood, the country's local aggression, `strength` entries of the history (the newest
  // WorldLeaderConfig::SuspectHistoryMaxLength kept) and the SUSPICIOUS flag; through the
  // leader and the status service (with their visuals) only when refreshVisuals.
  static void AddSuspectedCountry(WorldLeader* leader, const std::string& formatName, int strength,
                                  bool refreshVisuals);
  // One entry chosen uniformly at random goes (nothing when the history is empty); then
  // the status is brought in line and the icon row refreshed.
  static void ForgetOneSuspectedCountry(WorldLeader* leader);
  // The odd-month raid; whether any leader suspects the player.
  static bool ProcessWorldSuspicion();
};

}  // namespace graft
