#pragma once
// The employer's bounty tuning: each constant times the current mode's multiplier record,
// whole numbers rounded half to even. Nothing switches the mode from Normal, whose
// multipliers are all 1; the second mode's record is kept for when something does.
#include "core/records/ModeTuning.h"
#include "core/records/Tuning.h"

namespace graft {

struct BossBossDifficultyConfig {
  float bountyHuntTimeMultiplier = 1;
  float maxBountiesMultiplier = 1;
  float bountyPriceMultiplier = 1;
  float bountyChanceAfterFirstMultiplier = 1;
};

class BossBossConfig {
 public:
  static constexpr int maxMonthsUntilBountyHunts = 26;
  static constexpr int maxBounties = 3;
  static constexpr int baseBounty = 400000;
  static constexpr int bountyPriceMultiplier = 68;
  static constexpr float bountyChanceAfterFirst = 0.12f;

  static void SetGameMode(GameMode mode) { tuning().SetMode(mode); }
  static const BossBossDifficultyConfig& CurrentModeConfig() { return tuning().Current(); }

  static int MaxMonthsUntilBountyHunts() {
    return ScaledWhole(maxMonthsUntilBountyHunts, CurrentModeConfig().bountyHuntTimeMultiplier);
  }
  static int MaxBounties() { return ScaledWhole(maxBounties, CurrentModeConfig().maxBountiesMultiplier); }
  static int BaseBounty() { return baseBounty; }
  static int BountyPriceMultiplier() {
    return ScaledWhole(bountyPriceMultiplier, CurrentModeConfig().bountyPriceMultiplier);
  }
  static float BountyChanceAfterFirst() {
    return bountyChanceAfterFirst * CurrentModeConfig().bountyChanceAfterFirstMultiplier;
  }

 private:
  static ModeTuning<BossBossDifficultyConfig>& tuning() {
    static ModeTuning<BossBossDifficultyConfig> t([] {
      return ModeTuning<BossBossDifficultyConfig>::Records{{GameMode::Normal, {}},
                                                          {GameMode::NGPlus, {0.75f, 1.0f, 0.85f, 1.0f}}};
    });
    return t;
  }
};

}  // namespace graft
