/*
 * Loads and saves the player preferences as JSON, and turns country names into format names.
 * Loading decides whether a later save may touch the file: a failed read or parse sets a shared
 * flag that makes saving refuse, while a missing file or a good load clears it. Country lookups
 * ask the given country list first, then the loaded definitions, then fall back to built-in text.
 * Display names and migration both start from the normalised name.
 */
#include "core/DataManagerService.h"

#include "core/DataManagerDetail.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/data/Files.h"

namespace graft {
namespace {
// A preferences file that does not read holds the player's settings and unlocks all the
// same: it is never written over in this process, and the game runs on the defaults.
struct PreferencesFileState {
  bool unreadable = false;
};
engine::StaticState<PreferencesFileState> g_preferencesFile;

PlayerPreferences RunOnDefaults(const std::filesystem::path& path, const std::string& why) {
  engine::Log::Error("Failed to load preferences: " + why);
  // Tested before the flag is set below, so repeated failing loads log the error each time but
  // this warning only once while the flag stays set.
  if (!g_preferencesFile->unreadable)
    engine::Log::Warning("The preferences file " + path.string() +
                         " does not read: playing on the default settings and leaving the file as it is.");
  g_preferencesFile->unreadable = true;
  return PlayerPreferences{};
}
}  // namespace

// ---- preferences -------------------------------------------------------------------

PlayerPreferences DataManagerService::LoadPreferences() {
  const auto path = engine::Files::DataDir() / PreferencesFileName;
  if (!engine::Files::Exists(path)) {
    engine::Log::Info("Preferences file not found — creating new one at " + path.string() + ".");
    // Must come before the save, which refuses while the flag is set; with the file gone there is
    // nothing left to protect.
    g_preferencesFile->unreadable = false;
    PlayerPreferences prefs;
    SavePreferences(prefs);
    return prefs;
  }
  std::string error;
  auto text = engine::Files::ReadText(path, &error);
  if (!text) return RunOnDefaults(path, error);
  // A file holding no object (empty, or null) gives the defaults.
  if (engine::IsBlank(*text)) return PlayerPreferences{};
  nlohmann::json json;
  if (auto parsed = engine::ParseJsonText(*text, json); !parsed) return RunOnDefaults(path, parsed.error);
  if (json.is_null()) return PlayerPreferences{};
  PlayerPreferences loaded;
  // A failed conversion drops `loaded` altogether, so no half-read settings reach the caller.
  if (auto r = engine::FromJson(json, loaded); !r) return RunOnDefaults(path, r.error);
  g_preferencesFile->unreadable = false;
  return loaded;
}

bool DataManagerService::SavePreferences(const PlayerPreferences& preferences) {
  if (g_preferencesFile->unreadable) return false;  // said once when it was read
  std::string error;
  const auto path = engine::Files::DataDir() / PreferencesFileName;
  if (!engine::Files::WriteTextAtomic(path, engine::ToJsonText(preferences), &error)) {
    engine::Log::Error("Failed to save preferences: " + error);
    return false;
  }
  return true;
}

// ---- country names -----------------------------------------------------------------

std::string data_detail::NormalizeCountryFormatName(const std::string& value,
                                                    const std::vector<std::shared_ptr<CountryData>>* countries,
                                                    const GameInitData* definitions) {
  if (engine::IsBlank(value)) return DataManagerService::DefaultStartingCountryFormatName;
  const std::string t(engine::Trim(value));
  // The first match wins and gives the stored format name, not the text passed in: " cuba "
  // against a country named "Cuba" with format name "CUBA" gives "CUBA".
  if (countries) {
    for (const auto& c : *countries)
      if (c && (engine::EqualsIgnoreCase(c->formatName, t) || engine::EqualsIgnoreCase(c->name, t)))
        return c->formatName;
  }
  if (definitions) {
    for (const auto& spec : definitions->countrySpecifications)
      if (engine::EqualsIgnoreCase(spec.formatName, t) || engine::EqualsIgnoreCase(spec.name, t))
        return spec.formatName;
  }
  if (engine::EqualsIgnoreCase(t, "Cuba")) return DataManagerService::DefaultStartingCountryFormatName;
  // An unknown name is not rejected: " Atlantis " comes back as "ATLANTIS", so a caller cannot
  // tell a match from this fallback.
  return engine::ToUpperAscii(t);
}

std::string DataManagerService::NormalizeCountryFormatName(
    const std::string& value, const std::vector<std::shared_ptr<CountryData>>* countries) {
  // Held in a local so that the definitions stay alive while the plain pointer to them is in use.
  auto definitions = CachedGameInitData();
  return data_detail::NormalizeCountryFormatName(value, countries, definitions.get());
}

std::string DataManagerService::GetCountryDisplayName(const std::string& formatName,
                                                      const std::vector<std::shared_ptr<CountryData>>* countries) {
  // A match above gave the format name exactly as stored, so plain equality is enough in the
  // lookups below. A name found nowhere is shown in its normalised, upper-case form.
  const std::string n = NormalizeCountryFormatName(formatName, countries);
  if (countries) {
    for (const auto& c : *countries)
      if (c && c->formatName == n) return c->name;
  }
  if (auto definitions = CachedGameInitData()) {
    for (const auto& spec : definitions->countrySpecifications)
      if (spec.formatName == n) return spec.name;
  }
  if (n == DefaultStartingCountryFormatName) return "Cuba";
  return n;
}

// A blank start country becomes "CUBA" and gives true. A null state or missing player data gives
// false, just like a name already in normal form, so false does not prove that there is a player.
bool DataManagerService::MigrateGameState(GameState* state) {
  if (!state || !state->playerData) return false;
  std::string normalized = NormalizeCountryFormatName(state->playerData->startingCountry, &state->countryDataList);
  if (normalized == state->playerData->startingCountry) return false;
  state->playerData->startingCountry = std::move(normalized);
  return true;
}

}  // namespace graft
