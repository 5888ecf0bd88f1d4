// The save files of DataManagerService: writing, rotation, finding, listing, deleting.
#include <algorithm>
#include <charconv>
#include <set>
#include <stdexcept>

#include "core/DataManagerService.h"
#include "core/GameEngine.h"
#include "core/GameStateService.h"
#include "engine/core/DateTime.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"

namespace graft {
namespace fs = std::filesystem;

namespace {
struct SaveFilesState {
  // Empty means unknown and makes SaveGameExists scan the files again. Saving sets it to true,
  // deleting clears it.
  std::optional<bool> cachedSaveGameExists;
  std::set<std::string> warnedFutureStamps;  // each said once per process
};
engine::StaticState<SaveFilesState> g_saves;

// The wildcard spans both the session id and the stamp, so files of every session match, as do
// files with the right prefix and extension but no valid stamp.
std::string SavePattern() {
  return std::string(DataManagerService::SaveFilePrefix) + "*" + DataManagerService::SaveFileExtension;
}

// The UTC stamp that ends a save file's name ("game_<id>_<yyyyMMddHHmmss>.json").
std::optional<engine::UtcTime> NameStamp(const std::string& name) {
  const std::string_view ext = DataManagerService::SaveFileExtension;
  if (!engine::EndsWith(name, ext)) return std::nullopt;
  std::string_view stem(name.data(), name.size() - ext.size());
  // Searching from the end keeps underscores inside the id harmless: "game_a_b_<stamp>.json" still
  // yields only <stamp>.
  auto underscore = stem.rfind('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  return engine::ParseUtcStamp14(stem.substr(underscore + 1));
}

// Reads a save file into a new state; null for a file holding null. Throws with the
// reader's message when the file cannot be read or parsed.
std::shared_ptr<GameState> ReadSaveFile(const fs::path& path) {
  std::string error;
  auto text = engine::Files::ReadText(path, &error);
  if (!text) throw std::runtime_error(error);
  nlohmann::json json;
  if (auto parsed = engine::ParseJsonText(*text, json); !parsed) throw std::runtime_error(parsed.error);
  if (json.is_null()) return nullptr;
  auto state = std::make_shared<GameState>();
  if (auto read = engine::FromJson(json, *state); !read) throw std::runtime_error(read.error);
  return state;
}

// Turns a failed write into an exception, so that SaveGameState and ScanPlayableSaves handle it in
// the same catch as their other failures.
void WriteSaveFile(const fs::path& path, const GameState& state) {
  std::string error;
  if (!engine::Files::WriteTextAtomic(path, engine::ToJsonText(state), &error)) throw std::runtime_error(error);
}

// Playable, and its own checks hold; a save that IsPlayable takes but its checks refuse is
// named in a warning and left as it is.
bool IsResumable(const GameState* state, const std::string& fileName) {
  if (!GameStateService::IsPlayable(state)) return false;
  const std::string problem = GameStateService::SavedGameProblem(state);
  if (problem.empty()) return true;
  engine::Log::Warning("The save " + fileName + " cannot be played: " + problem + ". The file is kept.");
  return false;
}

// The scan of LoadMostRecentGameState and GetAllSaveGameSlots: every playable save, newest
// first, migrated ones written back; `stopAtFirst` ends it at the first.
std::vector<DataManagerService::SaveGameSlot> ScanPlayableSaves(bool stopAtFirst) {
  std::vector<DataManagerService::SaveGameSlot> slots;
  for (const auto& file : DataManagerService::ListSaveFiles()) {
    // The try sits inside the loop so that one unreadable file is logged and skipped while the
    // scan goes on to older saves.
    try {
      auto state = ReadSaveFile(file.path);
      if (!IsResumable(state.get(), file.name)) continue;
      // The migrated state goes back to the same path, so the name and its stamp, and with them
      // the file's place in the order, are kept. If this write fails, the exception skips the push
      // below and the save is left out of the result.
      if (DataManagerService::MigrateGameState(state.get())) WriteSaveFile(file.path, *state);
      slots.push_back({std::move(state), file.path.string()});
      if (stopAtFirst) break;
    } catch (const std::exception& e) {
      engine::Log::Error("Failed to load save file " + file.name + ": " + e.what());
    }
  }
  return slots;
}

// Compares whole path components, so a file name that merely contains two dots, such as "a..b",
// does not count.
bool HasDotDot(const fs::path& path) {
  return std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}
}  // namespace

fs::path DataManagerService::SavesFolder() { return engine::Files::DataDir() / SavesFolderName; }

// Covers the data folder itself as well as the saves folder, since each is cleaned by its own
// call.
void DataManagerService::RemoveLeftoverTemporaries() {
  engine::Files::RemoveLeftoverTemporaries(engine::Files::DataDir());
  engine::Files::RemoveLeftoverTemporaries(SavesFolder());
}

// Throws instead of returning a result, so call it inside a try block, as the callers here do.
void DataManagerService::EnsureSavesFolderExists() {
  if (!engine::Files::CreateFolder(SavesFolder())) throw std::runtime_error("cannot create " + SavesFolder().string());
}

// Gives the order that the rest of the code relies on: loading takes the first playable file, and
// rotation deletes from the end.
std::vector<engine::FileEntry> DataManagerService::ListSaveFiles() {
  auto files = engine::Files::ListFiles(SavesFolder(), SavePattern());
  struct Keyed {
    std::optional<engine::UtcTime> stamp;
    engine::FileEntry file;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(files.size());
  // A stamp after the clock (a save made while the clock ran ahead, or copied from another
  // machine) says nothing about how new the file is: its write time orders it instead, or
  // it would outrank every save made from now on.
  const engine::UtcTime now = engine::UtcNow();
  for (auto& f : files) {
    auto stamp = NameStamp(f.name);
    if (stamp && *stamp > now) {
      // insert reports true only for a name not seen before, which limits the warning, not the
      // replacement of the stamp below.
      if (g_saves->warnedFutureStamps.insert(f.name).second)
        engine::Log::Warning("Save file " + f.name + " is stamped after the clock; it is ordered by its write time.");
      stamp = f.lastWriteUtc;
    }
    // The entry is moved out here, so its name and write time must be read before this point.
    keyed.push_back({stamp, std::move(f)});
  }
  // Newest stamp first; the write time only breaks ties (two sessions saved in one second)
  // and orders the files whose names carry no stamp, which come last.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.stamp.has_value() != b.stamp.has_value()) return a.stamp.has_value();
    if (a.stamp && *a.stamp != *b.stamp) return *a.stamp > *b.stamp;
    if (a.file.lastWriteUtc != b.file.lastWriteUtc) return a.file.lastWriteUtc > b.file.lastWriteUtc;
    // The name settles the last tie, so files with equal stamps and write times still come out in
    // the same order on every listing.
    return a.file.name > b.file.name;
  });
  std::vector<engine::FileEntry> out;
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(std::move(k.file));
  return out;
}

// Checks and migrates the state, writes it to a new file and only then thins out old ones, so a
// failed write costs no existing save. The state is the caller's own object, and migration changes
// it in place. Failures are logged and reported as false; no standard exception leaves the method.
bool DataManagerService::SaveGameState(GameState& state) {
  if (!GameStateService::IsSavable(&state)) {
    engine::Log::Warning("Refusing to save an incomplete or terminal game state.");
    return false;
  }
  try {
    EnsureSavesFolderExists();
    MigrateGameState(&state);
    // Read after the migration, so the file name carries the id that the written state holds.
    const std::string id = state.sessionId.value_or("");
    // The id becomes part of the file name: only the form the game makes can be trusted
    // not to name a path outside the saves folder.
    if (!GameStateService::IsValidSessionId(id))
      throw std::runtime_error("session id '" + id + "' is not of the form the game makes");
    // The stamp counts whole seconds, so two saves of one session within the same second get the
    // same path.
    const fs::path path =
        SavesFolder() / (SaveFilePrefix + id + "_" + engine::UtcStamp14(engine::UtcNow()) + SaveFileExtension);
    WriteSaveFile(path, state);

    // Listed after the write, so the new save counts toward the limit. The limit spans all
    // sessions together: were it 10, an eleventh file at index 10, the last in the order, would
    // go, whichever session it belongs to.
    auto files = ListSaveFiles();
    for (std::size_t i = MaxSaveGameFiles; i < files.size(); ++i) {
      if (files[i].path == path) continue;  // never the save just written
      std::string error;
      // A failed deletion is only logged, because the new save is already written and the call
      // still succeeds.
      if (!engine::Files::Delete(files[i].path, &error))
        engine::Log::Error("Failed to delete old save file " + files[i].name + ": " + error);
    }
    // Spares the next SaveGameExists call a scan, and replaces a false remembered from before the
    // first save.
    g_saves->cachedSaveGameExists = true;
    engine::Log::Info("Game state saved to: " + path.string());
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Failed to save game state: ") + e.what());
    return false;
  }
}

std::shared_ptr<GameState> DataManagerService::LoadMostRecentGameState() {
  try {
    EnsureSavesFolderExists();
    // Tells a player with no saves, a normal case, apart from one whose files all fail the scan,
    // which earns a warning below.
    if (ListSaveFiles().empty()) {
      engine::Log::Info("No save files found.");
      return nullptr;
    }
    // Stops at the first playable file; since the listing is newest first, older files are not
    // even read.
    auto slots = ScanPlayableSaves(true);
    if (!slots.empty()) {
      engine::Log::Info("Loading most recent valid save: " + slots.front().filePath);
      return slots.front().gameState;
    }
    engine::Log::Warning("No valid playable save files found.");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Failed to load most recent game state: ") + e.what());
  }
  return nullptr;
}

// Answers from the cache when it can. Otherwise it reads files until one is resumable, without
// migrating or rewriting them as ScanPlayableSaves does. Files changed by other means go unnoticed
// until a deletion clears the cache.
bool DataManagerService::SaveGameExists() {
  auto& cached = g_saves->cachedSaveGameExists;
  if (cached) return *cached;
  bool found = false;
  try {
    EnsureSavesFolderExists();
    for (const auto& file : ListSaveFiles()) {
      try {
        // The state returned by ReadSaveFile lives until the end of this full expression, so the
        // raw pointer stays valid during the check.
        if (IsResumable(ReadSaveFile(file.path).get(), file.name)) {
          found = true;
          break;
        }
      } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("Failed to inspect save file {0}:\n{1}", file.name, e.what()));
      }
    }
  } catch (const std::exception&) {
    found = false;
  }
  cached = found;
  return found;
}

