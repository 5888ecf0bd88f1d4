/*
 * Supplies the world tuning by scaling fixed base values with the multipliers of the current game
 * mode. The getters compute their result on each call and store nothing, so they follow whatever
 * set g_tuning holds as current. The alliance chance builds on two of these scaled values and adds
 * a rise with world aggression.
 */
#include "world/WorldConfig.h"

#include <algorithm>

#include "core/records/Tuning.h"
#include "core/records/ModeTuning.h"

namespace graft {
namespace {

// The NGPlus numbers are matched to the fields by position, so reordering WorldDifficultyConfig
// would silently shift them. They bring the police after 7 months instead of 10, and minerals
// after 32 instead of 42, as 31.5 rounds to the even number.
ModeTuning<WorldDifficultyConfig> g_tuning([] {
  return ModeTuning<WorldDifficultyConfig>::Records{
      {GameMode::Normal, WorldDifficultyConfig{}},
      {GameMode::NGPlus, WorldDifficultyConfig{0.9f, 0.8f, 0.7f, 0.75f, 0.75f, 0.75f, 1.35f, 1.25f, 1.25f, 1.25f}},
  };
});

const WorldDifficultyConfig& Multipliers() { return WorldConfig::CurrentModeConfig(); }

}  // namespace

const std::map<GameMode, WorldDifficultyConfig>& WorldConfig::ModeConfigs() { return g_tuning.records(); }
const WorldDifficultyConfig& WorldConfig::CurrentModeConfig() { return g_tuning.Current(); }
void WorldConfig::SetGameMode(GameMode mode) { g_tuning.SetMode(mode, true); }

float WorldConfig::ContinentBonus() { return continentBonus * Multipliers().continentBonusMultiplier; }
int WorldConfig::MaxLostCountriesAtStart() {
  return ScaledWhole(maxLostCountriesAtStart, Multipliers().maxLostCountriesAtStartMultiplier);
}
int WorldConfig::MonthsUntilCountryPolice() {
  return ScaledWhole(monthsUntilCountryPolice, Multipliers().monthsUntilCountryPoliceMultiplier);
}
int WorldConfig::MonthsUntilAlliances() { return ScaledWhole(monthsUntilAlliances, Multipliers().monthsUntilAlliancesMultiplier); }
int WorldConfig::AggressionUntilAlliances() {
  return ScaledWhole(aggressionUntilAlliances, Multipliers().aggressionUntilAlliancesMultiplier);
}
int WorldConfig::MonthsUntilMinerals() { return ScaledWhole(monthsUntilMinerals, Multipliers().monthsUntilMineralsMultiplier); }
float WorldConfig::ChanceToCreateMineralFindingMonthly() {
  return Clamp01(chanceToCreateMineralFindingMonthly * Multipliers().mineralFindingChanceMultiplier);
}
int WorldConfig::MaxCountriesWithMinerals() {
  return ScaledWhole(maxCountriesWithMinerals, Multipliers().maxCountriesWithMineralsMultiplier);
}
float WorldConfig::ChanceToCreateAlliance() {
  return Clamp01(chanceToCreateAlliance * Multipliers().createAllianceChanceMultiplier);
}
float WorldConfig::ChanceToExpandAlliance() {
  return Clamp01(chanceToExpandAlliance * Multipliers().expandAllianceChanceMultiplier);
}

float WorldConfig::GetChanceToCreateAlliance(int worldAggression) {
  const int threshold = AggressionUntilAlliances();
  const float chance = ChanceToCreateAlliance();
  float t = 0;
  // A threshold of 100 would make the divisor zero; t then stays 0 and the plain chance applies.
  if (threshold != 100) {
    const int aggression = std::clamp(worldAggression, 0, 100);
    t = Clamp01(static_cast<float>(aggression - threshold) / static_cast<float>(100 - threshold));
  }
  // In Normal mode, aggression 60 lies halfway between 20 and 100, so the factor is 1.5 and the
  // chance 0.6; at 100 it is 0.8.
  const float factor = 1.0f + t * (maxAggressionAllianceCreationMultiplier - 1.0f);
  return Clamp01(chance * factor);
}

const std::array<glm::vec3, 16>& WorldConfig::IdleSpots() {
  // Built once on first use. Removing a row without lowering the 16 would leave a spot at the
  // origin.
  static const std::array<glm::vec3, 16> spots{{
      {-1.92f, 0, 0.78f}, {-1.82f, 0, 0.18f}, {-1.74f, 0, -0.48f}, {-1.48f, 0, -1.02f},
      {-0.98f, 0, 0.48f}, {-0.82f, 0, -0.48f}, {-0.32f, 0, 0.92f}, {-0.18f, 0, -1.16f},
      {0.34f, 0, 0.9f},   {0.48f, 0, -1.12f},  {0.86f, 0, -0.62f}, {1.14f, 0, 0.64f},
      {1.36f, 0, -0.18f}, {1.62f, 0, -0.86f},  {1.82f, 0, 0.28f},  {1.96f, 0, -0.42f},
  }};
  return spots;
}

}  // namespace graft
