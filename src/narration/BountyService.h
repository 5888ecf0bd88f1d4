#pragma once
// Bounties on troublesome democratic leaders. Once a month (day 15) the employer may place
// one: on a leader who suspects the player, else the strongest alliance member, else a
// democracy owning a mineral mine, else the strongest democracy; the leader turns WANTED.
// The reward is paid when the player's assassin kills the leader or a bribe of the leader
// succeeds; any other end of the country's democracy drops the bounty without pay. A
// bounty belongs to a country: a democratic successor inherits it.
#include <string>
#include <vector>

#include "core/records/BossBossData.h"
#include "core/records/SharedTypes.h"

namespace graft {

class BossBoss;
class Country;
class WorldLeader;

class BountyService {
 public:
  // Unlocks BOUNTIES first when a democracy owns a mine; then the phase, month 26 and a
  // live list of at most MaxBounties (so a fourth can still join three).
  static bool CanCreateBounty();
  // Certain until the first claim while none is live; then 12 % with fewer than two live,
  // half that with more.
  static bool ShouldCreateBounty();
  static void CreateBountyWithDialog(BossBoss* boss);
  static WorldLeader* FindSuspiciousCandidate(const std::vector<Bounty>& blackList);
  static WorldLeader* FindPowerfulAllianceCandidate(const std::vector<Bounty>& blackList);
  static WorldLeader* FindDemocraticMineCandidate(const std::vector<Bounty>& blackList);
  static WorldLeader* FindPowerfulCandidate(const std::vector<Bounty>& blackList, PoliticalState state);
  static void CreateBountyForSuspicious(WorldLeader* leader, BossBoss* boss);
  static void CreateBountyForAlliance(WorldLeader* leader, BossBoss* boss);
  static void CreateBountyForDemocraticMine(WorldLeader* leader, BossBoss* boss);
  static void CreateBountyForDemocratic(WorldLeader* leader, BossBoss* boss);
  static int GetBountyPrice(Country* country, int countryPriceMultiplier);
  static void StartBounty(WorldLeader* leader, int price, BossBoss* boss);

  // A live bounty names this country (exact format name).
  static bool HasBounty(const std::string& countryFormatName);
  // Pays and removes that country's bounty; nothing when there is none.
  static void ClaimBounty(const std::string& countryFormatName);
  // Drops the leader's WANTED status and its country's bounty, without pay.
  static void ClearBountyIfExisting(WorldLeader* leader);
  // The live list itself, oldest first; an empty list without a running game.
  static std::vector<Bounty>& GetAllBounties();
  static void UnlockBountiesIfDemocracyOwnsMine(Country* country);
  static void UnlockBountiesIfAnyDemocracyOwnsMine();
};

}  // namespace graft