// Reads every listed file, unlike LoadMostRecentGameState, and may rewrite those that need
// migrating. An empty result can mean no playable saves or a failure, which is logged.
std::vector<DataManagerService::SaveGameSlot> DataManagerService::GetAllSaveGameSlots() {
  try {
    EnsureSavesFolderExists();
    return ScanPlayableSaves(false);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Failed to get game state slots: ") + e.what());
    return {};
  }
}

std::vector<std::shared_ptr<GameState>> DataManagerService::GetAllGameStates() {
  std::vector<std::shared_ptr<GameState>> states;
  // The slots belong to a temporary vector, so their states can be moved out instead of shared.
  for (auto& slot : GetAllSaveGameSlots()) states.push_back(std::move(slot.gameState));
  return states;
}

// Deletes one file, but only a plain one that lies directly in the saves folder and is named like
// a save. Every check must pass before anything is removed; a refusal is logged and not reported
// to the caller.
void DataManagerService::DeleteGameStateFile(const std::string& path) {
  if (engine::IsBlank(path)) {
    engine::Log::Warning("Refusing to delete save game without a file path.");
    return;
  }
  try {
    EnsureSavesFolderExists();
    const fs::path full = engine::Files::Resolve(path);
    const std::string name = full.filename().string();
    // Equality of canonical folders, not a prefix: "saves_old/game_x.json" starts with the
    // saves folder's path but is not inside it.
    std::error_code parentError, folderError, kindError;
    const fs::path parent = fs::weakly_canonical(full.parent_path(), parentError);
    const fs::path folder = fs::weakly_canonical(SavesFolder(), folderError);
    // An error while resolving either folder counts as outside. A path with ".." is refused even
    // if it would lead back into the saves folder.
    const bool inside = !parentError && !folderError && !HasDotDot(full) && parent == folder;
    const bool named = engine::StartsWith(name, SaveFilePrefix) && engine::EndsWith(name, SaveFileExtension);
    // A symbolic link is refused whatever it points to, since is_symlink looks at the link itself.
    const bool plainFile = !fs::is_symlink(full, kindError) && !fs::is_directory(full, kindError);
    if (!inside || !named || !plainFile) {
      engine::Log::Warning("Refusing to delete unexpected save path: " + path);
      return;
    }
    // A file that is already gone is no error, and the cache stays as it is.
    if (!engine::Files::Exists(full)) return;
    if (!engine::Files::DeleteInFolder(SavesFolder(), full)) throw std::runtime_error("the file was not deleted");
    // Cleared rather than set to false, because other playable saves may remain.
    g_saves->cachedSaveGameExists.reset();
    engine::Log::Info("Deleted save game: " + full.string());
  } catch (const std::exception& e) {
    engine::Log::Error("Failed to delete save game " + path + ": " + e.what());
  }
}

