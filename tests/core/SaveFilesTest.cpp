/*
 * Checks the save files: their names, order and rotation, which one a resume takes, and what may
 * be deleted. A name is made of game_, the session id, an underscore, a 14-digit stamp and .json.
 * The tests plant files with WriteSave, act through DataManagerService, then look at the names
 * left, the contents and the captured log. Order follows the stamp in the name, newest first,
 * except where stamps lie ahead of the clock. A resume passes over saves that do not read or
 * cannot be played and takes the next older one.
 */
#include <gtest/gtest.h>

#include <regex>

#include "SessionSupport.h"
#include "core/Specifications.h"
#include "core/DataManagerService.h"
#include "core/GameStateService.h"
#include "engine/core/Log.h"

using namespace graft;
using namespace graft::testing;
using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {
class SaveFilesTest : public CoreFixture {
 protected:
  // The year serves as a marker: a test reads it back to tell which of several saves was loaded.
  std::string Playable(const std::string& id, int year = 1961) { return engine::ToJsonText(*SavedPlayableState(id, year)); }
  // Gives a file a write time, to show that the order comes from the name's stamp.
  static void Touch(const fs::path& path, int minutesAgo) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
  }
};
}  // namespace

TEST_F(SaveFilesTest, EightSavesOverTwoSessionsLeaveTheSevenNewestByTheirStamps) {
  // Seven older saves, alternating sessions; their write times run the other way round,
  // as after a migration wrote the oldest back.
  for (int i = 0; i < 7; ++i) {
    // Thirteen digits and i give the stamps 20200101000000 to 20200101000006, even ones for
    // session A and odd ones for B. Touch makes i = 0 the oldest by stamp but the newest by write
    // time, so a rotation by write time would remove a different file.
    auto path = WriteSave(i % 2 ? kSessionB : kSessionA, "2020010100000" + std::to_string(i), Playable(kSessionA));
    Touch(path, i);
  }
  auto state = SavedPlayableState(kSessionA);
  // This eighth save makes the rotation drop one, counted over both sessions together: the stamp
  // ending in 0 goes, and the one ending in 1 becomes the last of seven.
  ASSERT_TRUE(DataManagerService::SaveGameState(*state));

  auto names = SaveNames();
  ASSERT_EQ(names.size(), 7u);
  EXPECT_TRUE(std::regex_match(names[0], std::regex("game_20240101120000000_aaaaaa_\\d{14}\\.json"))) << names[0];
  EXPECT_EQ(names[1], "game_20240101120000000_aaaaaa_20200101000006.json");
  EXPECT_EQ(names[6], "game_20240101120000000_bbbbbb_20200101000001.json");
  EXPECT_FALSE(fs::exists(DataManagerService::SavesFolder() / "game_20240101120000000_aaaaaa_20200101000000.json"));
}

// Saves stamped after the clock (made while it ran ahead): the new save is kept, is the one
// a resume takes, and the rotation removes the oldest by write time.
TEST_F(SaveFilesTest, SavesStampedInTheFutureNeverPushOutTheNewSave) {
  // Here too the two orders disagree: i = 0 has the lowest stamp but the latest write time of the
  // seven, and i = 6 the reverse.
  for (int i = 0; i < 7; ++i) Touch(WriteSave(kSessionB, "2099010100000" + std::to_string(i), Playable(kSessionB)), 10 + i);
  LogCapture log;
  auto state = SavedPlayableState(kSessionA);
  ASSERT_TRUE(DataManagerService::SaveGameState(*state));
  auto names = SaveNames();
  ASSERT_EQ(names.size(), 7u);
  // The new save is listed first although its stamp is lower than those of 2099.
  EXPECT_TRUE(std::regex_match(names[0], std::regex("game_20240101120000000_aaaaaa_\\d{14}\\.json"))) << names[0];
  // The oldest by write time went: the one touched 16 minutes ago.
  EXPECT_FALSE(fs::exists(DataManagerService::SavesFolder() / "game_20240101120000000_bbbbbb_20990101000006.json"));
  // One warning for each planted file, the removed one included.
  EXPECT_EQ(log.Count(LogLevel::Warning, "is stamped after the clock"), 7u);
  EXPECT_EQ(DataManagerService::LoadMostRecentGameState()->sessionId, kSessionA);
}

TEST_F(SaveFilesTest, ResumeSkipsACorruptNewestSaveWithOneError) {
  WriteSave(kSessionA, "20200101000000", Playable(kSessionA, 1970));
  WriteSave(kSessionA, "20200102000000", Playable(kSessionA, 1971));
  WriteSave(kSessionB, "20200103000000", "{ \"day\": 1, ");  // cut off mid-write by another tool
  LogCapture log;
  auto state = DataManagerService::LoadMostRecentGameState();
  ASSERT_TRUE(state);
  // The save of 2 January, the newest that reads, carries 1971; 1970 would mean that the resume
  // had gone back one save too far.
  EXPECT_EQ(state->year, 1971);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load save file game_20240101120000000_bbbbbb_20200103000000.json: "),
            1u);
}

