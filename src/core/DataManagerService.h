#pragma once
// Files of the game in the data folder. (The preferences file now; saves and high scores
// come with saving and sessions.)
#include "core/PlayerPreferences.h"

namespace graft {

class DataManagerService {
 public:
  static constexpr const char* PreferencesFileName = "preferences.json";
  // The file's preferences over the defaults; a missing file is created with the defaults.
  // A file that does not parse is left untouched and the defaults are used.
  static PlayerPreferences LoadPreferences();
  static bool SavePreferences(const PlayerPreferences& preferences);
};

}  // namespace graft
