#pragma once
// Bounties on world leaders. (Stand-in until the narration lands: no bounty is ever placed;
// the live list is the employer's saved record, claimed and cleared as the operations need.)
#include <string>
#include <vector>

#include "core/records/BossBossData.h"

namespace graft {

class Country;
class WorldLeader;

class BountyService {
 public:
  // A live bounty names this country.
  static bool HasBounty(const std::string& countryFormatName);
  // Pays and removes that country's bounty; nothing when there is none.
  static void ClaimBounty(const std::string& countryFormatName);
  // Drops the leader's WANTED status and its country's bounty, without pay.
  static void ClearBountyIfExisting(WorldLeader* leader);
  // The live bounties, oldest first (a copy of the employer's record; empty without it).
  static std::vector<Bounty> GetAllBounties();
  // The bounties unlocked when a democracy's neighbour owns a mine. (Stand-in: nothing.)
  static void UnlockBountiesIfDemocracyOwnsMine(Country* country);
};

}  // namespace graft