TEST_F(SaveFilesTest, UnplayableSavesAreSkippedAndNoneGivesNothing) {
  {
    LogCapture log;
    EXPECT_FALSE(DataManagerService::LoadMostRecentGameState());
    EXPECT_TRUE(log.Contains("No save files found."));
  }
  auto beforeWelcome = SavedPlayableState(kSessionA);
  // Without the welcome phase the save reads well but is not playable. Together with the null file
  // it leads to one warning and no error, unlike text that does not parse.
  beforeWelcome->playerData->completedPhases.clear();
  WriteSave(kSessionA, "20200101000000", engine::ToJsonText(*beforeWelcome));
  WriteSave(kSessionA, "20200102000000", "null");
  LogCapture log;
  EXPECT_FALSE(DataManagerService::LoadMostRecentGameState());
  EXPECT_EQ(log.Count(LogLevel::Warning, "No valid playable save files found."), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  // Two files are in the folder, yet the answer is false: what counts is a playable save, not a
  // file.
  EXPECT_FALSE(DataManagerService::SaveGameExists());
}

// A save that lists no countries or whose homeland is no country is never resumed, and
// its file stays as it was.
TEST_F(SaveFilesTest, ResumeSkipsSavesWithNoCountriesOrAHomelandThatIsNoCountry) {
  WriteSave(kSessionA, "20200101000000", Playable(kSessionA, 1970));
  auto empty = SavedPlayableState(kSessionB, 1971);
  empty->countryDataList.clear();
  const auto emptyPath = WriteSave(kSessionB, "20200102000000", engine::ToJsonText(*empty));
  auto atlantis = SavedPlayableState(kSessionB, 1972);
  atlantis->hqData->homelandFormatName = "ATLANTIS";
  const auto atlantisPath = WriteSave(kSessionB, "20200103000000", engine::ToJsonText(*atlantis));
  const std::string atlantisText = ReadFile(atlantisPath);
  auto definitions = std::make_shared<GameInitData>();
  definitions->countrySpecifications.resize(1);
  definitions->countrySpecifications[0].formatName = "CUBA";
  // Without definitions the homeland could not be judged, and the ATLANTIS save, the newest of the
  // three, would be resumed.
  DataManagerService::UseGameInitData(definitions);

  LogCapture log;
  auto state = DataManagerService::LoadMostRecentGameState();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->year, 1970);
  EXPECT_TRUE(log.Contains("The save " + atlantisPath.filename().string() +
                           " cannot be played: its homeland \"ATLANTIS\" is not a country of this game"));
  EXPECT_TRUE(log.Contains("The save " + emptyPath.filename().string() + " cannot be played: it lists no countries"));
  EXPECT_EQ(ReadFile(atlantisPath), atlantisText);
  EXPECT_TRUE(fs::exists(emptyPath));
}

TEST_F(SaveFilesTest, MigratedStartCountryIsWrittenBackWithoutReorderingTheSaves) {
  auto old = SavedPlayableState(kSessionA, 1970);
  old->playerData->startingCountry = "  cUbA ";
  auto oldPath = WriteSave(kSessionA, "20200101000000", engine::ToJsonText(*old));
  WriteSave(kSessionB, "20200102000000", Playable(kSessionB, 1971));

  // Listing the slots is what migrates: "  cUbA " is trimmed and put in capitals, and the result
  // is written back to the same file.
  auto slots = DataManagerService::GetAllSaveGameSlots();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].gameState->year, 1971);
  EXPECT_EQ(slots[1].gameState->playerData->startingCountry, "CUBA");
  EXPECT_NE(ReadFile(oldPath).find("\"startingCountry\": \"CUBA\""), std::string::npos);
  // The written-back file is now the newest on disk, yet the resume still takes 1971.
  EXPECT_EQ(DataManagerService::LoadMostRecentGameState()->year, 1971);
}

TEST_F(SaveFilesTest, DeletionRefusesAnythingButASaveFileInsideTheSavesFolder) {
  auto save = WriteSave(kSessionA, "20200101000000", Playable(kSessionA));
  const fs::path saves = DataManagerService::SavesFolder();
  const fs::path outside = dir_ / "game_x_20200101000000.json";
  // This folder's path is that of the saves folder with _old added, so a plain comparison of the
  // paths' beginnings would take it for inside.
  const fs::path sibling = fs::path(saves.string() + "_old") / "game_x_20200101000000.json";
  const fs::path notes = saves / "notes.json";
  // The name has the right form, but the file lies one folder deeper; only files directly in the
  // saves folder may be deleted.
  const fs::path nested = saves / "sub" / "game_x_20200101000000.json";
  for (const auto& path : {outside, sibling, notes, nested}) WriteFile(path, "{}");
  // Joining paths does not resolve the "..", so this text begins with the saves folder and still
  // leads out of it.
  const std::string dotdot = (saves / ".." / "game_x_20200101000000.json").string();

  for (const std::string& path : {outside.string(), sibling.string(), notes.string(), nested.string(), dotdot}) {
    LogCapture log;
    DataManagerService::DeleteGameStateFile(path);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Refusing to delete unexpected save path: " + path), 1u) << path;
  }
  for (const auto& path : {outside, sibling, notes, nested}) EXPECT_TRUE(fs::exists(path)) << path;
  {
    LogCapture log;
    DataManagerService::DeleteGameStateFile("  ");
    EXPECT_TRUE(log.Contains("Refusing to delete save game without a file path."));
  }
  DataManagerService::DeleteGameStateFile(save.string());
  EXPECT_FALSE(fs::exists(save));
  DataManagerService::DeleteGameStateFile(save.string());  // already gone: no error
}

