#include "engine/data/KeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/data/Files.h"

namespace engine {
namespace {

// Written with single-precision numbers so that the file shows the shortest text that reads
// back as the same float ("0.1", not the double nearest to it).
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// Reads the top-level object's entries straight from the number texts. Going through a
// double would round twice and give the wrong float for a few values (7.038531e-26 is one),
// and a number too large for a float but not for a double skips only its own entry.
struct FlatReader {
  using json = nlohmann::json;
  std::map<std::string, float, std::less<>> values;
  std::vector<std::string> skipped;
  std::string currentKey;
  int depth = 0;
  bool notObject = false;
  std::string error;

  // A scalar, or (empty) the start of a nested object or list.
  bool Value(std::optional<float> value) {
    if (depth == 0) {
      notObject = true;
      return false;
    }
    if (depth == 1) {
      if (value && std::isfinite(*value)) {
        values[currentKey] = *value;
        skipped.erase(std::remove(skipped.begin(), skipped.end(), currentKey), skipped.end());
      } else {
        values.erase(currentKey);
        skipped.push_back(currentKey);
      }
    }
    return true;
  }
  bool Open() {
    if (depth == 1) Value(std::nullopt);
    ++depth;
    return true;
  }

  bool null() { return Value(std::nullopt); }
  bool boolean(bool) { return Value(std::nullopt); }
  bool number_integer(json::number_integer_t v) { return Value(static_cast<float>(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Value(static_cast<float>(v)); }
  bool number_float(json::number_float_t, const json::string_t& text) {
    return Value(std::strtof(text.c_str(), nullptr));  // correctly rounded; too large gives inf
  }
  bool string(json::string_t&) { return Value(std::nullopt); }
  bool binary(json::binary_t&) { return Value(std::nullopt); }
  bool start_object(std::size_t) { return Open(); }
  bool start_array(std::size_t) {
    if (depth == 0) {
      notObject = true;
      return false;
    }
    return Open();
  }
  bool end_object() { return --depth, true; }
  bool end_array() { return --depth, true; }
  bool key(json::string_t& k) {
    if (depth == 1) currentKey = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    error = e.what();
    return false;
  }
};

struct StoreState {
  bool loaded = false;
  std::map<std::string, float, std::less<>> values;
};

StaticState<StoreState> state(0);

// The values are guarded apart from the StaticState: a mutex cannot be reset by assignment.
std::mutex& StoreMutex() {
  static std::mutex mutex;
  return mutex;
}

bool LoadLocked(StoreState& s) {
  s.loaded = true;
  std::filesystem::path path = KeyValueStore::FilePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (ec) {
      Log::Error(fmt::format("Failed to load key-value store {}: {}", path.string(), ec.message()));
      return false;
    }
    s.values.clear();
    return true;
  }
  std::string error;
  std::optional<std::string> text = Files::ReadText(path, &error);
  if (!text) {
    Log::Error(fmt::format("Failed to load key-value store {}: {}", path.string(), error));
    return false;
  }
  FlatReader reader;
  if (!nlohmann::json::sax_parse(*text, &reader)) {
    Log::Error(fmt::format("Failed to load key-value store {}: {}", path.string(),
                           reader.notObject ? "not a JSON object" : reader.error));
    return false;
  }
  // Reported only once the whole file proved good: a broken file is one error, not many.
  for (const std::string& key : reader.skipped)
    Log::Warning(fmt::format("Skipping key-value store entry '{}' in {}: not a finite number", key, path.string()));
  s.values = std::move(reader.values);
  return true;
}

StoreState& Loaded() {
  StoreState& s = *state;
  if (!s.loaded) LoadLocked(s);
  return s;
}

bool IsValidUtf8(std::string_view key) {
  try {
    (void)nlohmann::json(key).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

std::filesystem::path KeyValueStore::FilePath() { return Files::DataDir() / kFileName; }

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard lock(StoreMutex());
  auto& values = Loaded().values;
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning(fmt::format("Ignoring non-finite value for key-value store key '{}'", key));
    return;
  }
  if (!IsValidUtf8(key)) {
    Log::Warning("Ignoring a key-value store key that is not valid UTF-8");
    return;
  }
  std::lock_guard lock(StoreMutex());
  auto& values = Loaded().values;
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

bool KeyValueStore::HasKey(std::string_view key) {
  std::lock_guard lock(StoreMutex());
  auto& values = Loaded().values;
  return values.find(key) != values.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(StoreMutex());
  auto& values = Loaded().values;
  if (auto it = values.find(key); it != values.end()) values.erase(it);
}

bool KeyValueStore::Save() {
  std::lock_guard lock(StoreMutex());
  FloatJson root = FloatJson::object();
  for (auto& [key, value] : Loaded().values) root[key] = value;
  return Files::WriteTextAtomic(FilePath(), root.dump(2) + "\n");
}

bool KeyValueStore::Load() {
  std::lock_guard lock(StoreMutex());
  return LoadLocked(*state);
}

}  // namespace engine
