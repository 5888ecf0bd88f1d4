/*
 * Checks how the data service turns asset files into the game's definitions and scenarios, and
 * what it does with bad ones. The fixture copies the test assets to a temporary folder and makes
 * that the asset root, so a test may add, break or delete files; after such a change the catalogue
 * is rescanned before the next load. Definition loads are tasks run to their end on the scheduler,
 * with no scene or frames, and a good result stays cached in static state until the statics are
 * reset. The last test stands outside the fixture and puts the shipped definitions through the
 * same loader.
 */
#include <gtest/gtest.h>

#include <set>

#include "SessionSupport.h"
#include "core/DataManagerService.h"
#include "engine/assets/Assets.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

using namespace graft;
using namespace graft::testing;
using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {
// A copy of the fixture assets as the catalogue's root, so a test may add bad files.
class SpecificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetStatics();
    // The process id and the test name keep runs that go on at the same time out of each other's
    // folders.
    root_ = fs::temp_directory_path() / ("graft-specs-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run must go first: the copy below doesn't overwrite and would
    // throw on a file that is already there.
    fs::remove_all(root_);
    fs::copy(fs::path(GRAFT_TEST_FIXTURES) / "sessions" / "assets", root_, fs::copy_options::recursive);
    engine::Assets::SetRoot(root_);
  }
  void TearDown() override {
    // The root is moved back before the folder it pointed to is deleted.
    engine::Assets::SetRoot(GRAFT_ASSET_DIR);
    fs::remove_all(root_);
    engine::ResetStatics();
  }
  void Add(const std::string& key, const std::string& text) {
    WriteFile(root_ / key, text);
    engine::Assets::Rescan();
  }
  static engine::Task<std::shared_ptr<const GameInitData>> Load() {
    auto task = DataManagerService::LoadGameInitDataAsync();
    // A faulted task counts as done too, so this passes for a failed load and the caller looks at
    // the fault itself.
    EXPECT_TRUE(engine::TaskScheduler::RunUntilDone(task));
    return task;
  }
  fs::path root_;
};
}  // namespace

TEST_F(SpecificationsTest, LoadsTheThreeLabelsOnceAndSkipsNull) {
  auto data = Load().Result();
  ASSERT_EQ(data->countrySpecifications.size(), 2u);
  EXPECT_EQ(data->countrySpecifications[0].formatName, "CUBA");
  EXPECT_EQ(data->countrySpecifications[1].formatName, "PERU");
  ASSERT_EQ(data->vipWorldLeaderSpecifications.size(), 1u);  // second_null.json holds null
  const auto& vip = data->vipWorldLeaderSpecifications[0];
  EXPECT_EQ(vip.gender, Gender::female);
  EXPECT_EQ(vip.ethnicity, Ethnicities::Caucasian);  // absent: the default
  EXPECT_EQ(vip.preferredContinents, std::vector<ContinentNames>{ContinentNames::EUROPE});
  EXPECT_EQ(vip.portraitData.hair, "hair--f-bob");
  ASSERT_EQ(data->worldEventSpecifications.size(), 1u);
  const auto& event = data->worldEventSpecifications[0];
  ASSERT_EQ(event.rules.size(), 1u);
  EXPECT_EQ(event.rules[0].ruleType, WorldEventRuleType::SpecificCountries);
  EXPECT_EQ(event.rules[0].allowedCountryStates, std::vector<WorldEventCountryState>{WorldEventCountryState::CORRUPTED});
  ASSERT_TRUE(event.data);
  EXPECT_EQ(event.data->at("maxAffected"), 4);

  fs::remove_all(root_ / "worldevent");  // a second load would now fail; there is none
  engine::Assets::Rescan();
  // Shared pointers compare by address: the second call must return the very same object, not an
  // equal one loaded again.
  EXPECT_EQ(Load().Result(), data);
  EXPECT_EQ(DataManagerService::CachedGameInitData(), data);
}

// One bad definition fails the whole load with the label's messages; nothing is kept, so
// the next call loads again.
TEST_F(SpecificationsTest, ABadDefinitionFailsItsLabelAndNothingIsKept) {
  struct Case {
    std::string key, text, parseError, labelError, failure;
  };
  // The first text is cut-off JSON; the other two are well-formed and are refused for their
  // content. Each case belongs to another label, so all three error paths are run.
  const Case cases[] = {
      {"worldevent/zz_bad.json", "{ \"identifier\": ", "Error parsing world event file 'zz_bad'",
       "Failed to load world events via Assets.", "World events Assets load failed"},
      {"vipleader/nameless.json", "{ \"firstname\": \"\", \"lastname\": \"X\" }",
       "Error parsing VIP leader file 'nameless'", "Failed to load VIP leaders via Assets.", "VIP Assets load failed"},
      {"countrydata/lower.json", "{ \"formatName\": \"cuba\" }", "Error parsing country file 'lower'",
       "Failed to load countries via Assets.", "Country Assets load failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Add(c.key, c.text);
    LogCapture log;
    auto task = Load();
    ASSERT_TRUE(task.IsFaulted());
    try {
      task.Result();
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.failure);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, c.parseError), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, c.labelError), 1u);
    EXPECT_FALSE(DataManagerService::CachedGameInitData());
    // With the bad file gone the same process must load well, which shows that the failure was not
    // remembered.
    fs::remove(root_ / c.key);
    engine::Assets::Rescan();
    EXPECT_FALSE(Load().IsFaulted());
    // The good load just above is now cached. Without this reset the next case would get that data
    // back and never read its bad file.
    engine::ResetStatics();
  }
}

