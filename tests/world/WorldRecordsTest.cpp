// Saved and built-in records of the world, the records the saved game carries for the
// other subsystems, and the country and world tuning.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Statics.h"
#include "engine/data/Record.h"
#include "core/records/HQData.h"
#include "core/records/BossBossData.h"
#include "core/records/AssassinData.h"
#include "core/records/PoliceData.h"
#include "core/records/MusicData.h"
#include "world/Continent.h"
#include "core/records/CountryConfig.h"
#include "core/records/CountryData.h"
#include "core/records/CountrySpecification.h"
#include "leaders/WorldLeaderService.h"
#include "world/WorldConfig.h"
#include "core/records/WorldData.h"

namespace graft {
namespace {

// The save-file form of a new country record: every key, in this order, enumerations as
// numbers; x and y are always written.
TEST(WorldRecords, NewCountryDataGolden) {
  // The record is written here but not read back: its levels are 0, and a read refuses a
  // developmentLevel of 0. A planted leader that is not there is written as null, so its key stays
  // in the file.
  EXPECT_EQ(engine::ToJsonText(CountryData{}), R"({
  "name": "",
  "description": "",
  "formatName": "",
  "continent": 7,
  "neighbours": [],
  "prisoners": [],
  "plantedLeader": null,
  "plantedMonths": 0,
  "x": 0.0,
  "y": 0.0,
  "populationThousands": 0,
  "startPopulationThousands": 0,
  "militaryLevel": 0,
  "developmentLevel": 0,
  "economyLevel": 0,
  "bonusPayment": 1.0,
  "aggression": 0,
  "discipline": 100,
  "monthsWithState": 0,
  "democraticInfluenceTotal": 0,
  "democraticInfluenceLastMonth": 0,
  "monthsBetweenElection": 48,
  "statuses": [],
  "buildingNames": []
})");
}

// A valid record with all members but x and y moved off their defaults, so that a member lost in
// saving shows up as a difference. It is also the base for the refused values below, where a
// default record would not do because its levels of 0 are out of range themselves.
CountryData FilledCountry() {
  CountryData country;
  country.name = "Cuba";
  country.description = "An island.";
  country.formatName = "CUBA";
  country.continent = ContinentNames::NORTH_AMERICA;
  country.neighbours = {"HAITI", "MEXICO"};
  WorldLeaderData prisoner;
  prisoner.countryFormatName = "HAITI";
  prisoner.gender = Gender::female;
  prisoner.firstname = "Ana";
  prisoner.statuses = {LeaderStatuses::WANTED};
  country.prisoners = {prisoner};
  WorldLeaderData planted;
  planted.state = PoliticalState::CORRUPTED;
  // The portrait is optional and has to be created before its members can be set.
  planted.portraitData = PortraitData{};
  planted.portraitData->hair = "hair--male--2";
  planted.portraitData->accessories = {{"hat", "accessory--hat--1"}};
  country.plantedLeader = planted;
  country.plantedMonths = 3;
  country.populationThousands = 11200;
  country.startPopulationThousands = 11000;
  country.militaryLevel = 4;
  country.developmentLevel = 3;
  // 10 is the top of the level scale and must still be accepted on reading.
  country.economyLevel = 10;
  country.bonusPayment = 1.3f;
  country.aggression = 12;
  country.discipline = 64;
  country.monthsWithState = 7;
  country.democraticInfluenceTotal = 9;
  country.democraticInfluenceLastMonth = 2;
  country.monthsBetweenElection = 41;
  // The statuses differ from each other because a list that holds one twice is refused.
  country.statuses = {CountryStatuses::PLANTED_LEADER, CountryStatuses::HAS_MINERALS};
  country.buildingNames = {BuildingNames::MINERAL_MINE, BuildingNames::PROPAGANDA_TOWER};
  return country;
}

// Reading into a record that already holds lists must replace them, not append to them.
TEST(WorldRecords, FilledCountryDataRoundTrips) {
  const CountryData country = FilledCountry();
  const std::string text = engine::ToJsonText(country);

  // The target starts out with the same lists as the text. A reader that appended would end up
  // with two prisoners instead of one.
  CountryData loaded = FilledCountry();
  const engine::ReadResult result = engine::FromJsonText(text, loaded);
  ASSERT_TRUE(result) << result.error;
  // Comparing the written texts covers all the saved keys at once, including those without a check
  // of their own below.
  EXPECT_EQ(engine::ToJsonText(loaded), text);
  EXPECT_EQ(loaded.prisoners.size(), 1u);
  EXPECT_EQ(loaded.statuses.size(), 2u);
  // Both optionals are checked with an ASSERT because the next line dereferences the planted
  // leader.
  ASSERT_TRUE(loaded.plantedLeader && loaded.plantedLeader->portraitData);
  EXPECT_EQ(*loaded.plantedLeader, *country.plantedLeader);
  EXPECT_FLOAT_EQ(loaded.bonusPayment, 1.3f);
}

TEST(WorldRecords, DefinitionKeepsDefaultsForMissingKeysAndReplacesLists) {
  CountrySpecification plain;
  // The format name has to be given even in the smallest definition, since an empty one is
  // refused.
  ASSERT_TRUE(engine::FromJsonText(R"({"formatName": "CUBA", "name": "Cuba"})", plain));
  EXPECT_EQ(plain.continent, ContinentNames::NONE);
  EXPECT_EQ(plain.ethnicities, (std::vector<Ethnicities>{Ethnicities::Caucasian, Ethnicities::Black,
                                                         Ethnicities::Asian, Ethnicities::Hispanic}));
  EXPECT_EQ(plain.militaryLevel, 5);
  // Definitions count the population in millions, while the country's own record counts it in
  // thousands.
  EXPECT_EQ(plain.startPopulationMillions, 2);
  EXPECT_FLOAT_EQ(plain.bonusPayment, 1.0f);

  // Definitions may name enumeration members; the given list replaces the default one.
  CountrySpecification named;
  // Names and numbers may be mixed in one list: "Asian" is read by name and 1 is the number of
  // Black.
  const engine::ReadResult result = engine::FromJsonText(
      R"({"formatName": "MIDDLEEAST", "continent": "WEST_ASIA", "ethnicities": ["Asian", 1],
          "worldLeaderPosition": {"x": 0.25, "y": 0.75}, "buildingPositions": [{"x": 0.1, "y": 0.2}]})",
      named);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(named.continent, ContinentNames::WEST_ASIA);
  // Two entries, in the order given; appending to the default list of four would have made six.
  EXPECT_EQ(named.ethnicities, (std::vector<Ethnicities>{Ethnicities::Asian, Ethnicities::Black}));
  EXPECT_FLOAT_EQ(named.worldLeaderPosition.y, 0.75f);
  ASSERT_EQ(named.buildingPositions.size(), 1u);
  EXPECT_FLOAT_EQ(named.buildingPositions[0].x, 0.1f);
}

