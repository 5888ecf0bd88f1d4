#pragma once
// The tuning of the headquarters and its upgrades. Most values are a constant scaled by the
// multiplier record of the tuning's game mode (a float product rounded half to even). The
// tuning plays with its Normal record: nothing switches its mode, and the second record is
// kept for a mode that may one day use it.
#include <map>

#include "core/records/SharedTypes.h"
#include "engine/data/Record.h"

namespace graft {

struct HQDifficultyConfig {
  float movingHQCostMultiplier = 1;
  float autoMoveTimeMultiplier = 1;
  float autoMovePoliceRequirementMultiplier = 1;
  float autoPropagandaCorruptionRequirementMultiplier = 1;
  float autoPropagandaDiscountMultiplier = 1;
  float assassinsUpgradeTimeMultiplier = 1;
  float assassinsUpgradeProgressMultiplier = 1;
  float hqPipesCorruptionRequirementMultiplier = 1;
  float hqPipesPaymentIncreaseMultiplier = 1;

  static constexpr auto Fields() {
    using D = HQDifficultyConfig;
    return engine::Fields(
        engine::Field("movingHQCostMultiplier", &D::movingHQCostMultiplier),
        engine::Field("autoMoveTimeMultiplier", &D::autoMoveTimeMultiplier),
        engine::Field("autoMovePoliceRequirementMultiplier", &D::autoMovePoliceRequirementMultiplier),
        engine::Field("autoPropagandaCorruptionRequirementMultiplier",
                      &D::autoPropagandaCorruptionRequirementMultiplier),
        engine::Field("autoPropagandaDiscountMultiplier", &D::autoPropagandaDiscountMultiplier),
        engine::Field("assassinsUpgradeTimeMultiplier", &D::assassinsUpgradeTimeMultiplier),
        engine::Field("assassinsUpgradeProgressMultiplier", &D::assassinsUpgradeProgressMultiplier),
        engine::Field("hqPipesCorruptionRequirementMultiplier", &D::hqPipesCorruptionRequirementMultiplier),
        engine::Field("hqPipesPaymentIncreaseMultiplier", &D::hqPipesPaymentIncreaseMultiplier));
  }
};

class HQConfig {
 public:
  // Factor on the homeland's monthly payment while it is joined to the HQ (not scaled).
  static constexpr float HeadquarterBonusMultiplier = 3.0f;

  // Normal and NGPlus. Writable so that a test can try other multipliers; the statics'
  // reset brings the built-in records back.
  static std::map<graft::GameMode, HQDifficultyConfig>& ModeConfigs();
  static const HQDifficultyConfig& CurrentModeConfig();
  static graft::GameMode GameMode();
  static void SetGameMode(graft::GameMode mode);

  static int MovingHQBaseCost();
  static int MonthsUntilUpgradeAutoMove();
  static int NumberOfDispatchedPolicesUntilUpgradeAutoMove();
  static int MonthsUntilUpgradeArrowBribe() { return 24; }
  static int NumberOfDispatchedPolicesUntilUpgradeArrowBribe() { return 10; }
  static int MonthsUntilUpgradeAssassinsAim();
  static int MonthsUntilUpgradeAssassinsSpeed();
  static int MonthsUntilUpgradeAssassinsAimTwo();
  static int MonthsUntilUpgradeAssassinsSpeedTwo();
  static int MonthsUntilUpgradeAssassinsAimThree();
  static int AssassinationAttemptsUntilUpgradeAssassinsAim();
  static int SuccessKillsUntilUpgradeAssassinsSpeed();
  static int AssassinationAttemptsUntilUpgradeAssassinsAimTwo();
  static int SuccessKillsUntilUpgradeAssassinsSpeedTwo();
  static int AssassinationAttemptsUntilUpgradeAssassinsAimThree();
  static int CorruptionPercentUntilUpgradeAutoPropaganda();
  static int AutoPropagandaTowerDiscountPercent();
  static int CorruptionPercentUntilUpgradeTrollFactory() { return 60; }
  static int AggressionUntilUpgradeTrollFactory() { return 80; }
  static int CorruptionPercentUntilUpgradeHQPipesTwo();
  static int CorruptionPercentUntilUpgradeHQPipesThree();
  static int CorruptionPercentUntilUpgradeHQPipesFour();
  static int CorruptionPercentUntilUpgradeHQPipesFive();
  static int CorruptionPercentUntilUpgradeHQPipesSix();
  // Percent added to the monthly payment of a country joined to the HQ by pipes.
  static int HQPipesPaymentIncrease();
  // 1 - discount / 100, kept within 0..1: the automatic tower's factor on the tower price.
  static float AutoPropagandaTowerPriceMultiplier();
};

}  // namespace graft
