// The leader record, its portrait record and the leader tuning.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Statics.h"
#include "engine/data/Record.h"
#include "core/records/WorldLeaderConfig.h"
#include "core/records/WorldLeaderData.h"

namespace graft {
namespace {

// Pins how a leader record is written to and read from JSON, then what the leader tuning answers.
// The record tests start from a default or hand-filled WorldLeaderData, pass it through the
// engine's JSON functions and compare text, fields or the exact error. The tuning test calls the
// WorldLeaderConfig getters first in Normal and then again after SetGameMode(NGPlus). That mode is
// static state, so the tuning tests have their own fixture, which resets it. The last test reads
// the rank title table, which does not depend on a record.
TEST(LeaderRecords, NewWorldLeaderDataGolden) {
  // The comparison covers the whole text, so key order, indentation and number form count as well
  // as the values. An empty portrait is written as null, not left out.
  EXPECT_EQ(engine::ToJsonText(WorldLeaderData{}), R"({
  "countryFormatName": "",
  "gender": 0,
  "ethnicity": 0,
  "firstname": "",
  "lastname": "",
  "state": 0,
  "statuses": [],
  "successorState": 3,
  "monthsInPower": 0,
  "vip": false,
  "rank": 0,
  "monthsUntilPromotion": 8,
  "alive": true,
  "mood": 50,
  "suspectedCountriesHistory": [],
  "portraitData": null
})");
}

TEST(LeaderRecords, EnumerationsAreSavedAsNumbersAndMissingKeysKeepDefaults) {
  WorldLeaderData corrupted;
  corrupted.state = PoliticalState::CORRUPTED;
  corrupted.statuses = {LeaderStatuses::SUPER_CORRUPTED};
  // Going through the JSON tree shows the stored type: CORRUPTED becomes the number 1 and
  // SUPER_CORRUPTED the number 3. Renumbering either enumeration would change what existing saves
  // mean.
  const nlohmann::ordered_json json = engine::ToJson(corrupted);
  EXPECT_EQ(json["state"], 1);
  EXPECT_EQ(json["statuses"], nlohmann::ordered_json::array({3}));

  WorldLeaderData loaded;
  ASSERT_TRUE(engine::FromJsonText(R"({"firstname": "Ana", "state": 2, "mood": -200})", loaded));
  EXPECT_EQ(loaded.state, PoliticalState::LOST);
  EXPECT_EQ(loaded.mood, -200);  // unbounded
  // The reader touches only the keys it finds, so a fresh record keeps its member defaults for the
  // rest, and a save from before a field existed still loads.
  WorldLeaderData partial;
  ASSERT_TRUE(engine::FromJsonText(R"({"firstname": "Ana"})", partial));
  EXPECT_EQ(partial.mood, 50);
  EXPECT_TRUE(partial.alive);
  EXPECT_EQ(partial.successorState, PoliticalState::NONE);
  EXPECT_EQ(partial.monthsUntilPromotion, 8);
  EXPECT_FALSE(partial.portraitData);
}

// The values are chosen away from the defaults, such as alive false, mood -7 and successorState
// LOST, so a field dropped on either side comes back as its default and breaks the equality.
TEST(LeaderRecords, FilledLeaderRoundTripsWithItsPortrait) {
  WorldLeaderData leader;
  leader.countryFormatName = "CUBA";
  leader.gender = Gender::male;
  leader.ethnicity = Ethnicities::Hispanic;
  leader.firstname = "Raul";
  leader.lastname = "Vega";
  leader.state = PoliticalState::CORRUPTED;
  leader.statuses = {LeaderStatuses::WANTED, LeaderStatuses::SUPER_CORRUPTED};
  leader.successorState = PoliticalState::LOST;
  leader.monthsInPower = 31;
  leader.vip = true;
  leader.rank = 9;
  leader.monthsUntilPromotion = 3;
  leader.alive = false;
  leader.mood = -7;
  // HAITI appears twice on purpose: this history may hold duplicates and keeps their order, while
  // the statuses list rejects a repeated entry.
  leader.suspectedCountriesHistory = {"HAITI", "HAITI", "MEXICO"};
  PortraitData& portrait = leader.portraitData.emplace();
  portrait.bg = "bg--evil--1";
  portrait.frame = "frame--evil--2";
  portrait.silhouette = "silhouette--male--hispanic--1";
  portrait.hair = "hair--male--3";
  portrait.facial = "facial--male--1";
  portrait.brows = "brows--angry--1";
  portrait.nose = "nose--2";
  portrait.mouth = "mouth--angry--1";
  portrait.eyes = "eyes--angry--brown--1";
  portrait.eyes_closed = "eyes_closed--angry--1";
  portrait.accessories = {{"hat", "accessory--hat--angry--1"}, {"glasses", "accessory--glasses--angry--2"}};
  portrait.appliedMoodKey = "Angry";
  portrait.appliedStateKey = "CORRUPTED|holy:False";

  const std::string text = engine::ToJsonText(leader);
  EXPECT_NE(text.find(R"("eyes_closed": "eyes_closed--angry--1")"), std::string::npos);
  WorldLeaderData loaded;
  const engine::ReadResult result = engine::FromJsonText(text, loaded);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(loaded, leader);
  // Writing the loaded record again must give the same text, which also catches a difference that
  // the record's own equality might not look at.
  EXPECT_EQ(engine::ToJsonText(loaded), text);
}

// Two kinds of check are told apart by the start of the message. A number outside the enumeration
// is reported at its own place, as statuses[0] for 5. A valid number that breaks a rule of the
// list is reported for the whole record: 1 twice repeats WANTED, and 4 is None, a member that may
// not be stored.
TEST(LeaderRecords, StatusListsAreChecked) {
  struct Case {
    const char* text;
    std::string error;
  };
  const Case cases[] = {
      {R"({"statuses": [1, 1]})", "top level: statuses holds WANTED twice"},
      {R"({"statuses": [4]})", "top level: statuses holds None, which is never stored"},
      {R"({"statuses": [5]})", "statuses[0]: 5 is not a member of LeaderStatuses"},
      {R"({"gender": 3})", "gender: 3 is not a member of Gender"},
  };
  for (const Case& c : cases) {
    WorldLeaderData leader;
    EXPECT_EQ(engine::FromJsonText(c.text, leader).error, c.error) << c.text;
  }
}

class LeaderTuning : public ::testing::Test {
 protected:
  // Puts the game mode back after NGPlus was set, so a later test does not read scaled values.
  void TearDown() override { engine::ResetStatics(); }
};

// Each row: the getter, its Normal value and its NGPlus value. The float product decides
// the halves: -15 x 1.3f is -19.5 in float and goes to the even -20 (in double it is
// -19.4999993 and would give -19); 1 x 1.5 goes to 2.
TEST_F(LeaderTuning, ScaledValuesInBothModes) {
  struct Row {
    const char* name;
    // A function pointer, not a stored value, lets the same row be asked once before and once
    // after the mode changes.
    int (*get)();
    int normal;
    int ngPlus;
  };
  const Row rows[] = {
      {"SuspectReactLimit", WorldLeaderConfig::SuspectReactLimit, 4, 3},           // 3.2
      {"MoodChangePerSuspect", WorldLeaderConfig::MoodChangePerSuspect, -15, -19},  // -18.75
      {"PriceBribeModifierMin", WorldLeaderConfig::PriceBribeModifierMin, 3600, 4500},
      {"PriceBribeModifierMax", WorldLeaderConfig::PriceBribeModifierMax, 14000, 17500},
      {"AggressionIncreaseSuccessfulBribe", WorldLeaderConfig::AggressionIncreaseSuccessfulBribe, 1, 2},
      {"AggressionIncreaseFailedBribe", WorldLeaderConfig::AggressionIncreaseFailedBribe, 1, 2},
      {"AlignmentChangeFailedBribe", WorldLeaderConfig::AlignmentChangeFailedBribe, -15, -20},
      {"MovementCostPerRank", WorldLeaderConfig::MovementCostPerRank, 1300, 1560},
      {"VipLeadersUnlockedCorruption", WorldLeaderConfig::VipLeadersUnlockedCorruption, 15, 13},  // 12.75
      {"VipLeaderChancePercent", WorldLeaderConfig::VipLeaderChancePercent, 8, 10},
  };
  // No mode is set before this loop: it relies on the static state starting in Normal.
  for (const Row& row : rows) EXPECT_EQ(row.get(), row.normal) << row.name;
  EXPECT_FLOAT_EQ(WorldLeaderConfig::BribeChanceModifier(), 0.9f);
  EXPECT_FLOAT_EQ(WorldLeaderConfig::AngryChanceToSpawnPolice(), 0.004f);

  // From here the getters answer with scaled values, rounded to int where they return one: 4
  // becomes 3.2 and then 3, while 15 becomes 12.75 and then 13.
  WorldLeaderConfig::SetGameMode(GameMode::NGPlus);
  for (const Row& row : rows) EXPECT_EQ(row.get(), row.ngPlus) << row.name;
  EXPECT_FLOAT_EQ(WorldLeaderConfig::BribeChanceModifier(), 0.9f);
  EXPECT_FLOAT_EQ(WorldLeaderConfig::AngryChanceToSpawnPolice(), 0.006f);
  EXPECT_EQ(WorldLeaderConfig::MaxRank(), 20);
  EXPECT_EQ(WorldLeaderConfig::MonthsUntilPromotion(), 8);
  EXPECT_FLOAT_EQ(WorldLeaderConfig::UnderdevelopedBribePriceMultiplier(), 0.8f);
}

// Size 20 with no key 0 or 21 fits ranks 1 to 20, the same top as MaxRank(). Lookups use at(),
// which throws for a missing rank instead of adding an entry.
TEST(LeaderRecords, RankTitles) {
  const auto& titles = WorldLeaderConfig::corruptedTitles();
  EXPECT_EQ(titles.size(), 20u);
  EXPECT_EQ(titles.at(1), "Sycophant");
  EXPECT_EQ(titles.at(WorldLeaderConfig::SuperCorruptedMinRank()), "Count");
  EXPECT_EQ(titles.at(17), "Ass. Lord");
  EXPECT_EQ(titles.at(20), "Dark Overlord");
  EXPECT_FALSE(titles.contains(0));
  EXPECT_FALSE(titles.contains(21));
}

}  // namespace
}  // namespace graft
