/*
 * Supplies the assassin tuning: base constants are multiplied by the current game mode's factors,
 * and four fixed name pools are served by tier. The mode lives in one shared tuning object and the
 * scaled getters read it on every call, so values fetched before SetGameMode do not follow the
 * change.
 */
#include "core/records/AssassinConfig.h"

#include <algorithm>

#include "engine/core/Rounding.h"
#include "core/records/ModeTuning.h"

namespace graft {
namespace {
// Normal keeps the struct's default factors. The NGPlus values are matched to fields by position,
// so reordering the fields of AssassinDifficultyConfig would silently reassign them.
ModeTuning<AssassinDifficultyConfig> g_assassinTuning([] {
  return ModeTuning<AssassinDifficultyConfig>::Records{
      {GameMode::Normal, AssassinDifficultyConfig{}},
      {GameMode::NGPlus, AssassinDifficultyConfig{1.1f, 1.25f, 0.85f, 1.5f, 1.5f, 1.3f}},
  };
});

int Scaled(int constant, float multiplier) {
  // Exact halves go to the even neighbour: 1 * 1.5 gives 2, and 2 * 1.25 = 2.5 also gives 2, so a
  // small constant may not change at all under a factor above 1.
  return engine::RoundToIntHalfEven(static_cast<float>(constant) * multiplier);
}
}  // namespace

const std::map<GameMode, AssassinDifficultyConfig>& AssassinConfig::ModeConfigs() { return g_assassinTuning.records(); }
const AssassinDifficultyConfig& AssassinConfig::CurrentModeConfig() { return g_assassinTuning.Current(); }
GameMode AssassinConfig::Mode() { return g_assassinTuning.mode(); }
void AssassinConfig::SetGameMode(GameMode mode) { g_assassinTuning.SetMode(mode); }

float AssassinConfig::BaseSpeed() { return 3.0f * CurrentModeConfig().baseSpeedMultiplier; }
int AssassinConfig::PriceModifierMin() { return Scaled(1300, CurrentModeConfig().priceMultiplier); }
int AssassinConfig::PriceModifierMax() { return Scaled(2800, CurrentModeConfig().priceMultiplier); }
// The clamp keeps the result a valid probability; a factor above about 1.67 would otherwise push
// 0.6 past 1.
float AssassinConfig::MaxChance() { return std::clamp(0.6f * CurrentModeConfig().maxChanceMultiplier, 0.0f, 1.0f); }
int AssassinConfig::AggressionIncreaseSuccessfulAssassinate() {
  return Scaled(1, CurrentModeConfig().successfulAggressionMultiplier);
}
int AssassinConfig::AggressionIncreaseFailedAssassinate() {
  return Scaled(2, CurrentModeConfig().failedAggressionMultiplier);
}
// The base is negative, so a larger factor means a deeper drop in mood: 1.5 would give -37.5,
// rounded to -38.
int AssassinConfig::MoodChangeFailedAssassinate() { return Scaled(-25, CurrentModeConfig().failedMoodPenaltyMultiplier); }

const std::vector<std::string>& AssassinConfig::eliteAssassinNames() {
  // Built on the first call and shared from then on, so the returned reference stays valid between
  // calls and callers need no copy.
  static const std::vector<std::string> names{
      "Wick",  "Corvo",  "Shade",  "Vesper",  "Noctis", "Raven",  "Silencer", "Ghost",
      "Nyx",   "Onyx",   "Reaper", "Kestrel", "Draven", "Harun Al Dustvane",  "Cobra",
      "Sable", "Cipher", "Dusk",   "Specter", "Morrow", "Obsidian", "Jackal"};
  return names;
}

const std::vector<std::string>& AssassinConfig::skilledAssassinNames() {
  static const std::vector<std::string> names{
      "Vlad", "Bishop", "Falcon", "Knox", "Roman", "Slate", "Silver Dagger", "Hawke", "Rook", "Ivar", "Crow",
      "Grimm", "Wind Dagger", "Soren", "Ash", "Vex", "Cutter", "Bane", "Milo", "Talon", "Brigg"};
  return names;
}

const std::vector<std::string>& AssassinConfig::lowTierAssassinNames() {
  static const std::vector<std::string> names{
      "Stabby Steve", "Sneaky Pete",    "Crooked Carl",  "Shifty Sid",     "Nervous Nils",
      "Wobbly Bob",   "Damp Dave",      "Muddy Mike",    "Creepy Kenny",   "Blinky Ben",
      "Rusty Ron",    "Quiet-ish Quinn", "Shenanigans",  "Lurky Lars",     "Oddball Oskar",
      "Battered Barry", "Whiffy Willy", "Softshoe Sonny", "Grimy Glenn",   "Bent Boris"};
  return names;
}

// The four pools have no name in common, so names drawn from different pools cannot clash. Keep
// that when adding entries, since AssassinData expects names to be unique among live assassins;
// two draws from one pool can still coincide.
const std::vector<std::string>& AssassinConfig::disasterAssassinNames() {
  static const std::vector<std::string> names{
      "Butterfingers", "Oopsie",       "Claus Climbing Mouse", "Wrongway Wayne", "Stumble Sven", "Blunder Benny",
      "Doorhit Derek", "Fumble Fred",  "Noisy",                "Lost Larry",     "Blunt Bruno",  "Panic Paul",
      "Hotpie",        "Slippy Simon", "Confused Kurt",        "Bonk Boris",     "Wobbly",       "Accident Alban"};
  return names;
}

}  // namespace graft
