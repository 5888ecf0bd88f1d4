/*
 * Turns fixed base numbers for the police into the values of the current game mode. SetGameMode
 * stores the mode in g_policeTuning, and the scaled getters fetch that mode's multipliers on every
 * call, so a change shows at the next read. The speed multiplier, the caps and the name pools do
 * not depend on the mode.
 */
#include "core/records/PoliceConfig.h"

#include <algorithm>

#include "core/records/CountryConfig.h"
#include "core/records/Tuning.h"
#include "core/records/ModeTuning.h"

namespace graft {
namespace {
// The NGPlus numbers are matched by position, so their order must follow PoliceDifficultyConfig.
// The lambda runs on first use and again after a statics reset, which discards changes made to the
// records.
ModeTuning<PoliceDifficultyConfig> g_policeTuning([] {
  return ModeTuning<PoliceDifficultyConfig>::Records{
      {GameMode::Normal, PoliceDifficultyConfig{}},
      {GameMode::NGPlus,
       PoliceDifficultyConfig{1.3f, 1.25f, 1.35f, 0.8f, 0.85f, 1.5f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f}},
  };
});

const PoliceDifficultyConfig& M() { return PoliceConfig::CurrentModeConfig(); }
}  // namespace

const std::map<GameMode, PoliceDifficultyConfig>& PoliceConfig::modeConfigs() { return g_policeTuning.records(); }
const PoliceDifficultyConfig& PoliceConfig::CurrentModeConfig() { return g_policeTuning.Current(); }
GameMode PoliceConfig::gameMode() { return g_policeTuning.mode(); }
// Accepts a mode without a record: gameMode() then reports that mode while the multipliers come
// from Normal.
void PoliceConfig::SetGameMode(GameMode mode) { g_policeTuning.SetMode(mode); }

float PoliceConfig::BaseSpeed() { return 5.3f * M().baseSpeedMultiplier; }
int PoliceConfig::PriceBribeCountryPoliceModifier() { return ScaledWhole(7200, M().bribePriceMultiplier); }
int PoliceConfig::CountryPoliceMusicThreshold() { return ScaledWhole(5, M().musicThresholdMultiplier); }
int PoliceConfig::AggressionThresholdWorldPolice() {
  return ScaledWhole(15, M().worldPoliceAggressionThresholdMultiplier);
}
// A chance has to stay within 0 to 1 whatever the multiplier; a multiplier of 2 gives 0.0044.
float PoliceConfig::AllianceChanceToSpawnPolice() { return Clamp01(0.0022f * M().allianceSpawnChanceMultiplier); }
// Tiers two and three have separate multipliers for months and for parts, so when tuning a mode
// check that tier three still comes later; the bases are 50 and 80 months, 30 and 50 parts.
int PoliceConfig::MonthsUntilTierTwoPolice() { return ScaledWhole(50, M().tierTwoTimeMultiplier); }
int PoliceConfig::PartsTakenOverUntilTierTwoPolice() { return ScaledWhole(30, M().tierTwoPartsMultiplier); }
int PoliceConfig::MonthsUntilTierThreePolice() { return ScaledWhole(80, M().tierThreeTimeMultiplier); }
int PoliceConfig::PartsTakenOverUntilTierThreePolice() { return ScaledWhole(50, M().tierThreePartsMultiplier); }
// Guardian, Protector and WorldSavior share one multiplier, so a mode moves 25, 40 and 65 together
// and keeps their proportions.
int PoliceConfig::AggressionThresholdGuardian() { return ScaledWhole(25, M().policeTypeAggressionThresholdMultiplier); }
int PoliceConfig::AggressionThresholdProtector() {
  return ScaledWhole(40, M().policeTypeAggressionThresholdMultiplier);
}
int PoliceConfig::AggressionThresholdWorldSavior() {
  return ScaledWhole(65, M().policeTypeAggressionThresholdMultiplier);
}
float PoliceConfig::PoliceGunChanceToFindBuilding() { return Clamp01(0.25f * M().gunFindBuildingChanceMultiplier); }

float PoliceConfig::GetSpeedMultiplier(int tier, int militaryLevel) {
  // Tiers outside 1 to 3 count as the nearest end, so the tier adds 0, 0.25 or 0.5.
  const float tierPart = static_cast<float>(std::clamp(tier, 1, 3) - 1) * 0.25f;
  // Level 1 adds nothing and each further level 0.05, up to the country maximum. Without the test,
  // level 0 would subtract 0.05. Tier 2 with level 3 gives 1 + 0.25 + 0.10 = 1.35, if the maximum
  // allows level 3.
  const float militaryPart =
      militaryLevel > 0 ? static_cast<float>(std::min(militaryLevel, CountryConfig::MaxCountryLevel()) - 1) * 0.05f
                        : 0.0f;
  return 1.0f + tierPart + militaryPart;
}

const std::map<int, int>& PoliceConfig::MaxPolicesPerYear() {
  // The keys have gaps: there is no row for 3 or 4, so an exact lookup can miss.
  static const std::map<int, int> caps{{0, 1},  {1, 2},  {2, 3},  {5, 4},  {7, 5},  {11, 6},
                                       {15, 7}, {20, 8}, {25, 9}, {30, 10}, {50, 12}};
  return caps;
}

const std::map<std::string, std::vector<std::string>>& PoliceConfig::worldPoliceNames() {
  // The pools differ in length, so an index drawn for one may be out of range in another.
  static const std::map<std::string, std::vector<std::string>> pools{
      {"firstnames",
       {"Günther", "Deputy", "Baton", "Connor", "Detective", "Lieutenant", "Bill", "Greg", "Valkyria", "Gunvald",
        "Keith", "Thorild", "Private", "John", "Adam", "Kurt", "Lagom", "Hulk", "Beck", "Hank"}},
      {"surnames",
       {"Güntherson", "Curiouson", "Nosey", "Brokvist", "Huble", "Vogel", "Connour", "Gibson", "Larsson", "Kreps",
        "Right"}},
      {"topfirstnames",
       {"Arnold", "Sherlock", "Sly", "Rocky", "Valor", "Rock", "Rocksolid", "Dry", "Åke", "Chuck", "Captain",
        "Trench", "Steven", "Sergant", "Croc", "Harley", "Dorth", "Harry", "Clint", "Bloodhound", "Wade", "Bruno"}},
      {"topsurnames",
       {"Bulkhammerton", "Cheese", "Banditblaster", "Justiceboner", "Stonehard", "Bonehard", "Icecold",
        "Freedomson", "Holyfree", "Muscle", "Grimbrow", "Strictpants", "Tasker", "Waegel", "Hardon",
        "Stoneblaster", "Liberator", "Freedomson", "Justice", "Hamilton"}},
  };
  return pools;
}

}  // namespace graft