// An empty list of ethnicities is a country whose leaders are all Caucasian.
TEST(WorldRecords, ADefinitionWithNoEthnicitiesIsAccepted) {
  // An empty list is not the same as a missing key: leaving the key out keeps the four defaults,
  // while writing [] really leaves none.
  CountrySpecification none;
  const engine::ReadResult result = engine::FromJsonText(R"({"formatName": "CUBA", "ethnicities": []})", none);
  ASSERT_TRUE(result) << result.error;
  EXPECT_TRUE(none.ethnicities.empty());
  // With nothing to draw from, the generator has to fall back to a fixed value and not index into
  // the empty list.
  EXPECT_EQ(WorldLeaderService::GenerateLeaderEthnicity(&none), Ethnicities::Caucasian);
}

TEST(WorldRecords, BadValuesAreRefusedNamingTheField) {
  struct Case {
    const char* what;
    // A std::function lets one table hold readers for two record types, each carrying its own
    // text.
    std::function<engine::ReadResult()> read;
    std::string error;
  };
  const auto definition = [](const char* text) {
    // The pointer is captured by copy. That holds because the texts are string literals, which
    // live as long as the program.
    return [text] {
      CountrySpecification record;
      return engine::FromJsonText(text, record);
    };
  };
  const auto data = [](const char* text) {
    return [text] {
      // The text is read over a valid record, so the value named in the text is the one thing that
      // can be refused.
      CountryData record = FilledCountry();
      return engine::FromJsonText(text, record);
    };
  };
  // The prefix of an error tells where it arose. A range or duplicate is reported for the record
  // as a whole, as "top level" or "prisoners[1]", while a number that is no member of its
  // enumeration is reported at its key. So continent 9 fails as a value, but status 7 is the
  // member None and is refused by the record's check. The payment 3.4e38 still fits a float, so
  // the range check has to stop it. 3000000 million people would be 3000000000 thousand, more than
  // a 32-bit int can hold.
  const Case cases[] = {
      {"level above the scale", definition(R"({"formatName": "CUBA", "economyLevel": 11})"),
       "top level: economyLevel 11 is outside 1..10"},
      {"level below the scale", data(R"({"developmentLevel": 0})"), "top level: developmentLevel 0 is outside 1..10"},
      {"format name with a path separator", definition(R"({"formatName": "../CUBA"})"),
       "top level: formatName \"../CUBA\" is not a country format name (A-Z, 0-9, _)"},
      {"format name with a dash", data(R"({"formatName": "CUBA-1"})"),
       "top level: formatName \"CUBA-1\" is not a country format name (A-Z, 0-9, _)"},
      {"empty format name", definition(R"({"name": "Cuba"})"),
       "top level: formatName \"\" is not a country format name (A-Z, 0-9, _)"},
      // Values whose sums would overflow later (the income, the population).
      {"payment past every country", data(R"({"bonusPayment": 3.4e38})"),
       "top level: bonusPayment 3.4e+38 is outside 0..100"},
      {"population in millions past every country",
       definition(R"({"formatName": "CUBA", "startPopulationMillions": 3000000})"),
       "top level: startPopulationMillions 3000000 is outside 0..100000"},
      {"population below none", data(R"({"populationThousands": -1})"),
       "top level: populationThousands -1 is outside 0..1000000000"},
      {"status twice", data(R"({"statuses": [2, 0, 2]})"), "top level: statuses holds HAS_MINERALS twice"},
      {"icon-only status", data(R"({"statuses": [7]})"), "top level: statuses holds None, which is never stored"},
      {"continent number not a member", data(R"({"continent": 9})"), "continent: 9 is not a member of ContinentNames"},
      {"nested prisoner", data(R"({"prisoners": [{}, {"statuses": [4]}]})"),
       "prisoners[1]: statuses holds None, which is never stored"},
  };
  for (const Case& c : cases) {
    const engine::ReadResult result = c.read();
    EXPECT_FALSE(result) << c.what;
    // The whole message is compared, because it has to lead whoever edits a definition to the
    // right field.
    EXPECT_EQ(result.error, c.error) << c.what;
  }
}

