#pragma once
// What every world leader remembers of who is behind the trouble, and what it does about
// the player's homeland: the suspect level (history entries naming the homeland), its tier
// and text, the SUSPICIOUS status that follows the tier, and the odd-month pass in which
// the democracies convinced of the homeland send world police at it and say so.
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace graft {

class WorldLeader;

class SuspectService {
 public:
  // The leader's entries naming the homeland; 0 while no homeland is chosen.
  static int GetSuspectLevel(WorldLeader* leader);
  // 0..3 from the level L and the react limit R: 0 below R − 3, 1 below R − 2, 2 below R,
  // else 3; 0 for no leader.
  static int GetSuspectTier(WorldLeader* leader);
  // "Not", "Little", "Some" or "Alot" by tier; "Not" for a missing leader or record.
  static std::string GetSuspectLevelAsString(WorldLeader* leader);
  // Mood, the country's aggression, `strength` entries (the newest 20 kept), SUSPICIOUS by
  // the homeland's count, the BOUNTIES phase and the Exposed count. Through the leader's
  // and the status service's visuals only when refreshVisuals.
  static void AddSuspectedCountry(WorldLeader* leader, const std::string& suspectedFormatName, int strength,
                                  bool refreshVisuals);
  // A democratic country's aggression rises by the strength (at least 1), within 0..100.
  static void IncreaseAggressionFromSuspicion(WorldLeader* leader, int strength);
  // One entry at a uniform random index goes (nothing on an empty history), then the status
  // and the icon row are brought in line.
  static void ForgetOneSuspectedCountry(WorldLeader* leader);
  // The first entry naming the country goes (none when absent); the refresh runs anyway
  // unless the history is empty.
  static void ForgetOneSpecificSuspectedCountry(WorldLeader* leader, const std::string& formatName);
  // SUSPICIOUS in line with the tier (only a democrat keeps it); whether it changed.
  static bool RefreshWorldLeaderSuspicion(WorldLeader* leader);
  // Every leader in turn, one a frame; whether any changed. Leaders removed while the walk
  // waits are passed over.
  static engine::Task<bool> RefreshAllCountriesSuspicion();
  // The leaders above the level, highest first (registry order among equals).
  static std::vector<WorldLeader*> GetWorldLeadersSuspectingPlayer(int suspectLevel);

  // The odd-month pass; whether any democracy is convinced of the homeland.
  static bool ProcessWorldSuspicion();
  static bool CanSendSuspicionForces(WorldLeader* leader);
  // Convinced: the largest group of at least R equal entries (first seen wins a tie) names
  // the homeland; culprit is that name then, else "".
  static bool CheckSuspicion(WorldLeader* leader, std::string& culpritFormatName);
  static bool ShouldSpawnPoliceFromSuspicion(WorldLeader* leader, bool hasPoliceOnMap);
  // 1..5 choppers by four rolls on the combined aggression; 0 when the leader may not send.
  // No free slot is needed.
  static int SendPoliceBecauseSuspect(WorldLeader* leader, const std::string& culpritFormatName);
  static void ShowCombinedPoliceNotification(const std::vector<WorldLeader*>& senders,
                                             const std::vector<WorldLeader*>& nonSenders,
                                             const std::string& culpritFormatName);
  static void ShowSuspicionNotification(const std::vector<WorldLeader*>& suspectors,
                                        const std::string& culpritFormatName);
  static std::string BuildCountrySummary(const std::vector<WorldLeader*>& leaders);
  static std::string BuildNonSenderText(const std::vector<WorldLeader*>& leaders);
};

}  // namespace graft
