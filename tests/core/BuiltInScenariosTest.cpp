// The scenarios shipped in assets/Scenarios: each is a playable save in the writer's form,
// names only countries of the built-in map, carries no session of its own, and holds what
// its recipe promises.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "core/DataManagerService.h"
#include "core/GameStateService.h"
#include "core/records/GameState.h"
#include "engine/core/Statics.h"
#include "engine/data/Record.h"

namespace graft::testing {
namespace {

// Gathers the formatName of the JSON files in the countrydata folder, the reference against which
// the scenarios' country names are checked.
std::set<std::string> BuiltInFormatNames() {
  std::set<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(GRAFT_ASSET_DIR) / "countrydata")) {
    if (f.path().extension() != ".json") continue;
    std::ifstream in(f.path());
    // With exceptions turned off, text that does not parse gives a discarded value. That is no
    // object, so the next line passes over the file instead of ending the test.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("formatName")) names.insert(j["formatName"].get<std::string>());
  }
  return names;
}

// Counts living leaders in the given state. The pointer is tested first, so an entry without a
// leader adds 0 rather than being dereferenced.
int CountIn(const GameState& s, PoliticalState state) {
  int n = 0;
  for (const auto& [key, leader] : s.worldLeaderList) n += leader && leader->alive && leader->state == state;
  return n;
}

TEST(BuiltInScenarios, EachIsAPlayableSaveOfTheBuiltInMap) {
  engine::ResetStatics();
  EXPECT_EQ(DataManagerService::BuiltInScenarioNames(), (std::vector<std::string>{"Endgame", "Foothold", "Siege"}));
  const std::set<std::string> known = BuiltInFormatNames();
  // Guards the checks below: with a missing or half-read country folder, good scenarios would fail
  // country by country.
  ASSERT_GT(known.size(), 80u);
  for (const std::string& name : DataManagerService::BuiltInScenarioNames()) {
    SCOPED_TRACE(name);
    auto s = DataManagerService::LoadGameScenario(name);
    // Stops here when a scenario does not load, since the lines below dereference it.
    ASSERT_TRUE(s);
    EXPECT_TRUE(GameStateService::IsPlayable(s.get()));
    EXPECT_FALSE(s->sessionId) << "every play must get its own id";
    EXPECT_EQ(s->seed, 0);
    EXPECT_FALSE(s->pendingWorldEvent);
    EXPECT_EQ(s->hqData->homelandFormatName, "CUBA");
    // Together with the membership check in the next loop, this ties the save's country list to
    // the map: the same number of entries, each with a known name.
    EXPECT_EQ(s->countryDataList.size(), known.size());
    for (const auto& c : s->countryDataList) EXPECT_TRUE(known.count(c->formatName)) << c->formatName;
    for (const auto& [key, leader] : s->worldLeaderList) {
      EXPECT_TRUE(known.count(key)) << key;
      // A leader is stored under a country's name and also carries that name itself, and the two
      // must agree.
      EXPECT_EQ(leader->countryFormatName, key);
    }
    EXPECT_EQ(s->worldLeaderList.at("CUBA")->state, PoliticalState::CORRUPTED);
    // Written in the writer's current form: reading and writing again changes nothing.
    std::ifstream in(std::filesystem::path(GRAFT_ASSET_DIR) / "Scenarios" / (name + ".json"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The comparison is of the whole text, so a change of key order, spacing or number format in
    // the writer fails here until the shipped files are written again. The added newline is the
    // one that ends the file.
    EXPECT_EQ(engine::ToJsonText(*s) + "\n", text);
  }
}

TEST(BuiltInScenarios, RecipesHoldWhatTheyPromise) {
  engine::ResetStatics();
  auto foothold = DataManagerService::LoadGameScenario("Foothold");
  EXPECT_EQ(foothold->year, 1962);
  EXPECT_EQ(foothold->playerData->money, 1'500'000);
  // CountIn leaves dead leaders out, so these are five living ones.
  EXPECT_EQ(CountIn(*foothold, PoliticalState::CORRUPTED), 5);
  const auto& unlocked = foothold->playerData->buildingsUnlocked;
  EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), BuildingNames::PROPAGANDA_TOWER), unlocked.end());

  auto siege = DataManagerService::LoadGameScenario("Siege");
  EXPECT_EQ(siege->year, 1968);
  // Pins the corruption to a band, from 35 up to but not including 40, rather than to one value.
  EXPECT_GE(siege->corruptionPercentage, 35);
  EXPECT_LT(siege->corruptionPercentage, 40);
  EXPECT_EQ(siege->worldData->alliance.size(), 5u);
  EXPECT_EQ(siege->worldData->worldAggression, 70);
  // Must hold before the loop below, which would pass without checking anything if the list were
  // empty.
  ASSERT_EQ(siege->worldPoliceDataList.size(), 3u);
  EXPECT_FALSE(siege->worldData->allianceName.empty()) << "its messages and the guide show the name";
  for (const auto& p : siege->worldPoliceDataList) {
    EXPECT_EQ(p->countryTargetName, "CUBA");
    // Set out from where it was sent, not from the world's origin in the open sea.
    EXPECT_FALSE(p->currentPosition.x == 0 && p->currentPosition.z == 0) << p->originName;
  }
  const auto& upgrades = siege->playerData->upgradesUnlocked;
  EXPECT_NE(std::find(upgrades.begin(), upgrades.end(), UpgradeNames::AUTO_MOVE), upgrades.end());

  auto endgame = DataManagerService::LoadGameScenario("Endgame");
  EXPECT_EQ(endgame->year, 1976);
  // Again living leaders only: one that died while DEMOCRATIC would not count towards the seven.
  EXPECT_EQ(CountIn(*endgame, PoliticalState::DEMOCRATIC), 7);
  EXPECT_EQ(endgame->playerData->history.GetStat(StatNames::Exposed), 25);
}

}  // namespace
}  // namespace graft::testing