TEST_F(SaveFilesTest, DeletingASessionLeavesASessionWhoseIdContinuesIt) {
  WriteSave(kSessionA, "20200101000000", Playable(kSessionA));
  WriteSave(kSessionA, "20200102000000", Playable(kSessionA));
  // Not of the game's form, but a file whose name merely starts like session A's.
  WriteSave(std::string(kSessionA) + "x", "20200103000000", Playable(kSessionB));
  LogCapture log;
  // The id must be followed by the underscore before the stamp: matching on the id alone would
  // also take the file of aaaaaax and report 3.
  DataManagerService::DeleteAllGameStates(kSessionA);
  EXPECT_TRUE(log.Contains("Deleted 2 save game(s) for session 20240101120000000_aaaaaa."));
  EXPECT_EQ(SaveNames(), std::vector<std::string>{"game_20240101120000000_aaaaaax_20200103000000.json"});
}

TEST_F(SaveFilesTest, SavesAreRefusedWhenIncompleteTerminalOrOfAForeignId) {
  auto state = SavedPlayableState(kSessionA);
  GameStateService::MarkSessionTerminal(kSessionA);
  {
    LogCapture log;
    EXPECT_FALSE(DataManagerService::SaveGameState(*state));
    EXPECT_TRUE(log.Contains("Refusing to save an incomplete or terminal game state."));
  }
  // This id is not the one marked terminal, so the second refusal comes from its form alone. The
  // id becomes part of the file name, where these characters would lead to another folder.
  state->sessionId = "../../escape";
  {
    LogCapture log;
    EXPECT_FALSE(DataManagerService::SaveGameState(*state));
    EXPECT_TRUE(log.Contains("Failed to save game state: session id '../../escape' is not of the form"));
  }
  EXPECT_TRUE(SaveNames().empty());
  EXPECT_FALSE(fs::exists(dir_ / "escape"));
}

TEST_F(SaveFilesTest, SaveGameExistsIsCachedUntilADelete) {
  EXPECT_FALSE(DataManagerService::SaveGameExists());
  // WriteSave puts the file there without going through the service, so the answer cached by the
  // first call is not renewed.
  auto path = WriteSave(kSessionA, "20200101000000", Playable(kSessionA));
  EXPECT_FALSE(DataManagerService::SaveGameExists());  // the cached answer
  // Session B has no saves, so nothing is removed here; the call alone is enough to clear the
  // cached answer.
  DataManagerService::DeleteAllGameStates(kSessionB);  // a delete clears the cache
  EXPECT_TRUE(DataManagerService::SaveGameExists());
  DataManagerService::DeleteGameStateFile(path.string());
  EXPECT_FALSE(DataManagerService::SaveGameExists());
}

TEST_F(SaveFilesTest, PreferencesFileThatDoesNotParseIsLeftUntouched) {
  const fs::path path = dir_ / "preferences.json";
  WriteFile(path, "{\"general\": {\"scenario\": ");
  LogCapture log;
  // The defaults are used in memory only, and the unreadable file keeps its text.
  auto prefs = DataManagerService::LoadPreferences();
  EXPECT_EQ(prefs.general.at("gamespeed"), "Normal");
  EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load preferences: "), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "does not read: playing on the default settings"), 1u);
  EXPECT_EQ(ReadFile(path), "{\"general\": {\"scenario\": ");
  // The quit writes the preferences: not over a file that did not read.
  EXPECT_FALSE(DataManagerService::SavePreferences(prefs));
  EXPECT_EQ(ReadFile(path), "{\"general\": {\"scenario\": ");

  // A file holding null reads as the defaults without an attempt to fill it in; only a missing
  // file, as below, is created.
  WriteFile(path, "null");
  EXPECT_EQ(DataManagerService::LoadPreferences().general.at("scenario"), "None");
  EXPECT_EQ(ReadFile(path), "null");

  fs::remove(path);
  LogCapture created;
  DataManagerService::LoadPreferences();
  EXPECT_TRUE(created.Contains("Preferences file not found — creating new one at " + path.string() + "."));
  EXPECT_TRUE(fs::exists(path));
}
