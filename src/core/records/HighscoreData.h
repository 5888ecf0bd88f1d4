#pragma once
// The high-score file's content: one entry per won run, the player's statistics and the
// run's facts at the moment of the win.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/records/PlayerData.h"
#include "engine/async/Task.h"
#include "engine/data/Record.h"

namespace graft {

struct HighscoreEntry {
  // Keyed by StatNames member names. Kept as text so that a file holding a statistic this
  // build does not know still reads (and keeps that value).
  std::map<std::string, long long> stats;
  std::int64_t realTimeTicks = 0;  // UTC of the win, 100 ns ticks since 0001-01-01
  GameMode gameMode = GameMode::Normal;
  std::string startCountry;  // homeland format name
  int endYear = 0, endMonth = 0, endDay = 0;
  int days = 0;  // game days from the 1st of the start month to the win

  // An entry of the running game: these statistics, the player record's mode and homeland
  // ("CUBA" when it has none), the calendar's date and the real clock now.
  static HighscoreEntry FromStats(const std::map<StatNames, long long>& stats);
  long long GetStat(StatNames stat) const;
  long long GetStat(const std::string& statName) const;

  static constexpr auto Fields() {
    using H = HighscoreEntry;
    return engine::Fields(engine::Field("stats", &H::stats), engine::Field("realTimeTicks", &H::realTimeTicks),
                          engine::Field("gameMode", &H::gameMode), engine::Field("startCountry", &H::startCountry),
                          engine::Field("endYear", &H::endYear), engine::Field("endMonth", &H::endMonth),
                          engine::Field("endDay", &H::endDay), engine::Field("days", &H::days));
  }
};

struct HighscoreData {
  std::vector<HighscoreEntry> entries;
  static constexpr auto Fields() { return engine::Fields(engine::Field("entries", &HighscoreData::entries)); }
};

class HighScoreService {
 public:
  // The win's entry, appended to the high-score file on the worker thread. Nothing without
  // a player record.
  static engine::Task<void> SaveHighscoreAsync();
};

}  // namespace graft
