// World events' seeded choices and rules: the keys that make a reloaded event repeat its
// picks, the money scaling, the tuning records, and the rule sessions over the fixture world.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "../world/RulesFixture.h"
#include "core/records/GameState.h"
#include "engine/core/Log.h"
#include "narration/WorldEventConfig.h"
#include "narration/WorldEventRuleService.h"
#include "narration/WorldEventService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;
using Rule = WorldEventRule;
using RT = WorldEventRuleType;
using Cmp = WorldEventComparison;
using CS = WorldEventCountryState;

// Adds a pinned seed and short builders for definitions and rules to the shared fixture world, so
// each test states only the fields it is about and no event files are read.
class WorldEventRulesTest : public RulesFixture {
 protected:
  void SetUp() override {
    RulesFixture::SetUp();
    // Taken by reference, so a state created on the next line is installed in the engine itself
    // and not in a local copy.
    auto& state = GameEngine::Instance()->CurrentGameState;
    if (!state) state = std::make_shared<GameState>();
    // Seeded picks depend on this value, so fixing it makes each run of the tests draw the same
    // results.
    state->seed = 424242;
  }
  // Fields not passed in keep their defaults, which RangesRollsAndOrders uses to check the default
  // probability.
  static WorldEventSpecification Definition(std::string id, std::vector<Rule> rules = {}) {
    WorldEventSpecification s;
    s.identifier = std::move(id);
    s.rules = std::move(rules);
    return s;
  }
  // An empty states list puts no condition on state, so the rule then matches by name alone.
  static Rule Countries(std::vector<std::string> names, WorldEventCountryMatchMode mode,
                        std::vector<CS> states = {}) {
    Rule r;
    r.ruleType = RT::SpecificCountries;
    r.countries = std::move(names);
    r.countryMatchMode = mode;
    r.allowedCountryStates = std::move(states);
    return r;
  }
  // value serves the single-value comparisons, while min and max serve BetweenInclusive only.
  static Rule Scalar(RT type, Cmp cmp, int value, int min = 0, int max = 0) {
    Rule r;
    r.ruleType = type;
    r.comparison = cmp;
    r.intValue = value;
    r.minValue = min;
    r.maxValue = max;
    return r;
  }
  // The session is cleared after every evaluation because it caches what it looked up; otherwise a
  // second call would judge the world as the first one saw it. The result is stored first so that
  // the clearing can follow.
  static bool Holds(const Rule& rule) {
    const bool held = WorldEventRuleService::DoesRuleMatch(&rule, "test");
    WorldEventRuleService::ClearSession("test");
    return held;
  }
  static GameState& State() { return *GameEngine::Instance()->CurrentGameState; }
};

TEST_F(WorldEventRulesTest, HashesSkipAbsentPartsAndCloseEachPresentOne) {
  using Parts = std::vector<std::optional<std::string>>;
  // The basis 2166136261 is above the largest signed 32-bit value, so it wraps to 2166136261 -
  // 4294967296 = -2128831035.
  const auto empty = WorldEventService::HashDeterministic({});
  EXPECT_EQ(WorldEventService::HashDeterministic(Parts{std::nullopt}), empty);
  EXPECT_NE(WorldEventService::HashDeterministic(Parts{std::string()}), empty);
  // FNV-1a's basis read as signed: the hash of nothing.
  EXPECT_EQ(empty, static_cast<std::int32_t>(2166136261u));
  // Joined without a mark after each part, both lists would be "abc" and hash alike. The same
  // closing mark is why a present but empty string differs from an absent one.
  EXPECT_NE(WorldEventService::HashDeterministic(Parts{"ab", "c"}), WorldEventService::HashDeterministic(Parts{"a", "bc"}));
}

// Each check changes one ingredient and compares with the first key, so a failure points at the
// ingredient that is being ignored.
TEST_F(WorldEventRulesTest, KeysFollowSeedDateIdentifierAndLabel) {
  const auto a = Definition("alpha"), b = Definition("bravo");
  const auto key = WorldEventService::GetDeterministicSortKey(&a, "x");
  EXPECT_EQ(WorldEventService::GetDeterministicSortKey(&a, "x"), key);
  EXPECT_NE(WorldEventService::GetDeterministicSortKey(&a, "y"), key);
  EXPECT_NE(WorldEventService::GetDeterministicSortKey(&b, "x"), key);
  const int seed = State().seed;
  State().seed = seed + 1;
  EXPECT_NE(WorldEventService::GetDeterministicSortKey(&a, "x"), key);
  // Put back before the date moves on, so the last check differs from the first key by the day
  // alone.
  State().seed = seed;
  RunToDay(TimeService::GetCurrentDay() + 1);
  EXPECT_NE(WorldEventService::GetDeterministicSortKey(&a, "x"), key);
}

