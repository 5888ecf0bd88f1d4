#pragma once
// The player's preferences: a map of text values kept in the preferences file for all runs.
#include <map>
#include <string>

#include "engine/data/Record.h"

namespace graft {

struct PlayerPreferences {
  std::map<std::string, std::string> general{{"gamespeed", "Normal"}, {"scenario", "None"}, {"tutorial", "no"}};

  bool HasUnlockedNGPlus() const {
    auto it = general.find("ngplusunlocked");
    return it != general.end() && it->second == "yes";
  }
  static constexpr auto Fields() { return engine::Fields(engine::Field("general", &PlayerPreferences::general)); }
};

class PlayerPreferencesService {
 public:
  static constexpr const char* TutorialPreferenceKey = "tutorial";
  static std::string GetPreference(const PlayerPreferences* prefs, const std::string& key, const std::string& fallback);
  // Parsed in the invariant culture and clamped to 0..1; the fallback for anything else.
  static float GetFloatPreference(const PlayerPreferences* prefs, const std::string& key, float fallback);
  static bool IsTutorialEnabled();
  static void SetTutorialEnabled(bool enabled);
};

}  // namespace graft