void DataManagerService::DeleteAllGameStates(const std::string& sessionId) {
  if (engine::IsBlank(sessionId)) {
    engine::Log::Warning("Refusing to delete save games without a session id.");
    return;
  }
  try {
    EnsureSavesFolderExists();
    // The trailing "_" keeps session "A" from taking the files of a session "AB...".
    const std::string prefix = SaveFilePrefix + sessionId + "_";
    std::vector<engine::FileEntry> selected;
    for (auto& f : engine::Files::ListFiles(SavesFolder(), SavePattern()))
      if (engine::StartsWith(f.name, prefix)) selected.push_back(std::move(f));
    // Deletion stops at the first failure, so files removed before it stay removed while the rest
    // are kept.
    for (const auto& f : selected) {
      std::string error;
      if (!engine::Files::Delete(f.path, &error)) throw std::runtime_error(f.name + ": " + error);
    }
    g_saves->cachedSaveGameExists.reset();
    engine::Log::Info(engine::Format("Deleted {0} save game(s) for session {1}.", selected.size(), sessionId));
  } catch (const std::exception& e) {
    // Some files may be gone by the time of the failure, so the remembered answer is dropped here
    // too.
    g_saves->cachedSaveGameExists.reset();
    engine::Log::Error(std::string("Failed to delete save games: ") + e.what());
  }
}

