// The HQ overview's fixture save tests/fixtures/sessions/midgame.json: made by the game
// itself (graft --make-save Midgame, as tools/savegen does); what it makes and the committed
// file both hold what the overview's screenshots need. GRAFT_UPDATE_MIDGAME=1 writes the
// committed file again (tools/savegen/savegen.sh --check compares them byte for byte).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/records/GameState.h"
#include "engine/core/Statics.h"
#include "engine/data/Record.h"

namespace graft::testing {
namespace {
namespace fs = std::filesystem;

// Runs the game binary without a display to make a save in a temporary directory, then holds the
// new text and the committed fixture to the same expectations. Save and log are read into strings
// before the directory is removed, and the exit status is asserted after that, so a failed run
// leaves no directory behind and still shows its log. Read returns an empty string for a file that
// cannot be opened.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(MidgameSave, TheGameMakesTheCommittedFixture) {
  std::string pattern = (fs::temp_directory_path() / "graft-midgame-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the string must be writable and holds the real directory
  // name afterwards.
  ASSERT_TRUE(::mkdtemp(pattern.data()));
  const fs::path dir = pattern;
  const fs::path made = dir / "midgame.json";
  const std::string command = std::string(GRAFT_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                              " --make-save Midgame --out " + made.string() + " >" + (dir / "log.txt").string() +
                              " 2>&1";
  const int status = std::system(command.c_str());
  const std::string text = Read(made);
  const std::string log = Read(dir / "log.txt");
  fs::remove_all(dir);
  ASSERT_EQ(status, 0) << log;

  const fs::path fixture = fs::path(GRAFT_TEST_FIXTURES) / "sessions" / "midgame.json";
  // Comes after the status check, so a failed run cannot overwrite the fixture; both passes below
  // then see the new text.
  if (std::getenv("GRAFT_UPDATE_MIDGAME")) std::ofstream(fixture, std::ios::binary) << text;
  engine::ResetStatics();
  for (const fs::path& source : {made, fixture}) {
    SCOPED_TRACE(source.string());
    GameState s;
    // The made file is already deleted, so its path only selects the text kept in memory.
    ASSERT_TRUE(engine::FromJsonText(source == made ? text : Read(fixture), s));
    EXPECT_FALSE(s.sessionId);
    EXPECT_EQ(s.year, 1964);
    EXPECT_EQ(s.hqData->homelandFormatName, "CUBA");
    int corrupted = 0;
    for (const auto& [key, leader] : s.worldLeaderList)
      corrupted += leader && leader->alive && leader->state == PoliticalState::CORRUPTED;
    EXPECT_EQ(corrupted, 8);
    int towers = 0, mines = 0;
    for (const auto& c : s.countryDataList) {
      const auto& b = c->buildingNames;
      towers += static_cast<int>(std::count(b.begin(), b.end(), BuildingNames::PROPAGANDA_TOWER));
      mines += static_cast<int>(std::count(b.begin(), b.end(), BuildingNames::MINERAL_MINE));
      if (!b.empty()) {
        EXPECT_NE(c->formatName, "CUBA");
      }
    }
    EXPECT_EQ(towers, 2);
    EXPECT_EQ(mines, 1);
    const auto& bought = s.hqData->upgradesBought;
    EXPECT_EQ(bought.size(), 5u);
    EXPECT_NE(std::find(bought.begin(), bought.end(), UpgradeNames::AUTO_MOVE), bought.end());
    EXPECT_EQ(s.bossBossData->bounties.size(), 2u);
  }
}

}  // namespace
}  // namespace graft::testing