TEST(WorldRecords, WorldDataGoldenAndChecks) {
  // The argument -1 writes the record on one line without indentation, which keeps the expected
  // text short.
  EXPECT_EQ(engine::ToJsonText(WorldData{}, -1),
            R"({"alliance":[],"allianceName":"","dissolvedAlliances":[],"worldAggression":0,)"
            R"("pauseAllianceCreation":0,"pauseEndGameProcess":0,"usedVips":[]})");

  // Each member gets a value other than its default, so that one left out of the save would change
  // the text compared below.
  WorldData world;
  world.alliance = {"CUBA", "HAITI"};
  world.allianceName = "TOAST";
  world.dissolvedAlliances = {"FOMO"};
  world.worldAggression = 37;
  world.pauseAllianceCreation = 4;
  world.pauseEndGameProcess = 2;
  world.usedVips = {"Ana|Lopez"};
  WorldData loaded;
  ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(world), loaded));
  EXPECT_EQ(engine::ToJsonText(loaded), engine::ToJsonText(world));

  WorldData bad;
  // This counter has a lower bound only, so the message says "below 0" and names no range.
  EXPECT_EQ(engine::FromJsonText(R"({"pauseEndGameProcess": -1})", bad).error,
            "top level: pauseEndGameProcess -1 is below 0");
  // 101 is the first value past the upper bound. The same target serves both reads, since a failed
  // read is judged here by its error alone.
  EXPECT_EQ(engine::FromJsonText(R"({"worldAggression": 101})", bad).error,
            "top level: worldAggression 101 is outside 0..100");
}

