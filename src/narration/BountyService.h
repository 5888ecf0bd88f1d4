#pragma once
// Bounties on world leaders. (Stand-in until the narration lands: no bounty is ever placed;
// the live list is the employer's saved record, claimed and cleared as the operations need.)
#include <string>

namespace graft {

class WorldLeader;

class BountyService {
 public:
  // A live bounty names this country.
  static bool HasBounty(const std::string& countryFormatName);
  // Pays and removes that country's bounty; nothing when there is none.
  static void ClaimBounty(const std::string& countryFormatName);
  // Drops the leader's WANTED status and its country's bounty, without pay.
  static void ClearBountyIfExisting(WorldLeader* leader);
};

}  // namespace graft