TEST_F(WorldEventRulesTest, RangesRollsAndOrders) {
  const auto a = Definition("alpha");
  EXPECT_EQ(WorldEventService::GetDeterministicRange(&a, "s", 4, 4), 4);
  // When the upper bound is not above the lower one the lower bound comes back, so 9 to 2 gives 9.
  EXPECT_EQ(WorldEventService::GetDeterministicRange(&a, "s", 9, 2), 9);
  // The upper bound is exclusive: from 1 to 2 only 1 can come out, whatever the salt.
  for (const char* salt : {"a", "b", "c", "d"}) EXPECT_EQ(WorldEventService::GetDeterministicRange(&a, salt, 1, 2), 1);

  auto always = Definition("always"), never = Definition("never"), base = Definition("base");
  // Rolls run from 0 to 99 and must be below the probability, so 100 passes on every roll and -1
  // on none.
  always.probability = 100;
  never.probability = -1;
  EXPECT_TRUE(WorldEventService::RollEventProbability(&always));
  EXPECT_FALSE(WorldEventService::RollEventProbability(&never));
  // Pins two things, the label "probability" used for the roll and the default chance of 33: a
  // roll of 32 passes, a roll of 33 does not.
  EXPECT_EQ(WorldEventService::RollEventProbability(&base),
            WorldEventService::GetDeterministicRange(&base, "probability", 0, 100) < 33);

  // A seeded order drops countries without a record and repeats itself.
  auto countries = WorldService::GetCountries();
  auto* alpha = WorldService::GetCountry("ALPHA");
  auto saved = alpha->data;
  // Leaves the country in the list but without its record, which is the case the ordering has to
  // drop.
  alpha->data.reset();
  const auto order = WorldEventService::OrderDeterministically(countries, &a, "target");
  EXPECT_EQ(order.size(), countries.size() - 1);
  EXPECT_EQ(std::count(order.begin(), order.end(), alpha), 0);
  // Feeding the same countries in backwards must give the same order, which shows that the order
  // comes from their keys and not from their place in the input.
  std::reverse(countries.begin(), countries.end());
  EXPECT_EQ(WorldEventService::OrderDeterministically(countries, &a, "target"), order);
  alpha->data = saved;
}

TEST_F(WorldEventRulesTest, MoneyScalesByElapsedYearsInWholeHundreds) {
  // Amounts go to the nearest hundred but not below 100 for a positive base: 130 x 1.15 = 149.5
  // gives 100, 131 x 1.15 = 150.65 gives 200, and 1 is lifted to 100. Zero and negative bases give
  // 0.
  struct Case {
    int months, base, expected;
  };
  // The first twelve months have the base factor 1.15; each later year adds 0.02.
  for (const Case c : {Case{0, 0, 0}, Case{0, -5, 0}, Case{0, 1, 100}, Case{0, 130, 100}, Case{0, 131, 200},
                       Case{0, 1000000, 1150000}, Case{11, 1000000, 1150000}, Case{13, 1000000, 1170000}, Case{25, 1000000, 1190000}}) {
    // Turns elapsed months into a date counted from January 1960: 11 is December 1960, still at
    // 1.15; 13 is February 1961, at 1.17; 25 is February 1962, at 1.19.
    SetDate(1 + c.months % 12, 1960 + c.months / 12);
    EXPECT_EQ(WorldEventConfig::ScaleMoneyAmount(c.base), c.expected) << c.base << " after " << c.months << " months";
  }
}

