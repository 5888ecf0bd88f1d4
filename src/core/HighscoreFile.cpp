// The high-score file and the win's entry.
//
// Two threads use the file: the worker appends (read, trim, append, write) while the main
// thread may read it for the high-score screen. Every access holds the file's FileLock,
// every write goes to a temporary file renamed over the old one, and a file that exists
// but does not read or parse is never written over: a passing I/O error or a hand edit
// must not wipe the table.
#include <algorithm>
#include <stdexcept>

#include "core/DataManagerDetail.h"
#include "core/DataManagerService.h"
#include "core/records/HighscoreData.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/async/Worker.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/data/FileLock.h"

namespace graft {
namespace fs = std::filesystem;

namespace {
fs::path HighscorePath() { return engine::Files::DataDir() / DataManagerService::HighscoreFileName; }

enum class TableRead { Missing, Read, Failed };

// The caller holds the file's lock. Null in the file reads as an empty table.
TableRead ReadTable(const fs::path& path, HighscoreData& out, std::string& error) {
  if (!engine::Files::Exists(path)) return TableRead::Missing;
  auto text = engine::Files::ReadText(path, &error);
  if (!text) return TableRead::Failed;
  nlohmann::json json;
  if (auto parsed = engine::ParseJsonText(*text, json); !parsed) {
    error = parsed.error;
    return TableRead::Failed;
  }
  HighscoreData table;
  if (!json.is_null()) {
    if (auto read = engine::FromJson(json, table); !read) {
      error = read.error;
      return TableRead::Failed;
    }
  }
  out = std::move(table);
  return TableRead::Read;
}

// The caller holds the file's lock and has read the file (or found none) under it.
bool WriteTable(const fs::path& path, const HighscoreData& data, std::string& error) {
  return engine::Files::WriteTextAtomic(path, engine::ToJsonText(data), &error);
}

bool MigrateWith(HighscoreData& data, const GameInitData* definitions) {
  bool changed = false;
  for (auto& entry : data.entries) {
    std::string normalized = data_detail::NormalizeCountryFormatName(entry.startCountry, nullptr, definitions);
    if (normalized != entry.startCountry) {
      entry.startCountry = std::move(normalized);
      changed = true;
    }
  }
  return changed;
}
}  // namespace

bool DataManagerService::MigrateHighscoreData(HighscoreData& data) {
  auto definitions = CachedGameInitData();
  return MigrateWith(data, definitions.get());
}

HighscoreData DataManagerService::LoadHighscoreData() {
  const fs::path path = HighscorePath();
  engine::FileLock lock(path);
  HighscoreData data;
  std::string error;
  switch (ReadTable(path, data, error)) {
    case TableRead::Missing:
      engine::Log::Info("Highscore file not found — creating new one.");
      if (!WriteTable(path, data, error)) engine::Log::Error("Failed to save highscore: " + error);
      return data;
    case TableRead::Failed:
      engine::Log::Error("Failed to load highscore: " + error);
      return HighscoreData{};
    case TableRead::Read:
      break;
  }
  if (MigrateHighscoreData(data) && !WriteTable(path, data, error))
    engine::Log::Error("Failed to save highscore: " + error);
  return data;
}

bool DataManagerService::SaveHighscore(const HighscoreData& data) {
  const fs::path path = HighscorePath();
  engine::FileLock lock(path);
  HighscoreData existing;
  std::string error;
  if (ReadTable(path, existing, error) == TableRead::Failed) {
    engine::Log::Error("Failed to save highscore: the file " + path.string() + " does not read (" + error +
                       "), so it is kept as it is");
    return false;
  }
  if (!WriteTable(path, data, error)) {
    engine::Log::Error("Failed to save highscore: " + error);
    return false;
  }
  return true;
}

engine::Task<void> DataManagerService::AddHighscoreEntryAsync(HighscoreEntry entry) {
  // Everything the job needs is taken here on the main thread: the path, and the loaded
  // definitions (immutable once loaded) for the start-country migration.
  // Not a coroutine itself: the job's captures are made in a plain function.
  fs::path path = HighscorePath();
  std::shared_ptr<const GameInitData> definitions = CachedGameInitData();
  return engine::RunOnWorker([path, definitions, entry = std::move(entry)]() {
    engine::FileLock lock(path);
    HighscoreData table;
    std::string error;
    if (ReadTable(path, table, error) == TableRead::Failed)
      throw std::runtime_error("the high-score file " + path.string() + " does not read (" + error +
                               "); it is kept as it is and the new entry was not added");
    auto& entries = table.entries;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HighscoreEntry& a, const HighscoreEntry& b) { return a.realTimeTicks > b.realTimeTicks; });
    if (entries.size() > static_cast<std::size_t>(MaxKeptHighscoreEntries)) entries.resize(MaxKeptHighscoreEntries);
    entries.push_back(entry);
    MigrateWith(table, definitions.get());
    if (!WriteTable(path, table, error)) throw std::runtime_error("Failed to save highscore: " + error);
  });
}

// ---- entries -----------------------------------------------------------------------

HighscoreEntry HighscoreEntry::FromStats(const std::map<StatNames, long long>& stats) {
  HighscoreEntry e;
  for (const auto& [stat, value] : stats) e.stats[std::string(engine::EnumName(stat))] = value;
  const PlayerData* data = PlayerService::GetPlayerData();
  e.gameMode = data ? data->gameMode : GameMode::Normal;
  e.startCountry = data && !engine::IsBlank(data->startingCountry)
                       ? data->startingCountry
                       : std::string(DataManagerService::DefaultStartingCountryFormatName);
  e.endYear = TimeService::GetCurrentYear();
  e.endMonth = TimeService::GetCurrentMonth();
  e.endDay = TimeService::GetCurrentDay();
  e.days = TimeService::GetDaysSinceStart();
  e.realTimeTicks = engine::TicksSinceYear1(engine::UtcNow());
  return e;
}

long long HighscoreEntry::GetStat(StatNames stat) const { return GetStat(std::string(engine::EnumName(stat))); }

long long HighscoreEntry::GetStat(const std::string& statName) const {
  auto it = stats.find(statName);
  return it == stats.end() ? 0 : it->second;
}

engine::Task<void> HighScoreService::SaveHighscoreAsync() {
  Player* player = PlayerService::GetPlayer();
  if (!player || !player->data) co_return;
  // Copied now, on the main thread: the statistics go on changing while the file is written.
  const std::map<StatNames, long long> stats = player->data->history.stats;
  co_await DataManagerService::AddHighscoreEntryAsync(HighscoreEntry::FromStats(stats));
}

}  // namespace graft