TEST_F(SpecificationsTest, ScenariosComeOnlyFromTheBuiltInList) {
  Add("Scenarios/Broken.json", "[1, 2");
  Add("Scenarios/deeper/Nested.json", "{}");
  // The names come from the files directly in Scenarios, whatever they contain: Broken is listed
  // although it can't be parsed, and Nested is not, as it lies a folder deeper.
  EXPECT_EQ(DataManagerService::BuiltInScenarioNames(), (std::vector<std::string>{"Broken", "Island1965"}));

  auto island = DataManagerService::LoadGameScenario("Island1965");
  EXPECT_EQ(island->year, 1965);
  EXPECT_EQ(island->playerData->money, 900000);

  struct Case {
    std::string name, log;
    LogLevel level;
  };
  // "deeper/Nested" leads to a file that exists and parses, yet it is refused: a name has to be in
  // the built-in list, and is not used as a path.
  const Case cases[] = {
      {"None", "No scenario selected — using default empty GameState.", LogLevel::Info},
      {"", "No scenario selected — using default empty GameState.", LogLevel::Info},
      {"Nope", "Scenario file 'Nope' not found in Resources/Scenarios.", LogLevel::Error},
      {"Nested", "Scenario file 'Nested' not found in Resources/Scenarios.", LogLevel::Error},
      {"../countrydata/cuba", "Scenario file '../countrydata/cuba' not found in Resources/Scenarios.", LogLevel::Error},
      {"deeper/Nested", "Scenario file 'deeper/Nested' not found in Resources/Scenarios.", LogLevel::Error},
      {"Broken", "Failed to parse scenario 'Broken': ", LogLevel::Error},
  };
  for (const auto& c : cases) {
    LogCapture log;
    auto state = DataManagerService::LoadGameScenario(c.name);
    // A failed load returns a default state, neither null nor an exception. The two are compared
    // as JSON text, which covers all the fields that are written out.
    EXPECT_EQ(engine::ToJsonText(*state), engine::ToJsonText(GameState{})) << c.name;
    EXPECT_EQ(log.Count(c.level, c.log), 1u) << c.name;
  }
}

// The definitions shipped in assets/ load with the game's own loader and are usable: a
// bad one would stop every world build.
TEST(BuiltInDefinitions, ShippedVipLeadersAndWorldEventsLoadAndAreUsable) {
  engine::ResetStatics();
  const fs::path shipped = GRAFT_ASSET_DIR;
  const fs::path root = fs::temp_directory_path() / ("graft-shipped-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  for (const char* label : {"vipleader", "worldevent", "countrydata"})
    if (fs::exists(shipped / label)) fs::copy(shipped / label, root / label, fs::copy_options::recursive);
  // A load fails when one of its labels has no files, so the fixture's countries stand in if none
  // are shipped. The leaders and events can then still be checked.
  if (!fs::exists(root / "countrydata"))
    fs::copy(fs::path(GRAFT_TEST_FIXTURES) / "sessions" / "assets" / "countrydata", root / "countrydata",
             fs::copy_options::recursive);
  engine::Assets::SetRoot(root);
  auto task = DataManagerService::LoadGameInitDataAsync();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task));
  // Throws if a shipped definition was refused, which fails the test with the loader's message.
  auto data = task.Result();
  // The definitions are in memory by now, so the root can be put back and the folder deleted
  // before the checks, which may end the test early.
  engine::Assets::SetRoot(GRAFT_ASSET_DIR);
  fs::remove_all(root);

  ASSERT_FALSE(data->vipWorldLeaderSpecifications.empty());
  std::set<std::string> keys;
  for (const auto& vip : data->vipWorldLeaderSpecifications) {
    EXPECT_TRUE(vip.gender == Gender::female || vip.gender == Gender::male) << vip.lastname;
    EXPECT_FALSE(vip.description.empty()) << vip.lastname;
    // An empty list of continents passes; only a NONE inside the list is refused.
    for (auto continent : vip.preferredContinents) EXPECT_NE(continent, ContinentNames::NONE) << vip.lastname;
    // The insert reports false for a pair seen before. The bar keeps different splits apart: "AB"
    // with "C" and "A" with "BC" would otherwise both give "ABC".
    EXPECT_TRUE(keys.insert(vip.firstname + "|" + vip.lastname).second) << vip.lastname;
  }
  ASSERT_FALSE(data->worldEventSpecifications.empty());
  std::set<std::string> ids;
  for (const auto& event : data->worldEventSpecifications) {
    EXPECT_FALSE(event.identifier.empty());
    EXPECT_FALSE(event.title.empty()) << event.identifier;
    EXPECT_TRUE(ids.insert(event.identifier).second) << event.identifier;
  }
  // Drops the shipped definitions cached by this load, so that they don't reach a later test.
  engine::ResetStatics();
}
