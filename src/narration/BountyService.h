#pragma once
// Bounties on world leaders. (Stand-in until the narration lands: no bounty is ever placed,
// so there is nothing to clear.)
namespace graft {

class WorldLeader;

class BountyService {
 public:
  // Drops the leader's WANTED status and its country's bounty, without pay.
  static void ClearBountyIfExisting(WorldLeader* leader);
};

}  // namespace graft
