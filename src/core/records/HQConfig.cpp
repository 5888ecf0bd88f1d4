/*
 * Works out the headquarters' costs, upgrade requirements and payment bonus for the current game
 * mode. Each scaled getter takes its multiplier through M(), which reads the record g_hqTuning has
 * in force, and rounds the product with ScaledWhole. The tower price factor is built one step
 * further, from the already rounded discount. No result is stored, so a mode switch or an edit to
 * the current record counts from the next call.
 */
#include "core/records/HQConfig.h"

#include "core/records/Tuning.h"
#include "core/records/ModeTuning.h"

namespace graft {
namespace {
// Three NGPlus multipliers are set to 1 outright: both automatic propaganda ones and the pipe
// payment increase, so those values match Normal.
ModeTuning<HQDifficultyConfig>::Records BuiltInModes() {
  HQDifficultyConfig ngPlus;
  ngPlus.movingHQCostMultiplier = 1.25f;
  ngPlus.autoMoveTimeMultiplier = 1.15f;
  ngPlus.autoMovePoliceRequirementMultiplier = 1.3f;
  ngPlus.autoPropagandaCorruptionRequirementMultiplier = 1;
  ngPlus.autoPropagandaDiscountMultiplier = 1;
  ngPlus.assassinsUpgradeTimeMultiplier = 1.15f;
  ngPlus.assassinsUpgradeProgressMultiplier = 1.25f;
  ngPlus.hqPipesCorruptionRequirementMultiplier = 1.15f;
  ngPlus.hqPipesPaymentIncreaseMultiplier = 1;
  return {{GameMode::Normal, HQDifficultyConfig{}}, {GameMode::NGPlus, ngPlus}};
}

ModeTuning<HQDifficultyConfig> g_hqTuning(BuiltInModes);

const HQDifficultyConfig& M() { return HQConfig::CurrentModeConfig(); }
}  // namespace

// Hands out the stored map itself, not a copy, so an edit stays in force for later callers.
std::map<GameMode, HQDifficultyConfig>& HQConfig::ModeConfigs() { return g_hqTuning.records(); }
const HQDifficultyConfig& HQConfig::CurrentModeConfig() { return g_hqTuning.Current(); }
GameMode HQConfig::GameMode() { return g_hqTuning.mode(); }
// The parameter needs the graft:: prefix because inside the class scope GameMode names the member
// function, which hides the enumeration.
void HQConfig::SetGameMode(graft::GameMode mode) { g_hqTuning.SetMode(mode); }

int HQConfig::MovingHQBaseCost() { return ScaledWhole(35000, M().movingHQCostMultiplier); }
int HQConfig::MonthsUntilUpgradeAutoMove() { return ScaledWhole(26, M().autoMoveTimeMultiplier); }
int HQConfig::NumberOfDispatchedPolicesUntilUpgradeAutoMove() {
  return ScaledWhole(10, M().autoMovePoliceRequirementMultiplier);
}
// One time multiplier covers all five aim and speed waits. In NGPlus 41 becomes 47.15, so 47, and
// the longest, 98, becomes 112.7, so 113.
int HQConfig::MonthsUntilUpgradeAssassinsAim() { return ScaledWhole(41, M().assassinsUpgradeTimeMultiplier); }
int HQConfig::MonthsUntilUpgradeAssassinsSpeed() { return ScaledWhole(54, M().assassinsUpgradeTimeMultiplier); }
int HQConfig::MonthsUntilUpgradeAssassinsAimTwo() { return ScaledWhole(62, M().assassinsUpgradeTimeMultiplier); }
int HQConfig::MonthsUntilUpgradeAssassinsSpeedTwo() { return ScaledWhole(98, M().assassinsUpgradeTimeMultiplier); }
int HQConfig::MonthsUntilUpgradeAssassinsAimThree() { return ScaledWhole(92, M().assassinsUpgradeTimeMultiplier); }
// Attempts and successful kills share the progress multiplier: in NGPlus 8 attempts become 10, and
// 35 kills become 43.75, so 44.
int HQConfig::AssassinationAttemptsUntilUpgradeAssassinsAim() {
  return ScaledWhole(8, M().assassinsUpgradeProgressMultiplier);
}
int HQConfig::SuccessKillsUntilUpgradeAssassinsSpeed() {
  return ScaledWhole(28, M().assassinsUpgradeProgressMultiplier);
}
int HQConfig::AssassinationAttemptsUntilUpgradeAssassinsAimTwo() {
  return ScaledWhole(25, M().assassinsUpgradeProgressMultiplier);
}
int HQConfig::SuccessKillsUntilUpgradeAssassinsSpeedTwo() {
  return ScaledWhole(35, M().assassinsUpgradeProgressMultiplier);
}
int HQConfig::AssassinationAttemptsUntilUpgradeAssassinsAimThree() {
  return ScaledWhole(40, M().assassinsUpgradeProgressMultiplier);
}
int HQConfig::CorruptionPercentUntilUpgradeAutoPropaganda() {
  return ScaledWhole(35, M().autoPropagandaCorruptionRequirementMultiplier);
}
int HQConfig::AutoPropagandaTowerDiscountPercent() { return ScaledWhole(10, M().autoPropagandaDiscountMultiplier); }
int HQConfig::CorruptionPercentUntilUpgradeHQPipesTwo() {
  return ScaledWhole(25, M().hqPipesCorruptionRequirementMultiplier);
}
int HQConfig::CorruptionPercentUntilUpgradeHQPipesThree() {
  return ScaledWhole(45, M().hqPipesCorruptionRequirementMultiplier);
}
int HQConfig::CorruptionPercentUntilUpgradeHQPipesFour() {
  return ScaledWhole(60, M().hqPipesCorruptionRequirementMultiplier);
}
// In NGPlus 70 times 1.15 lands on 80.5 as a float, and half to even gives 80. The five pipe steps
// must keep rising and stay within 100 percent; there they are 29, 52, 69, 80 and 94.
int HQConfig::CorruptionPercentUntilUpgradeHQPipesFive() {
  return ScaledWhole(70, M().hqPipesCorruptionRequirementMultiplier);
}
int HQConfig::CorruptionPercentUntilUpgradeHQPipesSix() {
  return ScaledWhole(82, M().hqPipesCorruptionRequirementMultiplier);
}
int HQConfig::HQPipesPaymentIncrease() { return ScaledWhole(15, M().hqPipesPaymentIncreaseMultiplier); }

// A discount of 10 gives 0.9. The discount is a whole percent before it gets here, so a multiplier
// of 1.25 would make 12.5 into 12 and the factor 0.88, not 0.875. The clamp keeps a discount over
// 100 from making the price negative and a negative one from raising it.
float HQConfig::AutoPropagandaTowerPriceMultiplier() {
  return Clamp01(1.0f - static_cast<float>(AutoPropagandaTowerDiscountPercent()) / 100.0f);
}

}  // namespace graft
