#pragma once
// The assassin tuning: the one tuning that follows the run's game mode (the difficulty
// service sets it at set-up). Getters scale a constant by the mode's record; whole
// numbers round half to even. Also the four name pools, by hire percent.
#include <map>
#include <string>
#include <vector>

#include "core/records/SharedTypes.h"
#include "engine/data/Record.h"

namespace graft {

struct AssassinDifficultyConfig {
  float baseSpeedMultiplier = 1;
  float priceMultiplier = 1;
  float maxChanceMultiplier = 1;
  float successfulAggressionMultiplier = 1;
  float failedAggressionMultiplier = 1;
  float failedMoodPenaltyMultiplier = 1;

  static constexpr auto Fields() {
    using D = AssassinDifficultyConfig;
    return engine::Fields(engine::Field("baseSpeedMultiplier", &D::baseSpeedMultiplier),
                          engine::Field("priceMultiplier", &D::priceMultiplier),
                          engine::Field("maxChanceMultiplier", &D::maxChanceMultiplier),
                          engine::Field("successfulAggressionMultiplier", &D::successfulAggressionMultiplier),
                          engine::Field("failedAggressionMultiplier", &D::failedAggressionMultiplier),
                          engine::Field("failedMoodPenaltyMultiplier", &D::failedMoodPenaltyMultiplier));
  }
};

class AssassinConfig {
 public:
  static const std::map<GameMode, AssassinDifficultyConfig>& ModeConfigs();
  static const AssassinDifficultyConfig& CurrentModeConfig();
  static GameMode Mode();
  static void SetGameMode(GameMode mode);

  static float BaseSpeed();
  static int PriceModifierMin();
  static int PriceModifierMax();
  static float MaxChance();
  static constexpr float MinChance() { return 0.05f; }
  static constexpr float AimMk1ChanceBonus() { return 0.2f; }
  static constexpr float AimMk2ChanceBonus() { return 0.1f; }
  static constexpr float AimMk3ChanceBonus() { return 0.1f; }
  static int AggressionIncreaseSuccessfulAssassinate();
  static int AggressionIncreaseFailedAssassinate();
  static int MoodChangeFailedAssassinate();

  static const std::vector<std::string>& eliteAssassinNames();     // percent 80 and above
  static const std::vector<std::string>& skilledAssassinNames();   // 55 to 79
  static const std::vector<std::string>& lowTierAssassinNames();   // 25 to 54
  static const std::vector<std::string>& disasterAssassinNames();  // 24 and below
};

}  // namespace graft