// The saved game's other members: keys are save-file keys, so their spelling and order
// are pinned here.
TEST(WorldRecords, GameStateMembersWriteTheirKeysInOrder) {
  struct Case {
    const char* record;
    std::string json;
    std::string expected;
  };
  // The upgrades are put in against their numeric order, 15 before 0. The expected text keeps them
  // that way, so the list is stored in the order of buying and not sorted.
  HQData placed;
  placed.homelandFormatName = "CUBA";
  placed.upgradesBought = {UpgradeNames::TROLL_FACTORY, UpgradeNames::AUTO_MOVE};
  // The position is optional: a new record writes null, a placed one an object. Whole numbers come
  // out with a decimal, so 0 becomes 0.0 and -2 becomes -2.0.
  placed.position = SerializableVector3{1.5f, 0, -2};
  placed.currentState = HQData::State::Moving;
  BossBossData boss;
  boss.bounties = {{"HAITI", 25000}};
  boss.corruptionMilestonesCommented = {25, 50};
  // The two enumerations are the last keys of the police record and are saved as numbers, 6 for
  // this state and 3 for this type. Renumbering their members would change the meaning of games
  // already saved.
  PoliceData police;
  police.type = PoliceBehaviours::WORLDSAVIOR;
  police.currentState = PoliceData::State::ArrestingAssassin;

  // The new records also pin the defaults that are not zero or empty, such as a speed of 1.0 and
  // an hqApproachSlot of -1. The JSON is produced while the table is built, so the records must be
  // filled in before this point.
  const Case cases[] = {
      {"new HQData", engine::ToJsonText(HQData{}, -1),
       R"({"homelandFormatName":"","upgradesBought":[],"position":null,"currentState":0,"upgradesToggledOff":[]})"},
      {"placed HQData", engine::ToJsonText(placed, -1),
       R"({"homelandFormatName":"CUBA","upgradesBought":[15,0],"position":{"x":1.5,"y":0.0,"z":-2.0},)"
       R"("currentState":1,"upgradesToggledOff":[]})"},
      {"BossBossData", engine::ToJsonText(boss, -1),
       R"({"bounties":[{"targetFormatName":"HAITI","price":25000}],"corruptionMilestonesCommented":[25,50]})"},
      {"new AssassinData", engine::ToJsonText(AssassinData{}, -1),
       R"({"name":"","title":"","description":null,"price":0,"tier":0,"speed":1.0,"originName":"",)"
       R"("countryTargetName":"","targetReached":false,"currentPosition":{"x":0.0,"y":0.0,"z":0.0},)"
       R"("startPosition":{"x":0.0,"y":0.0,"z":0.0},"currentState":0})"},
      {"PoliceData", engine::ToJsonText(police, -1),
       R"({"targetTotalDistance":0.0,"militaryLevel":0,"tier":0,"name":"","countryTargetName":"",)"
       R"("assassinTargetName":"","originName":"","currentPosition":{"x":0.0,"y":0.0,"z":0.0},)"
       R"("idleTarget":{"x":0.0,"y":0.0,"z":0.0},"ignoreCountries":[],"numberOfSteps":0,"maxSteps":0,)"
       R"("hqApproachSlot":-1,"currentState":6,"type":3})"},
      {"MusicData", engine::ToJsonText(MusicData{}, -1), R"({"selectedTheme":""})"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.json, c.expected) << c.record;

  HQData loaded;
  ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(placed), loaded));
  EXPECT_EQ(loaded.upgradesBought, placed.upgradesBought);
  // The position has to be present before it is dereferenced on the next line.
  ASSERT_TRUE(loaded.position);
  EXPECT_EQ(*loaded.position, *placed.position);
  EXPECT_EQ(loaded.currentState, HQData::State::Moving);
}

