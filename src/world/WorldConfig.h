#pragma once
// The world tuning: when the police, the alliance of democracies and mineral findings
// become possible and how likely they are, how many countries may start LOST, and where
// idle police choppers wait. Every value is a constant times the multiplier of the current
// mode's WorldDifficultyConfig; whole numbers round the float product half to even
// (core/Tuning.h) and chances are clamped to 0..1. The mode starts as Normal.
#include <array>
#include <map>

#include <glm/vec3.hpp>

#include "core/records/SharedTypes.h"
#include "engine/data/Record.h"

namespace graft {

struct WorldDifficultyConfig {
  float continentBonusMultiplier = 1;
  float maxLostCountriesAtStartMultiplier = 1;
  float monthsUntilCountryPoliceMultiplier = 1;
  float monthsUntilAlliancesMultiplier = 1;
  float aggressionUntilAlliancesMultiplier = 1;
  float monthsUntilMineralsMultiplier = 1;
  float mineralFindingChanceMultiplier = 1;
  float maxCountriesWithMineralsMultiplier = 1;
  float createAllianceChanceMultiplier = 1;
  float expandAllianceChanceMultiplier = 1;

  static constexpr auto Fields() {
    using D = WorldDifficultyConfig;
    return engine::Fields(
        engine::Field("continentBonusMultiplier", &D::continentBonusMultiplier),
        engine::Field("maxLostCountriesAtStartMultiplier", &D::maxLostCountriesAtStartMultiplier),
        engine::Field("monthsUntilCountryPoliceMultiplier", &D::monthsUntilCountryPoliceMultiplier),
        engine::Field("monthsUntilAlliancesMultiplier", &D::monthsUntilAlliancesMultiplier),
        engine::Field("aggressionUntilAlliancesMultiplier", &D::aggressionUntilAlliancesMultiplier),
        engine::Field("monthsUntilMineralsMultiplier", &D::monthsUntilMineralsMultiplier),
        engine::Field("mineralFindingChanceMultiplier", &D::mineralFindingChanceMultiplier),
        engine::Field("maxCountriesWithMineralsMultiplier", &D::maxCountriesWithMineralsMultiplier),
        engine::Field("createAllianceChanceMultiplier", &D::createAllianceChanceMultiplier),
        engine::Field("expandAllianceChanceMultiplier", &D::expandAllianceChanceMultiplier));
  }
};

class WorldConfig {
 public:
  static constexpr float continentBonus = 1.4f;
  static constexpr int maxLostCountriesAtStart = 12;
  static constexpr int monthsUntilCountryPolice = 10;
  static constexpr int monthsUntilAlliances = 20;
  static constexpr int aggressionUntilAlliances = 20;
  static constexpr int monthsUntilMinerals = 42;
  static constexpr float chanceToCreateMineralFindingMonthly = 0.12f;
  static constexpr int maxCountriesWithMinerals = 4;
  static constexpr float chanceToCreateAlliance = 0.4f;
  static constexpr float maxAggressionAllianceCreationMultiplier = 2.0f;
  static constexpr float chanceToExpandAlliance = 0.3f;

  static const std::map<GameMode, WorldDifficultyConfig>& ModeConfigs();
  static const WorldDifficultyConfig& CurrentModeConfig();
  // No flow calls this, so the Normal set is in force unless a caller opts in.
  static void SetGameMode(GameMode mode);

  // Each continent carries its own bonus; no world rule reads this one.
  static float ContinentBonus();
  static int MaxLostCountriesAtStart();
  static int MonthsUntilCountryPolice();
  static int MonthsUntilAlliances();
  static int AggressionUntilAlliances();
  static int MonthsUntilMinerals();
  static float ChanceToCreateMineralFindingMonthly();
  static int MaxCountriesWithMinerals();
  static float ChanceToCreateAlliance();
  static float ChanceToExpandAlliance();

  // The monthly chance that an alliance is founded: ChanceToCreateAlliance at
  // AggressionUntilAlliances or below, rising linearly to
  // maxAggressionAllianceCreationMultiplier times it at aggression 100, clamped to 0..1.
  // Aggression outside 0..100 counts as its nearest end.
  static float GetChanceToCreateAlliance(int worldAggression);

  // Where idle police choppers park, in this order (world units, y = 0); all over sea.
  static const std::array<glm::vec3, 16>& IdleSpots();
};

}  // namespace graft
