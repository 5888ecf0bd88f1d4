/*
 * Offers the country rules two kinds of number through static calls: constexpr ones that are the
 * same in either mode, and ones that combine a base with the current multiplier record when
 * called. CountryDifficultyConfig is that record, and CountryConfig picks the one in force.
 * SetGameMode changes the choice for all callers at once, so code that kept an earlier scaled
 * result still holds the old mode's number. The saved country and its definition also check their
 * levels against MaxCountryLevel.
 */
#pragma once
// The country tuning: one table of constants for all countries. A scaled value is its
// base times the named multiplier of the current mode's CountryDifficultyConfig, as a
// float, rounded half to even to a whole number (core/Tuning.h); the two population rates
// are the plain float product. The mode starts as Normal, whose multipliers are all 1.
#include <map>

#include "core/records/SharedTypes.h"
#include "engine/data/Record.h"

namespace graft {

// Holds factors, not final values: the default of 1 leaves a base unchanged, so a record need set
// only what differs. A factor of 0 would turn its scaled value into 0, waiting times included.
struct CountryDifficultyConfig {
  float populationGrowthMultiplier = 1;
  float populationShrinkMultiplier = 1;
  float monthsUntilInfluenceMultiplier = 1;
  float incomeMultiplier = 1;
  float corruptionPriceMultiplier = 1;
  float lostRecoveryTimeMultiplier = 1;
  float lostDemocracyChanceMultiplier = 1;
  float democraticInfluenceBeforeDoubtMultiplier = 1;
  // Applies to both neighbour chances, the plain one and the alliance one, so they cannot be tuned
  // apart through a record.
  float corruptedToDemocracyChanceMultiplier = 1;
  float democraticLeaderChangeTimeMultiplier = 1;
  float democraticStatGrowthTimeMultiplier = 1;
  float superDemocracyDelayMultiplier = 1;
  float superDemocracyTimeMultiplier = 1;
  float superDemocracyChanceMultiplier = 1;
  float corruptedStatDecreaseTimeMultiplier = 1;
  float lostStatIncreaseTimeMultiplier = 1;
  float disciplineDropMultiplier = 1;
  float lostDisciplineRecoveryMultiplier = 1;
  float democraticDisciplineRecoveryMultiplier = 1;
  // Applies to both discipline rewards.
  float disciplineRewardMultiplier = 1;
  float populationDamageMultiplier = 1;

  // Pairs each multiplier with a text key equal to its member name. A new multiplier needs an
  // entry here as well, or code that walks the fields will not see it.
  static constexpr auto Fields() {
    using D = CountryDifficultyConfig;
    return engine::Fields(
        engine::Field("populationGrowthMultiplier", &D::populationGrowthMultiplier),
        engine::Field("populationShrinkMultiplier", &D::populationShrinkMultiplier),
        engine::Field("monthsUntilInfluenceMultiplier", &D::monthsUntilInfluenceMultiplier),
        engine::Field("incomeMultiplier", &D::incomeMultiplier),
        engine::Field("corruptionPriceMultiplier", &D::corruptionPriceMultiplier),
        engine::Field("lostRecoveryTimeMultiplier", &D::lostRecoveryTimeMultiplier),
        engine::Field("lostDemocracyChanceMultiplier", &D::lostDemocracyChanceMultiplier),
        engine::Field("democraticInfluenceBeforeDoubtMultiplier", &D::democraticInfluenceBeforeDoubtMultiplier),
        engine::Field("corruptedToDemocracyChanceMultiplier", &D::corruptedToDemocracyChanceMultiplier),
        engine::Field("democraticLeaderChangeTimeMultiplier", &D::democraticLeaderChangeTimeMultiplier),
        engine::Field("democraticStatGrowthTimeMultiplier", &D::democraticStatGrowthTimeMultiplier),
        engine::Field("superDemocracyDelayMultiplier", &D::superDemocracyDelayMultiplier),
        engine::Field("superDemocracyTimeMultiplier", &D::superDemocracyTimeMultiplier),
        engine::Field("superDemocracyChanceMultiplier", &D::superDemocracyChanceMultiplier),
        engine::Field("corruptedStatDecreaseTimeMultiplier", &D::corruptedStatDecreaseTimeMultiplier),
        engine::Field("lostStatIncreaseTimeMultiplier", &D::lostStatIncreaseTimeMultiplier),
        engine::Field("disciplineDropMultiplier", &D::disciplineDropMultiplier),
        engine::Field("lostDisciplineRecoveryMultiplier", &D::lostDisciplineRecoveryMultiplier),
        engine::Field("democraticDisciplineRecoveryMultiplier", &D::democraticDisciplineRecoveryMultiplier),
        engine::Field("disciplineRewardMultiplier", &D::disciplineRewardMultiplier),
        engine::Field("populationDamageMultiplier", &D::populationDamageMultiplier));
  }
};

// All members are static, so no object is needed. The constexpr ones can serve in constant
// expressions; the scaled ones read state that can change at run time and cannot.
class CountryConfig {
 public:
  // Read by the discipline rules and the status icon row.
  static constexpr int LowDisciplineWarningMonths = 5;