TEST(WorldRecords, ContinentKinds) {
  // The parameter is a reference to the base type, so each kind can be passed as a temporary that
  // lives until the call ends.
  const auto check = [](const Continent& c, ContinentNames name, const char* display, float bonus,
                        ContinentDifficulties difficulty) {
    EXPECT_EQ(c.continentName, name) << display;
    EXPECT_EQ(c.displayName, display);
    // An exact comparison works here because both sides are the same float literal with no
    // arithmetic in between.
    EXPECT_EQ(c.bonus, bonus) << display;
    EXPECT_EQ(c.difficulty, difficulty) << display;
    // A newly made continent knows its name and bonus but holds no countries yet.
    EXPECT_TRUE(c.Countries.empty()) << display;
  };
  check(Africa(), ContinentNames::AFRICA, "Africa", 1.3f, ContinentDifficulties::EASY);
  check(Asia(), ContinentNames::ASIA, "Asia", 1.5f, ContinentDifficulties::MEDIUM);
  check(Europe(), ContinentNames::EUROPE, "Europe", 1.7f, ContinentDifficulties::HARD);
  check(NorthAmerica(), ContinentNames::NORTH_AMERICA, "North America", 1.8f, ContinentDifficulties::HARD);
  check(SouthAmerica(), ContinentNames::SOUTH_AMERICA, "South America", 1.4f, ContinentDifficulties::EASY);
  check(SouthEastAsia(), ContinentNames::SOUTH_EAST_ASIA, "South East Asia", 1.4f, ContinentDifficulties::MEDIUM);
  check(WestAsia(), ContinentNames::WEST_ASIA, "West Asia", 1.4f, ContinentDifficulties::MEDIUM);
}

// The game mode is static state. Without the reset after each test, a test that switched to NGPlus
// would leave the next one with scaled values.
class WorldTuning : public ::testing::Test {
 protected:
  void TearDown() override { engine::ResetStatics(); }
};

