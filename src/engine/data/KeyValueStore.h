#pragma once
// A small persistent store of float values by key, for settings the engine keeps outside
// the game's own records.
//
// The store lives in memory and is written only by Save(), to "kvstore.json" in the data
// folder (a JSON object of key -> number, keys sorted, written atomically). The first use of
// any operation loads that file, so a Save() before anything else keeps what is on disk.
// engine::ResetStatics() forgets the values in memory; the next use loads them again.
// Thread-safe.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
 public:
  static constexpr std::string_view kFileName = "kvstore.json";

  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  // Ignored, with a warning, for a value that is not finite or a key that is not valid
  // UTF-8: neither could be saved.
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  // Writes every value; false (and logged) when the file could not be written.
  static bool Save();
  // Replaces the values in memory by the file's, discarding unsaved changes; a missing file
  // holds no values. A file that cannot be read or is not a JSON object is logged and
  // ignored: the values in memory stay as they are and the file is left untouched. Inside a
  // good file, an entry whose value is not a number, or not finite as a float, is skipped
  // with a warning. False when the file was not used.
  static bool Load();

  static std::filesystem::path FilePath();
};

}  // namespace engine
