#pragma once
// Every file the game writes, all JSON in the data folder, and the built-in definitions.
//   saves/game_<session id>_<UTC yyyyMMddHHmmss>.json   one GameState per save; the 7
//                                                     newest (by the stamp in the name)
//                                                     are kept, whatever their session
//   preferences.json                                  PlayerPreferences
//   highscore.json                                    HighscoreData (read and written
//                                                     under one lock, by two threads)
//   dumps/<n>.json                                    developer dumps
// Sources: SaveFiles.cpp (saves), DataManagerService.cpp (preferences, names, migration),
// HighscoreFile.cpp, Specifications.cpp (definitions and scenarios).
//
// Nothing here throws to its caller except AddHighscoreEntryAsync and
// LoadGameInitDataAsync (through their tasks); failures are logged with the texts below.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/GameState.h"
#include "core/records/HighscoreData.h"
#include "core/records/PlayerPreferences.h"
#include "core/Specifications.h"
#include "engine/async/Task.h"
#include "engine/data/Files.h"

namespace graft {

class DataManagerService {
 public:
  static constexpr const char* PreferencesFileName = "preferences.json";
  static constexpr const char* HighscoreFileName = "highscore.json";
  static constexpr const char* SavesFolderName = "saves";
  static constexpr const char* DumpFolderName = "dumps";
  static constexpr const char* SaveFilePrefix = "game_";
  static constexpr const char* SaveFileExtension = ".json";
  static constexpr int MaxSaveGameFiles = 7;
  static constexpr int MaxKeptHighscoreEntries = 100;  // plus the one being added
  static constexpr const char* DefaultStartingCountryFormatName = "CUBA";

  struct SaveGameSlot {
    std::shared_ptr<GameState> gameState;
    std::string filePath;
  };

  // --- save files ---
  static std::filesystem::path SavesFolder();
  static void EnsureSavesFolderExists();
  // At start: the temporaries of writes that a crash or a kill interrupted, in the data
  // folder and the saves folder, each as big as its file, are removed.
  static void RemoveLeftoverTemporaries();
  // Writes a savable state (migrated first) and rotates. True when the file was written.
  static bool SaveGameState(GameState& state);
  // The newest playable save; migrated saves are written back. Null when there is none.
  static std::shared_ptr<GameState> LoadMostRecentGameState();
  static bool SaveGameExists();
  // Every playable save with its full path, newest first.
  static std::vector<SaveGameSlot> GetAllSaveGameSlots();
  static std::vector<std::shared_ptr<GameState>> GetAllGameStates();
  // Deletes one save file: only a "game_*.json" file directly inside the saves folder.
  static void DeleteGameStateFile(const std::string& path);
  static void DeleteAllGameStates(const std::string& sessionId);
  // The "game_*.json" files of the saves folder, newest first by the UTC stamp in their
  // names (a migrated save written back keeps its place); files without a stamp last.
  static std::vector<engine::FileEntry> ListSaveFiles();
  // Reads one save file and migrates it (not written back). Null with `error` set when it
  // cannot be read or parsed, or holds null.
  static std::shared_ptr<GameState> Load(const std::filesystem::path& path, std::string* error = nullptr);
  // For a file named "game_<rest>.json": <rest> (the session id, "_" and the stamp).
  static std::optional<std::string> TryParseStateFileName(const std::filesystem::path& path);
  // Developer aid, never called by the game: the current state's snapshot as dumps/<n>.json.
  static void SaveGameStateDump();

  // --- migration and country names ---
  // The player's start country in its normalised form; true when it changed.
  static bool MigrateGameState(GameState* state);
  static std::string NormalizeCountryFormatName(const std::string& value,
                                                const std::vector<std::shared_ptr<CountryData>>* countries);
  static std::string GetCountryDisplayName(const std::string& formatName,
                                           const std::vector<std::shared_ptr<CountryData>>* countries);

  // --- preferences ---
  // The file's preferences over the defaults; a missing file is created with the defaults.
  // A file that does not parse is left untouched and the defaults are used.
  static PlayerPreferences LoadPreferences();
  static bool SavePreferences(const PlayerPreferences& preferences);

  // --- high scores ---
  // An empty table for a missing file (which is then created) or one that does not parse
  // (which is then left as it is).
  static HighscoreData LoadHighscoreData();
  static bool SaveHighscore(const HighscoreData& data);
  // On the worker thread: keeps the 100 newest entries and appends `entry`. Fails (and
  // writes nothing) when the file exists but cannot be read or parsed, so a transient
  // error never wipes the table.
  static engine::Task<void> AddHighscoreEntryAsync(HighscoreEntry entry);
  static bool MigrateHighscoreData(HighscoreData& data);

  // --- built-in definitions and scenarios ---
  // Loads the three labels once per process; later calls give the same object.
  static engine::Task<std::shared_ptr<const GameInitData>> LoadGameInitDataAsync();
  // The loaded definitions, or null before a load succeeded.
  static std::shared_ptr<const GameInitData> CachedGameInitData();
  // Plays with these definitions instead of the built-in ones (tests and tools).
  static void UseGameInitData(std::shared_ptr<const GameInitData> data);
  // The built-in scenario of that name, or a new state (for "", "None", a name not in
  // BuiltInScenarioNames, or a text that does not parse). Not migrated, not checked.
  static std::shared_ptr<GameState> LoadGameScenario(const std::string& name);
  static std::vector<std::string> BuiltInScenarioNames();
  static bool IsBuiltInScenario(const std::string& name);
};

}  // namespace graft
