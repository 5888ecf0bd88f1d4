/*
 * Turns fixed base numbers for world leaders into the values in force for the current game mode.
 * g_tuning holds one multiplier set per mode and knows which mode is set; a scaled getter fetches
 * the current set through Multipliers() and applies one multiplier to its base. No result is kept
 * here, so a mode change shows in the next getter call.
 */
#include "core/records/WorldLeaderConfig.h"

#include "core/records/Tuning.h"
#include "core/records/ModeTuning.h"

namespace graft {
namespace {

// The NGPlus values are positional: they must follow the order in which
// WorldLeaderDifficultyConfig declares its fields, or they land on other multipliers without a
// compile error.
ModeTuning<WorldLeaderDifficultyConfig> g_tuning([] {
  return ModeTuning<WorldLeaderDifficultyConfig>::Records{
      {GameMode::Normal, WorldLeaderDifficultyConfig{}},
      {GameMode::NGPlus,
       WorldLeaderDifficultyConfig{1.25f, 1.0f, 1.5f, 1.5f, 1.5f, 1.3f, 0.8f, 1.25f, 1.2f, 0.85f, 1.25f}},
  };
});

const WorldLeaderDifficultyConfig& Multipliers() { return WorldLeaderConfig::CurrentModeConfig(); }

}  // namespace

const std::map<GameMode, WorldLeaderDifficultyConfig>& WorldLeaderConfig::ModeConfigs() { return g_tuning.records(); }
const WorldLeaderDifficultyConfig& WorldLeaderConfig::CurrentModeConfig() { return g_tuning.Current(); }
void WorldLeaderConfig::SetGameMode(GameMode mode) { g_tuning.SetMode(mode, true); }

const std::map<int, std::string>& WorldLeaderConfig::corruptedTitles() {
  static const std::map<int, std::string> titles{
      {1, "Sycophant"}, {2, "Acolyte"},       {3, "Sergeant"},    {4, "Lieutenant"}, {5, "Captain"},
      {6, "Commander"}, {7, "Baron"},         {8, "Count"},       {9, "Major"},      {10, "Warlord"},
      {11, "Colonel"},  {12, "High Colonel"}, {13, "General"},    {14, "Warmaster"}, {15, "Lord"},
      {16, "High Lord"}, {17, "Ass. Lord"},   {18, "Dread Lord"}, {19, "Overlord"},  {20, "Dark Overlord"},
  };
  return titles;
}

int WorldLeaderConfig::SuspectReactLimit() { return ScaledWhole(4, Multipliers().suspectReactLimitMultiplier); }
// The base is negative, so a multiplier above 1 deepens the loss: in NGPlus -15 * 1.25 = -18.75,
// which rounds to -19.
int WorldLeaderConfig::MoodChangePerSuspect() { return ScaledWhole(-15, Multipliers().suspectMoodPenaltyMultiplier); }
int WorldLeaderConfig::PriceBribeModifierMin() { return ScaledWhole(3600, Multipliers().bribePriceMultiplier); }
int WorldLeaderConfig::PriceBribeModifierMax() { return ScaledWhole(14000, Multipliers().bribePriceMultiplier); }
float WorldLeaderConfig::BribeChanceModifier() { return 0.9f * Multipliers().bribeChanceMultiplier; }
int WorldLeaderConfig::AggressionIncreaseSuccessfulBribe() {
  // In NGPlus 1 * 1.5 is a tie and goes to the even 2; a multiplier of 0.5 would give 0.
  return ScaledWhole(1, Multipliers().successfulBribeAggressionMultiplier);
}
int WorldLeaderConfig::AggressionIncreaseFailedBribe() { return ScaledWhole(1, Multipliers().failedBribeAggressionMultiplier); }
int WorldLeaderConfig::AlignmentChangeFailedBribe() {
  return ScaledWhole(-15, Multipliers().failedBribeAlignmentPenaltyMultiplier);
}
float WorldLeaderConfig::AngryChanceToSpawnPolice() {
  return Clamp01(0.004f * Multipliers().angryPoliceSpawnChanceMultiplier);
}
int WorldLeaderConfig::MovementCostPerRank() { return ScaledWhole(1300, Multipliers().movementCostMultiplier); }
int WorldLeaderConfig::VipLeadersUnlockedCorruption() { return ScaledWhole(15, Multipliers().vipUnlockCorruptionMultiplier); }
int WorldLeaderConfig::VipLeaderChancePercent() { return ScaledWhole(8, Multipliers().vipChanceMultiplier); }

}  // namespace graft
