#include "core/DataManagerService.h"

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/data/Files.h"

namespace graft {

PlayerPreferences DataManagerService::LoadPreferences() {
  PlayerPreferences prefs;
  auto path = engine::Files::DataDir() / PreferencesFileName;
  if (!engine::Files::Exists(path)) {
    engine::Log::Info("Preferences file not found — creating new one at " + path.string() + ".");
    SavePreferences(prefs);
    return prefs;
  }
  std::string error;
  auto text = engine::Files::ReadText(path, &error);
  if (!text) {
    engine::Log::Error("Failed to load preferences: " + error);
    return PlayerPreferences{};
  }
  // A file holding no object (empty, or null) gives the defaults.
  if (engine::IsBlank(*text) || engine::Trim(*text) == "null") return PlayerPreferences{};
  PlayerPreferences loaded;
  if (auto r = engine::FromJsonText(*text, loaded); !r) {
    engine::Log::Error("Failed to load preferences: " + r.error);
    return PlayerPreferences{};
  }
  return loaded;
}

bool DataManagerService::SavePreferences(const PlayerPreferences& preferences) {
  std::string error;
  auto path = engine::Files::DataDir() / PreferencesFileName;
  if (!engine::Files::WriteTextAtomic(path, engine::ToJsonText(preferences), &error)) {
    engine::Log::Error("Failed to save preferences: " + error);
    return false;
  }
  return true;
}

}  // namespace graft