TEST_F(WorldEventRulesTest, TuningRecordsReadFromData) {
  auto d = Definition("chaos");
  // No data at all gives no record, which callers must tell apart from a record full of defaults.
  EXPECT_FALSE(d.GetData<DisciplineChaosData>());
  // Data with no key the record knows still yields a record, with each field at its default.
  d.data = nlohmann::json{{"unrelated", 7}};
  ASSERT_TRUE(d.GetData<DisciplineChaosData>());
  EXPECT_EQ(d.GetData<DisciplineChaosData>()->disciplineLoss, 5);
  EXPECT_EQ(d.GetData<DisciplineChaosData>()->disciplineLossWithPayment, 2);
  // A given key replaces only its own default; reductionDivider stays at 2.
  d.data = nlohmann::json{{"maxAffected", 3}};
  EXPECT_EQ(d.GetData<DemocraticBombData>()->maxAffected, 3);
  EXPECT_EQ(d.GetData<DemocraticBombData>()->reductionDivider, 2);
  // A value of the wrong type falls back to the default instead of throwing.
  d.data = nlohmann::json{{"moneyAmount", "lots"}};
  EXPECT_EQ(d.GetData<OligarchMoneyData>()->moneyAmount, 1000000);
}

TEST_F(WorldEventRulesTest, ComparisonsAtTheirBounds) {
  struct Case {
    Cmp cmp;
    int actual;
    bool holds;
  };
  // Every case is compared against value 4 and the range 3 to 5. The last one uses a comparison
  // outside the enum and must fail, although 4 equals the value and lies inside the range.
  for (const Case c : {Case{Cmp::Equal, 4, true}, Case{Cmp::Equal, 5, false}, Case{Cmp::GreaterThan, 4, false},
                       Case{Cmp::GreaterThan, 5, true}, Case{Cmp::GreaterThanOrEqual, 4, true},
                       Case{Cmp::GreaterThanOrEqual, 3, false}, Case{Cmp::LessThan, 4, false},
                       Case{Cmp::LessThan, 3, true}, Case{Cmp::LessThanOrEqual, 4, true},
                       Case{Cmp::LessThanOrEqual, 5, false}, Case{Cmp::BetweenInclusive, 2, false},
                       Case{Cmp::BetweenInclusive, 3, true}, Case{Cmp::BetweenInclusive, 5, true},
                       Case{Cmp::BetweenInclusive, 6, false}, Case{static_cast<Cmp>(9), 4, false}})
    EXPECT_EQ(WorldEventRuleService::Compare(c.cmp, c.actual, 4, 3, 5), c.holds)
        << static_cast<int>(c.cmp) << " " << c.actual;

  SetDate(3, 1965);
  EXPECT_TRUE(Holds(Scalar(RT::Year, Cmp::GreaterThanOrEqual, 1965)));
  SetDate(3, 1964);
  EXPECT_FALSE(Holds(Scalar(RT::Year, Cmp::GreaterThanOrEqual, 1965)));
  EXPECT_TRUE(Holds(Scalar(RT::Month, Cmp::Equal, 3)));
  // Sits exactly on the lower bound, and the rule's intValue of 0 must play no part.
  PlayerService::GetPlayerData()->money = 5000;
  EXPECT_TRUE(Holds(Scalar(RT::Money, Cmp::BetweenInclusive, 0, 5000, 6000)));
  // A definition without rules is open to all conditions, whereas a null definition never matches.
  const auto free = Definition("free");
  EXPECT_TRUE(WorldEventRuleService::DoRulesMatch(&free, "s"));
  EXPECT_FALSE(WorldEventRuleService::DoRulesMatch(nullptr, "s"));
}

TEST_F(WorldEventRulesTest, SpecificCountriesByNameStateAndMode) {
  using M = WorldEventCountryMatchMode;
  // The general state goes first, as the single countries set below are exceptions to it.
  MakeAll(PS::DEMOCRATIC);
  Make("ALPHA", PS::CORRUPTED);
  Make("BRAVO", PS::CORRUPTED);
  Make("ECHO", PS::LOST);
  // GOLF joins the alliance on top of its political state, so the ALLIED case shows that alliance
  // is tested separately from that state.
  WorldService::GetCountry("GOLF")->AddToAllianceAndUpdateColor();
  struct Case {
    Rule rule;
    bool holds;
    const char* what;
  };
  const Case cases[] = {
      {Countries({"alpha"}, M::All), true, "letter case ignored"},
      {Countries({"ALPHA", "BRAVO"}, M::All, {CS::CORRUPTED}), true, "both corrupted"},
      {Countries({"ALPHA", "CHARLIE"}, M::All, {CS::CORRUPTED}), false, "one democratic"},
      {Countries({"ALPHA", "CHARLIE"}, M::Any, {CS::CORRUPTED}), true, "any suffices"},
      {Countries({"ALPHA", "ATLANTIS"}, M::All), false, "unknown name fails All"},
      {Countries({"ALPHA", "ATLANTIS"}, M::Any), true, "unknown name ignored by Any"},
      {Countries({"ECHO"}, M::All, {CS::DEMOCRATIC, CS::LOST}), true, "one of two states"},
      {Countries({"GOLF"}, M::All, {CS::ALLIED}), true, "allied whatever the state"},
      {Countries({"HOTEL"}, M::All, {CS::ALLIED}), false, "not allied"},
      {Countries({}, M::Any), false, "no names"},
  };
  // Holds clears its session each time, so no case can reuse the lookups of the one before.
  for (const auto& c : cases) EXPECT_EQ(Holds(c.rule), c.holds) << c.what;
}

