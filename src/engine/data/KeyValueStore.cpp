#include "engine/data/KeyValueStore.h"

#include <cmath>
#include <system_error>
#include <map>
#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/data/Files.h"

namespace engine {
namespace {

// Written with single-precision numbers so that the file shows the shortest text that reads
// back as the same float ("0.1", not the double nearest to it). Read as doubles: a number
// too large for a float then still parses and is skipped alone instead of failing the file.
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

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
  nlohmann::json root = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) {
    Log::Error(fmt::format("Failed to load key-value store {}: {}", path.string(),
                           root.is_discarded() ? "not valid JSON" : "not a JSON object"));
    return false;
  }
  std::map<std::string, float, std::less<>> values;
  for (auto& [key, value] : root.items()) {
    // Rounds to the nearest float; anything from the midpoint above FLT_MAX on is too large.
    constexpr double kFloatOverflow = 0x1.ffffffp127;
    double d = value.is_number() ? value.get<double>() : NAN;
    if (!(std::fabs(d) < kFloatOverflow)) {
      Log::Warning(fmt::format("Skipping key-value store entry '{}' in {}: not a finite number", key, path.string()));
      continue;
    }
    values[key] = static_cast<float>(d);
  }
  s.values = std::move(values);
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