// Reads one chosen file without the playability checks of the scan. The migration stays in memory:
// the file is not rewritten. A file holding null is treated as an error, so a null result always
// means failure, explained in error if the caller passed one.
std::shared_ptr<GameState> DataManagerService::Load(const fs::path& path, std::string* error) {
  try {
    auto state = ReadSaveFile(path);
    if (!state) throw std::runtime_error("the file holds no game state");
    MigrateGameState(state.get());
    return state;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

std::optional<std::string> DataManagerService::TryParseStateFileName(const fs::path& path) {
  const std::string name = path.filename().string();
  if (!engine::StartsWith(name, SaveFilePrefix)) return std::nullopt;
  // Drops the prefix and the extension but keeps the stamp: "game_abc_<stamp>.json" gives
  // "abc_<stamp>".
  return path.stem().string().substr(std::string_view(SaveFilePrefix).size());
}

void DataManagerService::SaveGameStateDump() {
  try {
    auto* engine = GameEngine::Instance();
    if (!engine || !engine->CurrentGameState) throw std::runtime_error("no current game state");
    const fs::path folder = engine::Files::DataDir() / DumpFolderName;
    if (!engine::Files::CreateFolder(folder)) throw std::runtime_error("cannot create " + folder.string());
    // Dumps are numbered one above the highest number in the folder, so gaps are not refilled:
    // "3.json", "12.json" and "notes.json" lead to "13.json".
    long long largest = 0;
    for (const auto& f : engine::Files::ListFiles(folder, "*.json")) {
      const std::string stem = fs::path(f.name).stem().string();
      long long n = 0;
      auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
      // The whole stem must be a number; "7b" parses as 7 but stops before the end and is ignored.
      if (ec == std::errc{} && end == stem.data() + stem.size()) largest = std::max(largest, n);
    }
    const fs::path path = folder / (std::to_string(largest + 1) + ".json");
    std::string error;
    if (!engine::Files::WriteTextAtomic(path, engine::ToJsonText(GameStateService::SnapState(*engine->CurrentGameState)),
                                        &error))
      throw std::runtime_error(error);
    engine::Log::Info("Dumped GameState to: " + path.string());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Failed to dump game state: ") + e.what());
  }
}

}  // namespace graft
