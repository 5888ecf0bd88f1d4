#pragma once
// Ranks of corrupted leaders, 1 to WorldLeaderConfig::MaxRank: a leader in power is
// promoted on the monthly step after his countdown ran out, and the next countdown grows
// with the rank (half as fast with the HQ's leader academy). From SuperCorruptedMinRank
// on a leader is super corrupted.
namespace graft {

class WorldLeader;

class RankService {
 public:
  // Never at the top rank (the countdown stands still there); otherwise counts the
  // countdown down and answers whether it had already run out.
  static bool ShouldBePromoted(WorldLeader* worldLeader);
  // After the rank was raised: stores and returns the new countdown, 8 + 2 × rank, or what
  // the leader academy set (then the academy's announcement, once per run).
  static int CalculateMonthsUntilNextPromotion(WorldLeader* worldLeader);
  // From rank 8: the icon's rank number, and SUPER_CORRUPTED for a leader without it; the
  // employer's memo only at exactly rank 8 (once per run).
  static void NotifiyIfPromotedToSuperCorrupted(WorldLeader* worldLeader);
};

}  // namespace graft
