/*
 * Checks the highscore table on disk: how it is appended to, trimmed and migrated, and what a
 * missing, broken or busy file leads to. Up to the last test, the cases go through
 * DataManagerService to highscore.json in the fixture's folder, first writing the file directly
 * where they need a given content. Append waits for the asynchronous task, so a load after it sees
 * the new entry; the concurrent test starts the tasks itself and keeps loading meanwhile.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SessionSupport.h"
#include "core/DataManagerService.h"
#include "core/records/HighscoreData.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/async/Scheduler.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

using namespace graft;
using namespace graft::testing;
using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {
class HighscoreTest : public CoreFixture {
 protected:
  fs::path File() const { return dir_ / "highscore.json"; }
  static HighscoreEntry Entry(std::int64_t ticks, std::string country = "CUBA") {
    HighscoreEntry e;
    e.realTimeTicks = ticks;
    e.startCountry = std::move(country);
    return e;
  }
  // Writes past the service, so the table may hold more entries than an append would keep.
  void WriteTable(int entries) {
    HighscoreData table;
    for (int i = 0; i < entries; ++i) table.entries.push_back(Entry(1000 + i));
    WriteFile(File(), engine::ToJsonText(table));
  }
  static void Append(HighscoreEntry e) {
    auto task = DataManagerService::AddHighscoreEntryAsync(std::move(e));
    ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task));
    task.Result();
  }
};
}  // namespace

TEST_F(HighscoreTest, AnAppendKeepsTheHundredNewestAndPutsTheNewEntryLast) {
  WriteTable(150);  // ticks 1000..1149
  // The hundred highest ticks stay, 1149 down to 1050, and the new entry follows them, which makes
  // 101. It is not ranked: with ticks 5 it is older than the fifty entries dropped, and is still
  // kept.
  Append(Entry(5, " cuba "));
  auto table = DataManagerService::LoadHighscoreData();
  ASSERT_EQ(table.entries.size(), 101u);
  EXPECT_EQ(table.entries.front().realTimeTicks, 1149);
  EXPECT_EQ(table.entries[99].realTimeTicks, 1050);
  EXPECT_EQ(table.entries.back().realTimeTicks, 5);
  EXPECT_EQ(table.entries.back().startCountry, "CUBA");  // migrated on the way in
}

TEST_F(HighscoreTest, AFileThatDoesNotParseIsNeverWrittenOver) {
  const std::string broken = "{\"entries\": [ {\"realTimeTicks\": 7";
  WriteFile(File(), broken);
  {
    LogCapture log;
    EXPECT_TRUE(DataManagerService::LoadHighscoreData().entries.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load highscore: "), 1u);
  }
  // The append must fail rather than replace the unreadable file with a table of one entry. The
  // direct save below is refused for the same reason.
  auto task = DataManagerService::AddHighscoreEntryAsync(Entry(9));
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task));
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), std::runtime_error);
  EXPECT_FALSE(DataManagerService::SaveHighscore(HighscoreData{}));
  EXPECT_EQ(ReadFile(File()), broken);
}

TEST_F(HighscoreTest, AMissingFileIsCreatedEmptyAndNullReadsAsEmpty) {
  LogCapture log;
  EXPECT_TRUE(DataManagerService::LoadHighscoreData().entries.empty());
  EXPECT_TRUE(log.Contains("Highscore file not found — creating new one."));
  EXPECT_TRUE(fs::exists(File()));
  // Unlike broken text, null is valid JSON: it reads as an empty table and may be written over, so
  // one append leaves one entry.
  WriteFile(File(), "null");
  Append(Entry(3));
  EXPECT_EQ(DataManagerService::LoadHighscoreData().entries.size(), 1u);
}

// The worker appends while the main thread reads: every read sees a whole table that
// holds at least what was there before, never a partial or empty one.
TEST_F(HighscoreTest, ConcurrentAppendsAndReadsNeverSeeAPartialTable) {
  WriteTable(100);
  LogCapture log;
  std::vector<engine::Task<void>> appends;
  for (int i = 0; i < 40; ++i) appends.push_back(DataManagerService::AddHighscoreEntryAsync(Entry(5000 + i)));
  std::size_t reads = 0;
  while (std::any_of(appends.begin(), appends.end(), [](auto& t) { return !t.IsDone(); })) {
    const auto size = DataManagerService::LoadHighscoreData().entries.size();
    // The size is 100 before the first append and 101 after it. Each later append trims back to
    // 100 before adding its own entry, so 102 cannot occur.
    ASSERT_GE(size, 100u);
    ASSERT_LE(size, 101u);
    ++reads;
    engine::TaskScheduler::OnFrame();
  }
  for (auto& t : appends) t.Result();
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  auto table = DataManagerService::LoadHighscoreData();
  ASSERT_EQ(table.entries.size(), 101u);
  // 5000 + 39 is the entry started last, so the appends took effect in the order they were
  // started.
  EXPECT_EQ(table.entries.back().realTimeTicks, 5039);
  EXPECT_GT(reads, 0u);
}

TEST_F(HighscoreTest, AnEntryTakesTheRunsFactsAtTheWin) {
  auto* timer = TimeService::GetWorldTimer();
  timer->year = 1960, timer->month = 2, timer->day = 3;
  auto* data = PlayerService::GetPlayerData();
  data->startingCountry = "";
  data->gameMode = GameMode::NGPlus;
  const auto e = HighscoreEntry::FromStats({{StatNames::WorldLeaderBribeSuccessful, 4}});
  EXPECT_EQ(e.startCountry, "CUBA");
  EXPECT_EQ(e.gameMode, GameMode::NGPlus);
  // From 1 January to 3 February 1960 is 31 + 2 = 33 days.
  EXPECT_EQ(e.days, 33);
  EXPECT_EQ(std::tie(e.endYear, e.endMonth, e.endDay), std::make_tuple(1960, 2, 3));
  EXPECT_EQ(e.GetStat(StatNames::WorldLeaderBribeSuccessful), 4);
  // A stat that was not handed over reads as 0.
  EXPECT_EQ(e.GetStat(StatNames::MoneySpentTotal), 0);
  EXPECT_LT(engine::TicksSinceYear1(engine::UtcNow()) - e.realTimeTicks, 60 * engine::kTicksPerSecond);
  EXPECT_NE(engine::ToJsonText(e).find("\"WorldLeaderBribeSuccessful\": 4"), std::string::npos);
}
