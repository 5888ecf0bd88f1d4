#pragma once
// The world police tuning: chopper speed, bribe factor, dispatch chances, the months and
// corrupted percentages that unlock stronger choppers, the roaming thresholds, the chopper
// cap per game year, the low-profile rule, the gun and the officers' name pools. Getters
// scale a constant by the current mode's multiplier record (whole numbers round half to
// even); the mode stays Normal for the whole run, and nothing switches it to NGPlus.
#include <map>
#include <string>
#include <vector>

#include "core/records/SharedTypes.h"
#include "engine/data/Record.h"

namespace graft {

struct PoliceDifficultyConfig {
  float baseSpeedMultiplier = 1;
  float bribePriceMultiplier = 1;
  float gunFindBuildingChanceMultiplier = 1;
  float musicThresholdMultiplier = 1;
  float worldPoliceAggressionThresholdMultiplier = 1;
  float allianceSpawnChanceMultiplier = 1;
  float tierTwoTimeMultiplier = 1;
  float tierTwoPartsMultiplier = 1;
  float tierThreeTimeMultiplier = 1;
  float tierThreePartsMultiplier = 1;
  float policeTypeAggressionThresholdMultiplier = 1;

  static constexpr auto Fields() {
    using D = PoliceDifficultyConfig;
    return engine::Fields(
        engine::Field("baseSpeedMultiplier", &D::baseSpeedMultiplier),
        engine::Field("bribePriceMultiplier", &D::bribePriceMultiplier),
        engine::Field("gunFindBuildingChanceMultiplier", &D::gunFindBuildingChanceMultiplier),
        engine::Field("musicThresholdMultiplier", &D::musicThresholdMultiplier),
        engine::Field("worldPoliceAggressionThresholdMultiplier", &D::worldPoliceAggressionThresholdMultiplier),
        engine::Field("allianceSpawnChanceMultiplier", &D::allianceSpawnChanceMultiplier),
        engine::Field("tierTwoTimeMultiplier", &D::tierTwoTimeMultiplier),
        engine::Field("tierTwoPartsMultiplier", &D::tierTwoPartsMultiplier),
        engine::Field("tierThreeTimeMultiplier", &D::tierThreeTimeMultiplier),
        engine::Field("tierThreePartsMultiplier", &D::tierThreePartsMultiplier),
        engine::Field("policeTypeAggressionThresholdMultiplier", &D::policeTypeAggressionThresholdMultiplier));
  }
};

class PoliceConfig {
 public:
  static const std::map<GameMode, PoliceDifficultyConfig>& modeConfigs();
  static const PoliceDifficultyConfig& CurrentModeConfig();
  static GameMode gameMode();
  static void SetGameMode(GameMode mode);

  static float BaseSpeed();
  static int PriceBribeCountryPoliceModifier();
  // Live choppers at which the chaos theme plays.
  static int CountryPoliceMusicThreshold();
  static int AggressionThresholdWorldPolice();  // read by nothing
  // The monthly chance of an alliance member's leader to send a guardian chopper.
  static float AllianceChanceToSpawnPolice();
  // The base chance of a convinced democracy to join a suspicion raid once a chopper is out.
  static float SuspicionChanceToSpawnPolice() { return 0.5f; }
  static float PoliceSpawnHeight() { return 2.5f; }
  static int MonthsUntilTierTwoPolice();
  static int PartsTakenOverUntilTierTwoPolice();  // corrupted percent
  static int MonthsUntilTierThreePolice();
  static int PartsTakenOverUntilTierThreePolice();
  static int AggressionThresholdGuardian();
  static int AggressionThresholdProtector();
  static int AggressionThresholdWorldSavior();
  static int LowProfileDevelopmentThreshold() { return 3; }
  static float LowProfileInvestigationChance() { return 0.5f; }
  static int GunMinTier() { return 3; }
  static float PoliceGunChanceToFindBuilding();

  // The lowest tier that captures super-corrupt leaders and may pick them as targets.
  static constexpr int minTierCaptureWorldLeader = 2;
  // 1 + 0.25 per tier above 1 + 0.05 per military level above 1 (tier 1..3, level up to 10).
  static float GetSpeedMultiplier(int tier, int militaryLevel);
  // Game years begun -> chopper cap, in ascending order.
  static const std::map<int, int>& MaxPolicesPerYear();
  // "firstnames", "surnames", "topfirstnames", "topsurnames".
  static const std::map<std::string, std::vector<std::string>>& worldPoliceNames();
};

}  // namespace graft