// Rules checked under one session name must agree with each other even if the world changes
// between the checks.
TEST_F(WorldEventRulesTest, ASessionSeesOneFrozenWorldUntilCleared) {
  MakeAll(PS::DEMOCRATIC);
  const auto corrupted = Scalar(RT::CountriesCorrupted, Cmp::Equal, 0);
  const auto demo = Definition("d", {corrupted});
  // This first check takes the country snapshot, with no country corrupted, so the rule "corrupted
  // equals 0" holds.
  EXPECT_TRUE(WorldEventRuleService::DoRulesMatch(&demo, "tick"));
  Make("ALPHA", PS::CORRUPTED);
  SetDate(7, 1970);
  EXPECT_TRUE(WorldEventRuleService::DoRulesMatch(&demo, "tick"));  // same snapshot
  // Values are cached one by one at first use, not all when the session starts: the year was not
  // asked for until now, so it is 1970 and then stays so after the move to 1971.
  EXPECT_EQ(WorldEventRuleService::GetIntValue(RT::Year, "tick"), 1970);  // first looked up now
  SetDate(8, 1971);
  EXPECT_EQ(WorldEventRuleService::GetIntValue(RT::Year, "tick"), 1970);
  WorldEventRuleService::ClearSession("tick");
  // The fresh snapshot counts ALPHA as corrupted, so 1 is compared with 0 and the rule fails.
  EXPECT_FALSE(WorldEventRuleService::DoRulesMatch(&demo, "tick"));
  EXPECT_EQ(WorldEventRuleService::GetIntValue(RT::Year, "tick"), 1971);
  // A blank session is never cleared.
  EXPECT_EQ(WorldEventRuleService::GetIntValue(RT::Month, ""), 8);
  SetDate(9, 1971);
  // Clearing a blank name does nothing, so the month stays at the cached 8 although the date has
  // moved to 9.
  WorldEventRuleService::ClearSession("");
  EXPECT_EQ(WorldEventRuleService::GetIntValue(RT::Month, ""), 8);
}

TEST_F(WorldEventRulesTest, CheapRulesRunFirstAndUnknownKindsNeverHold) {
  // Has to exist before the rules run, since the checks below depend on which messages were
  // logged.
  engine::LogCapture log;
  // The country rule has no names and would warn; the failing year rule ends it first.
  SetDate(1, 1960);
  // The costly country rule is listed first on purpose: only sorting by cost can bring the year
  // rule ahead of it and keep the warning out of the log.
  const auto d = Definition("d", {Countries({}, WorldEventCountryMatchMode::Any), Scalar(RT::Year, Cmp::Equal, 1999)});
  EXPECT_FALSE(WorldEventRuleService::DoRulesMatch(&d, "s"));
  EXPECT_FALSE(log.Contains("SpecificCountries rule had no countries configured."));
  Rule odd;
  // A number outside the enum stands for a kind the service does not handle: it must log the
  // number and fail rather than let the event open.
  odd.ruleType = static_cast<RT>(42);
  EXPECT_FALSE(Holds(odd));
  EXPECT_TRUE(log.Contains("WorldEventRuleService: Rule type '42' not implemented yet."));
  // An unknown kind still gets a finite cost, while a null rule gets the largest possible one, so
  // sorting by cost puts null last.
  EXPECT_EQ(WorldEventRuleService::GetRuleCost(&odd), 100);
  EXPECT_EQ(WorldEventRuleService::GetRuleCost(nullptr), INT_MAX);
}

}  // namespace
}  // namespace graft::testing
