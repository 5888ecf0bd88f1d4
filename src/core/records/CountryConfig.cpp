/*
 * Supplies the country rules with numbers that depend on the game mode, worked out afresh on each
 * call. A getter holds its base constant inline, asks Multipliers() for the current mode's record
 * and passes the base with one multiplier to ScaledWhole; the two population rates skip the
 * rounding. The only shared state is g_tuning, so a mode switch shows in the next call and no
 * result is cached here.
 */
#include "core/records/CountryConfig.h"

#include "core/records/Tuning.h"
#include "core/records/ModeTuning.h"

namespace graft {
namespace {

// Builds both records from scratch. Normal leans on the member defaults of 1, so its getters
// return the bare base. The NGPlus record sets all 21 multipliers; one added to the struct but not
// here stays 1 and gives the same value in both modes.
ModeTuning<CountryDifficultyConfig>::Records BuiltInModes() {
    CountryDifficultyConfig ngPlus;
    ngPlus.populationGrowthMultiplier = 0.9f;
    ngPlus.populationShrinkMultiplier = 1.2f;
    ngPlus.monthsUntilInfluenceMultiplier = 0.85f;
    ngPlus.incomeMultiplier = 0.9f;
    ngPlus.corruptionPriceMultiplier = 1.25f;
    ngPlus.lostRecoveryTimeMultiplier = 1.2f;
    ngPlus.lostDemocracyChanceMultiplier = 0.8f;
    ngPlus.democraticInfluenceBeforeDoubtMultiplier = 0.85f;
    ngPlus.corruptedToDemocracyChanceMultiplier = 1.25f;
    ngPlus.democraticLeaderChangeTimeMultiplier = 0.85f;
    // A multiplier above 1 on a waiting time makes the wait longer: the base of 64 months becomes
    // 76.8, so 77.
    ngPlus.democraticStatGrowthTimeMultiplier = 1.2f;
    ngPlus.superDemocracyDelayMultiplier = 0.85f;
    ngPlus.superDemocracyTimeMultiplier = 0.85f;
    ngPlus.superDemocracyChanceMultiplier = 1.25f;
    ngPlus.corruptedStatDecreaseTimeMultiplier = 0.85f;
    ngPlus.lostStatIncreaseTimeMultiplier = 0.9f;
    ngPlus.disciplineDropMultiplier = 1.25f;
    ngPlus.lostDisciplineRecoveryMultiplier = 0.8f;
    ngPlus.democraticDisciplineRecoveryMultiplier = 0.8f;
    ngPlus.disciplineRewardMultiplier = 0.85f;
    ngPlus.populationDamageMultiplier = 1.15f;
    return {{GameMode::Normal, CountryDifficultyConfig{}}, {GameMode::NGPlus, ngPlus}};
}
ModeTuning<CountryDifficultyConfig> g_tuning(BuiltInModes);

const CountryDifficultyConfig& Multipliers() { return CountryConfig::CurrentModeConfig(); }

}  // namespace

const std::map<GameMode, CountryDifficultyConfig>& CountryConfig::ModeConfigs() { return g_tuning.records(); }
const CountryDifficultyConfig& CountryConfig::CurrentModeConfig() { return g_tuning.Current(); }
void CountryConfig::SetGameMode(GameMode mode) { g_tuning.SetMode(mode, true); }

// The fraction matters here: rounding half to even would turn Normal's 2.5 into 2. NGPlus gives
// 2.25 for growth and 3 for shrinking.
float CountryConfig::PopulationGrowthRate() { return 2.5f * Multipliers().populationGrowthMultiplier; }
float CountryConfig::PopulationShrinkRate() { return 2.5f * Multipliers().populationShrinkMultiplier; }

int CountryConfig::MonthsUntilInfluence() { return ScaledWhole(16, Multipliers().monthsUntilInfluenceMultiplier); }
int CountryConfig::IncomeBase() { return ScaledWhole(1600, Multipliers().incomeMultiplier); }
int CountryConfig::CorruptionBasePrice() { return ScaledWhole(10000, Multipliers().corruptionPriceMultiplier); }
int CountryConfig::MonthsAsLostUntilDemocracy() { return ScaledWhole(12, Multipliers().lostRecoveryTimeMultiplier); }
int CountryConfig::ChanceDemocracyWhenLost() { return ScaledWhole(15, Multipliers().lostDemocracyChanceMultiplier); }
// A tie in NGPlus: 50 times 0.85 is 42.5 as a float, and half to even gives 42, not 43.
int CountryConfig::DemocraticInfluenceBeforeDoubt() {
  return ScaledWhole(50, Multipliers().democraticInfluenceBeforeDoubtMultiplier);
}
int CountryConfig::CorruptedToDemocracyChanceWithNeighbour() {
  return ScaledWhole(12, Multipliers().corruptedToDemocracyChanceMultiplier);
}
// Shares its multiplier with the plain neighbour chance: in NGPlus that one goes from 12 to 15,
// and this one from 25 to 31.25, so 31.
int CountryConfig::CorruptedToDemocracyChanceWithAllianceNeighbour() {
  return ScaledWhole(25, Multipliers().corruptedToDemocracyChanceMultiplier);
}
int CountryConfig::MonthsUntilDemocraticCountryChangeLeader() {
  return ScaledWhole(48, Multipliers().democraticLeaderChangeTimeMultiplier);
}
int CountryConfig::MonthsAsDemocraticUntilStatGrowth() {
  return ScaledWhole(64, Multipliers().democraticStatGrowthTimeMultiplier);
}
int CountryConfig::SuperDemocracyDelayMonths() { return ScaledWhole(48, Multipliers().superDemocracyDelayMultiplier); }
int CountryConfig::MonthsAsDemocraticUntilSuperDemocracy() {
  return ScaledWhole(24, Multipliers().superDemocracyTimeMultiplier);
}
int CountryConfig::ChanceSuperDemocracyMonthly() { return ScaledWhole(25, Multipliers().superDemocracyChanceMultiplier); }
int CountryConfig::MonthsAsCorruptedUntilStatDecrease() {
  return ScaledWhole(24, Multipliers().corruptedStatDecreaseTimeMultiplier);
}
int CountryConfig::MonthsAsLostUntilStatIncrease() { return ScaledWhole(44, Multipliers().lostStatIncreaseTimeMultiplier); }
int CountryConfig::DisciplineDropPerMonth() { return ScaledWhole(5, Multipliers().disciplineDropMultiplier); }
int CountryConfig::DisciplinePerMonthAsDemocratic() {
  return ScaledWhole(6, Multipliers().democraticDisciplineRecoveryMultiplier);
}
int CountryConfig::DisciplinePerMonthAsLost() { return ScaledWhole(5, Multipliers().lostDisciplineRecoveryMultiplier); }
// A small base can round back to itself: in NGPlus 3 becomes 2.55 and then 3, and the reward of 2
// below becomes 1.7 and then 2.
int CountryConfig::DisciplineRewardCorrupted() { return ScaledWhole(3, Multipliers().disciplineRewardMultiplier); }
int CountryConfig::DisciplineRewardDemocraticToLost() { return ScaledWhole(2, Multipliers().disciplineRewardMultiplier); }
int CountryConfig::PopulationDecreaseLeaveCorrupted() { return ScaledWhole(80, Multipliers().populationDamageMultiplier); }

}  // namespace graft