// Each row: the getter, its Normal value and its NGPlus value. The NGPlus column holds
// the cases a double product or std::round would get wrong: 50 x 0.85f is 42.5 in
// float and goes to the even 42; 42 x 0.75 is 31.5 and goes to 32.
TEST_F(WorldTuning, CountryConfigScaledValues) {
  struct Row {
    const char* name;
    // The getters take no arguments and look up the mode when they are called, so one table of
    // plain function pointers serves both modes.
    int (*get)();
    int normal;
    int ngPlus;
  };
  // The factor differs from row to row and can go either way. 16 x 0.85 is 13.6 and becomes 14, 12
  // x 1.2 is 14.4 and becomes 14, and 80 x 1.15 is exactly 92. Small values may not change at all:
  // 3 x 0.85 is 2.55 and rounds back to 3.
  const Row rows[] = {
      {"MonthsUntilInfluence", CountryConfig::MonthsUntilInfluence, 16, 14},  // 13.6
      {"IncomeBase", CountryConfig::IncomeBase, 1600, 1440},
      {"CorruptionBasePrice", CountryConfig::CorruptionBasePrice, 10000, 12500},
      {"MonthsAsLostUntilDemocracy", CountryConfig::MonthsAsLostUntilDemocracy, 12, 14},  // 14.4
      {"ChanceDemocracyWhenLost", CountryConfig::ChanceDemocracyWhenLost, 15, 12},
      {"DemocraticInfluenceBeforeDoubt", CountryConfig::DemocraticInfluenceBeforeDoubt, 50, 42},  // 42.5
      {"CorruptedToDemocracyChanceWithNeighbour", CountryConfig::CorruptedToDemocracyChanceWithNeighbour, 12, 15},
      {"CorruptedToDemocracyChanceWithAllianceNeighbour",
       CountryConfig::CorruptedToDemocracyChanceWithAllianceNeighbour, 25, 31},  // 31.25
      {"MonthsUntilDemocraticCountryChangeLeader", CountryConfig::MonthsUntilDemocraticCountryChangeLeader, 48,
       41},  // 40.8
      {"MonthsAsDemocraticUntilStatGrowth", CountryConfig::MonthsAsDemocraticUntilStatGrowth, 64, 77},  // 76.8
      {"SuperDemocracyDelayMonths", CountryConfig::SuperDemocracyDelayMonths, 48, 41},
      {"MonthsAsDemocraticUntilSuperDemocracy", CountryConfig::MonthsAsDemocraticUntilSuperDemocracy, 24,
       20},  // 20.4
      {"ChanceSuperDemocracyMonthly", CountryConfig::ChanceSuperDemocracyMonthly, 25, 31},
      {"MonthsAsCorruptedUntilStatDecrease", CountryConfig::MonthsAsCorruptedUntilStatDecrease, 24, 20},
      {"MonthsAsLostUntilStatIncrease", CountryConfig::MonthsAsLostUntilStatIncrease, 44, 40},  // 39.6
      {"DisciplineDropPerMonth", CountryConfig::DisciplineDropPerMonth, 5, 6},                 // 6.25
      {"DisciplinePerMonthAsDemocratic", CountryConfig::DisciplinePerMonthAsDemocratic, 6, 5},  // 4.8
      {"DisciplinePerMonthAsLost", CountryConfig::DisciplinePerMonthAsLost, 5, 4},
      {"DisciplineRewardCorrupted", CountryConfig::DisciplineRewardCorrupted, 3, 3},                // 2.55
      {"DisciplineRewardDemocraticToLost", CountryConfig::DisciplineRewardDemocraticToLost, 2, 2},  // 1.7
      {"PopulationDecreaseLeaveCorrupted", CountryConfig::PopulationDecreaseLeaveCorrupted, 80, 92},
  };
  // The Normal column has to be checked before the mode is switched, since nothing has set a mode
  // yet in this test.
  for (const Row& row : rows) EXPECT_EQ(row.get(), row.normal) << row.name;
  EXPECT_FLOAT_EQ(CountryConfig::PopulationGrowthRate(), 2.5f);
  EXPECT_FLOAT_EQ(CountryConfig::PopulationShrinkRate(), 2.5f);

  CountryConfig::SetGameMode(GameMode::NGPlus);
  for (const Row& row : rows) EXPECT_EQ(row.get(), row.ngPlus) << row.name;
  // The rates stay floats and are not rounded: 2.5 x 0.9 is 2.25, and 2.5 x 1.2 is 3.
  EXPECT_FLOAT_EQ(CountryConfig::PopulationGrowthRate(), 2.25f);
  EXPECT_FLOAT_EQ(CountryConfig::PopulationShrinkRate(), 3.0f);
  // This cap agrees with the upper bound of 10 that the records enforce when they are read.
  EXPECT_EQ(CountryConfig::MaxCountryLevel(), 10);
  EXPECT_EQ(CountryConfig::MaxDiscipline(), 100);

  // Each table keeps its own mode, and a reset puts it back to Normal.
  EXPECT_EQ(WorldConfig::MonthsUntilMinerals(), 42);
  engine::ResetStatics();
  // Back from the 42 of NGPlus to the Normal 50.
  EXPECT_EQ(CountryConfig::DemocraticInfluenceBeforeDoubt(), 50);
}

