#pragma once
// The tuning of world leaders and of the operations aimed at them. A scaled value is its
// base times the named multiplier of the current mode's WorldLeaderDifficultyConfig: a
// whole number rounds the float product half to even (core/Tuning.h), a float returns the
// product. The mode starts as Normal, whose multipliers are all 1.
#include <map>
#include <string>

#include "core/records/SharedTypes.h"
#include "engine/data/Record.h"

namespace graft {

struct WorldLeaderDifficultyConfig {
  float bribePriceMultiplier = 1;
  float bribeChanceMultiplier = 1;
  float angryPoliceSpawnChanceMultiplier = 1;
  float successfulBribeAggressionMultiplier = 1;
  float failedBribeAggressionMultiplier = 1;
  float failedBribeAlignmentPenaltyMultiplier = 1;
  float suspectReactLimitMultiplier = 1;
  float suspectMoodPenaltyMultiplier = 1;
  float movementCostMultiplier = 1;
  float vipUnlockCorruptionMultiplier = 1;
  float vipChanceMultiplier = 1;

  static constexpr auto Fields() {
    using D = WorldLeaderDifficultyConfig;
    return engine::Fields(
        engine::Field("bribePriceMultiplier", &D::bribePriceMultiplier),
        engine::Field("bribeChanceMultiplier", &D::bribeChanceMultiplier),
        engine::Field("angryPoliceSpawnChanceMultiplier", &D::angryPoliceSpawnChanceMultiplier),
        engine::Field("successfulBribeAggressionMultiplier", &D::successfulBribeAggressionMultiplier),
        engine::Field("failedBribeAggressionMultiplier", &D::failedBribeAggressionMultiplier),
        engine::Field("failedBribeAlignmentPenaltyMultiplier", &D::failedBribeAlignmentPenaltyMultiplier),
        engine::Field("suspectReactLimitMultiplier", &D::suspectReactLimitMultiplier),
        engine::Field("suspectMoodPenaltyMultiplier", &D::suspectMoodPenaltyMultiplier),
        engine::Field("movementCostMultiplier", &D::movementCostMultiplier),
        engine::Field("vipUnlockCorruptionMultiplier", &D::vipUnlockCorruptionMultiplier),
        engine::Field("vipChanceMultiplier", &D::vipChanceMultiplier));
  }
};

class WorldLeaderConfig {
 public:
  static const std::map<GameMode, WorldLeaderDifficultyConfig>& ModeConfigs();
  static const WorldLeaderDifficultyConfig& CurrentModeConfig();
  // No flow calls this, so the Normal set is in force unless a caller opts in.
  static void SetGameMode(GameMode mode);

  // Titles of the corrupted ranks 1..20; a rank outside the map has none.
  static const std::map<int, std::string>& corruptedTitles();

  // Unscaled.
  static constexpr int MaxRank() { return 20; }
  static constexpr int SuperCorruptedMinRank() { return 8; }
  static constexpr int MonthsUntilPromotion() { return 8; }
  static constexpr int MonthsIncreaseBetweenPromotion() { return 2; }
  static constexpr int Happy() { return 50; }
  static constexpr int Angry() { return 0; }
  static constexpr int SuspectHistoryMaxLength() { return 20; }
  static constexpr float UnderdevelopedBribePriceMultiplier() { return 0.8f; }
  static constexpr int FullBribePriceDevelopmentLevel() { return 6; }
  static constexpr int AlignmentLimitSpawnPolice() { return 0; }
  static constexpr int RankRequiredStopShrinkPopulation() { return 7; }

  // Scaled.
  static int SuspectReactLimit();
  static int MoodChangePerSuspect();
  static int PriceBribeModifierMin();
  static int PriceBribeModifierMax();
  static float BribeChanceModifier();
  static int AggressionIncreaseSuccessfulBribe();
  static int AggressionIncreaseFailedBribe();
  static int AlignmentChangeFailedBribe();
  static float AngryChanceToSpawnPolice();  // clamped to 0..1
  static int MovementCostPerRank();
  static int VipLeadersUnlockedCorruption();  // percent
  static int VipLeaderChancePercent();
};

}  // namespace graft