  static const std::map<GameMode, CountryDifficultyConfig>& ModeConfigs();
  // Ask again after a mode change rather than keeping the reference.
  static const CountryDifficultyConfig& CurrentModeConfig();
  // No flow calls this, so the Normal set is in force unless a caller opts in.
  static void SetGameMode(GameMode mode);

  // Unscaled.
  static constexpr int MaxCountryLevel() { return 10; }
  static constexpr int StartCountryDevelopmentLimit() { return 3; }
  static constexpr int StartCountryEconomyLimit() { return 3; }
  static constexpr int StartCountryMilitaryLimit() { return 4; }
  static constexpr int DemocraticInfluenceWarningThresholdMonths() { return 2; }
  static constexpr int SuperDemocracyThresholdEconomy() { return 8; }
  static constexpr int SuperDemocracyThresholdDevelopment() { return 7; }
  // Counted in years, unlike the month counts around it: 2 means 24 months.
  static constexpr int CorruptedMilitaryGrowthIntervalYears() { return 2; }
  // A floor on the level scale that starts at 1. With a floor of 0 a level could drop to 0, and
  // CountryData refuses such a record when it is read back.
  static constexpr int MinimumDevelopmentAsCorrupted() { return 1; }
  static constexpr int MinimumEconomyAsCorrupted() { return 2; }
  static constexpr int MaximumDevelopmentAsLost() { return 5; }
  static constexpr int MaximumEconomyAsLost() { return 5; }
  static constexpr int MaxDiscipline() { return 100; }
  // Equal to DisciplineRecoveryLimit at 30, but a separate constant: changing one does not move
  // the other.
  static constexpr int MinimumDisciplineToKeepPopulation() { return 30; }
  static constexpr int DisciplineBeforeRebellion() { return 10; }
  static constexpr int DisciplineRecoveryLimit() { return 30; }
  static constexpr int PopulationRecoveryLimit() { return 60; }  // percent
  // A fraction of 1, where the whole-number chances are percents: 0.3 is 30 percent.
  static constexpr float PlantedLeaderFailImprisonChance() { return 0.3f; }
  // The planted leader's election chance.
  static constexpr int PlantedLeaderMediumMonths() { return 6; }
  // The month counts, 6 and 12, and the base chances, 45, 55 and 75, step up from hard to easy and
  // do not vary with the mode.
  static constexpr int PlantedLeaderEasyMonths() { return 12; }
  static constexpr int PlantedLeaderHardBaseChance() { return 45; }
  static constexpr int PlantedLeaderMediumBaseChance() { return 55; }
  static constexpr int PlantedLeaderEasyBaseChance() { return 75; }
  static constexpr int PlantedLeaderRankChanceBonus() { return 2; }
  // The highest base chance, 75, lies 20 under this, the worth of ten rank bonuses of 2.
  static constexpr int PlantedLeaderMaxChance() { return 95; }

  // Scaled float rates (not rounded).
  static float PopulationGrowthRate();
  // Has the same base as the growth rate, so the two are equal in Normal and part only through
  // their multipliers.
  static float PopulationShrinkRate();

  // Scaled whole numbers; chances are percent.
  static int MonthsUntilInfluence();
  // Rounding hides small changes to a small base: 5 times 1.05 is 5.25, which is 5 again. Check
  // the rounded result when tuning a multiplier.
  static int IncomeBase();
  static int CorruptionBasePrice();
  static int MonthsAsLostUntilDemocracy();
  static int ChanceDemocracyWhenLost();
  static int DemocraticInfluenceBeforeDoubt();
  static int CorruptedToDemocracyChanceWithNeighbour();
  static int CorruptedToDemocracyChanceWithAllianceNeighbour();
  static int MonthsUntilDemocraticCountryChangeLeader();
  static int MonthsAsDemocraticUntilStatGrowth();
  static int SuperDemocracyDelayMonths();
  static int MonthsAsDemocraticUntilSuperDemocracy();
  static int ChanceSuperDemocracyMonthly();
  static int MonthsAsCorruptedUntilStatDecrease();
  static int MonthsAsLostUntilStatIncrease();
  static int DisciplineDropPerMonth();
  // Recovery has a separate multiplier for each state: in NGPlus this goes from 6 to 4.8, so 5,
  // and the lost one from 5 to 4.
  static int DisciplinePerMonthAsDemocratic();
  static int DisciplinePerMonthAsLost();
  static int DisciplineRewardCorrupted();
  static int DisciplineRewardDemocraticToLost();
  // Gives 80 in Normal and 92 in NGPlus; a multiplier of 1.25 would bring it to 100.
  static int PopulationDecreaseLeaveCorrupted();  // percent
};

}  // namespace graft