TEST_F(WorldTuning, WorldConfigValues) {
  struct Row {
    const char* name;
    int (*get)();
    int normal;
    int ngPlus;
  };
  // The same rounding as in the country table: 12 x 0.8 is 9.6 and becomes 10, while 42 x 0.75 is
  // 31.5, a tie that goes to the even 32.
  const Row rows[] = {
      {"MaxLostCountriesAtStart", WorldConfig::MaxLostCountriesAtStart, 12, 10},  // 9.6
      {"MonthsUntilCountryPolice", WorldConfig::MonthsUntilCountryPolice, 10, 7},
      {"MonthsUntilAlliances", WorldConfig::MonthsUntilAlliances, 20, 15},
      {"AggressionUntilAlliances", WorldConfig::AggressionUntilAlliances, 20, 15},
      {"MonthsUntilMinerals", WorldConfig::MonthsUntilMinerals, 42, 32},  // 31.5
      {"MaxCountriesWithMinerals", WorldConfig::MaxCountriesWithMinerals, 4, 5},
  };
  for (const Row& row : rows) EXPECT_EQ(row.get(), row.normal) << row.name;
  // The bonus and the chances are fractions and are compared as floats; rounding them to whole
  // numbers would lose them.
  EXPECT_FLOAT_EQ(WorldConfig::ContinentBonus(), 1.4f);
  EXPECT_FLOAT_EQ(WorldConfig::ChanceToCreateMineralFindingMonthly(), 0.12f);
  EXPECT_FLOAT_EQ(WorldConfig::ChanceToCreateAlliance(), 0.4f);
  EXPECT_FLOAT_EQ(WorldConfig::ChanceToExpandAlliance(), 0.3f);

  struct Chance {
    int aggression;
    float chance;
  };
  // The chance stays at 0.4 up to the threshold of 20, then climbs evenly to twice that at 100.
  // Aggression 60 is half-way, so it gives 0.4 x 1.5 = 0.6. The rows with -5 and 150 show that
  // values beyond either end are held at 0.4 and 0.8 and do not carry the line further.
  for (const Chance c : {Chance{-5, 0.4f}, Chance{20, 0.4f}, Chance{60, 0.6f}, Chance{100, 0.8f},
                         Chance{150, 0.8f}}) {
    EXPECT_FLOAT_EQ(WorldConfig::GetChanceToCreateAlliance(c.aggression), c.chance) << c.aggression;
  }

  // The first, the eighth and the last spot are pinned by position, so reordering these entries
  // fails the test just as changing their coordinates does.
  const auto& spots = WorldConfig::IdleSpots();
  EXPECT_EQ(spots.front(), glm::vec3(-1.92f, 0, 0.78f));
  EXPECT_EQ(spots[7], glm::vec3(-0.18f, 0, -1.16f));
  EXPECT_EQ(spots.back(), glm::vec3(1.96f, 0, -0.42f));

  WorldConfig::SetGameMode(GameMode::NGPlus);
  for (const Row& row : rows) EXPECT_EQ(row.get(), row.ngPlus) << row.name;
  // The bonus shrinks in NGPlus while the chances grow: 1.4 x 0.9 is 1.26, 0.12 x 1.35 is 0.162,
  // and the two alliance chances are multiplied by 1.25.
  EXPECT_FLOAT_EQ(WorldConfig::ContinentBonus(), 1.26f);
  EXPECT_FLOAT_EQ(WorldConfig::ChanceToCreateMineralFindingMonthly(), 0.162f);
  EXPECT_FLOAT_EQ(WorldConfig::ChanceToCreateAlliance(), 0.5f);
  EXPECT_FLOAT_EQ(WorldConfig::ChanceToExpandAlliance(), 0.375f);
  // Threshold 15 and chance 0.5: the chance doubles to 1 at aggression 100.
  EXPECT_FLOAT_EQ(WorldConfig::GetChanceToCreateAlliance(15), 0.5f);
  // Twice the base chance of 0.5 is exactly 1, so at full aggression the result just reaches
  // certainty without passing it.
  EXPECT_FLOAT_EQ(WorldConfig::GetChanceToCreateAlliance(100), 1.0f);
}

}  // namespace
}  // namespace graft
