// The country rules on days 4 and 15 and at the new year, and the world's monthly rules.
#include <functional>

#include "WorldFixture.h"
#include "core/EventManager.h"
#include "core/Phases.h"
#include "engine/core/Log.h"
#include "world/CountryService.h"
#include "world/CountryTimeChange.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// The first seed (from 1) whose first draw satisfies `wanted`.
std::uint32_t SeedWhoseFirstDraw(const std::function<bool()>& wanted) {
  // The search has no upper limit, so the condition must be one that some seed can meet. It leaves
  // the generator past the tested draw; callers must seed it again with the result to replay that
  // draw.
  for (std::uint32_t seed = 1;; ++seed) {
    engine::Random::InitState(seed);
    if (wanted()) return seed;
  }
}

class CountryRulesTest : public WorldFixture {
 protected:
  // The fixed seed 77 gives each test the same new game, so a test that needs a certain roll has
  // only to seed again just before it.
  void SetUp() override {
    WorldFixture::SetUp();
    BuildWorld();
    NewGame(77);
  }
  // Tests fetch this component to call a single rule directly, which keeps the other listeners of
  // a day or year change out of the result.
  static CountryTimeChange* Handler(const std::string& f) {
    return C(f)->gameObject()->GetComponent<CountryTimeChange>();
  }
  // Changes the state of the leader in office. ReplaceLeader, by contrast, puts the leader on his
  // way out, and several rules treat that case differently.
  static void Make(const std::string& f, PS state) { L(f)->ChangePoliticalState(state); }
  // Puts the calendar on 1 <month> <year> without raising anything.
  static void SetDate(int month, int year) {
    auto* timer = TimeService::GetWorldTimer();
    timer->month = month;
    timer->year = year;
  }
};

TEST_F(CountryRulesTest, DayFourCountsMonthsAndLowersAggression) {
  int day4 = 0;
  int owner = 0;
  // Counts the day 4 events on its own, so the months expected below rest on what the calendar
  // raised and not on arithmetic alone.
  auto listening = EventManager::StartListening<TimeChangedEvent>(GameEvents::DayChange, &owner, "count", [&](TimeChangedEvent e) {
    if (e.day == 4) ++day4;
  });
  for (Country* c : WorldService::GetCountries()) c->data->aggression = 2;
  C("HOTEL")->ReplaceLeader(PS::DEMOCRATIC);  // leaving office: no monthly step
  auto* timer = TimeService::GetWorldTimer();
  // A month takes 9 units of Advance, so 40 x 0.5 = 20 units reach early in the third month, past
  // its day 4. That makes three day 4s in little more than two months.
  for (int i = 0; i < 40; ++i) timer->Advance(0.5);  // a little over two months
  EXPECT_EQ(day4, 3);
  for (Country* c : WorldService::GetCountries()) {
    SCOPED_TRACE(c->name());
    if (c->name() == "HOTEL") {
      EXPECT_EQ(c->data->monthsWithState, 0);
      EXPECT_EQ(c->data->aggression, 2);
    } else {
      EXPECT_EQ(c->data->monthsWithState, 3);
      // There are three monthly steps but only 2 to take away, so the value must stop at 0 and not
      // go negative.
      EXPECT_EQ(c->data->aggression, 0);
    }
  }
  // The listener holds a reference to the local day4, so it has to be removed before the test
  // returns. The address of owner and the text form its key.
  EventManager::StopListeningKey(GameEvents::DayChange, &owner, "count");
}

TEST_F(CountryRulesTest, LostCountryReturnsToDemocracyOnItsRoll) {
  Make("FOXTROT", PS::LOST);
  Country* foxtrot = C("FOXTROT");
  // Both conditions make the draw that MonthAsLost is expected to make first, with the same range,
  // so seeding with the result fixes its roll. If the rule drew anything earlier, these seeds
  // would no longer decide the outcome.
  const std::uint32_t yes = SeedWhoseFirstDraw([] { return engine::Random::Range(1, 101) <= 15; });
  const std::uint32_t no = SeedWhoseFirstDraw([] { return engine::Random::Range(1, 101) > 15; });

  // Month 11 with a winning roll and month 12 with a losing one each fail on one condition; the
  // third call has both and succeeds.
  foxtrot->data->monthsWithState = 11;
  engine::Random::InitState(yes);
  Handler("FOXTROT")->MonthAsLost();
  EXPECT_EQ(foxtrot->GetMyState(), PS::LOST);  // too early, whatever the roll

  foxtrot->data->monthsWithState = 12;
  engine::Random::InitState(no);
  Handler("FOXTROT")->MonthAsLost();
  EXPECT_EQ(foxtrot->GetMyState(), PS::LOST);

  // Read before the winning roll, so that the message is checked against the leader who was in
  // office at that moment.
  const std::string leaving = L("FOXTROT")->GetFullName();
  engine::Random::InitState(yes);
  Handler("FOXTROT")->MonthAsLost();
  // One frame runs before the leader is read, so the change need not be complete when MonthAsLost
  // returns.
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(L("FOXTROT")->data->state, PS::DEMOCRATIC);
  const auto& note = PlayerService::GetPlayerHistoryData()->recentNotifications.back();
  EXPECT_EQ(note->TitleText(), "Foxtrot has become a democracy!");
  EXPECT_EQ(note->MessageText(),
            "<b>Foxtrot</b> is not a lost state anymore. The people have agreed and formed a democracy. <b>" + leaving +
                "</b> is the leader who motivated the people to see 'clarity'.");
  EXPECT_EQ(note->NotificationGUID, "lostToDemocracy");
}

TEST_F(CountryRulesTest, SuperDemocracyRollActsAboveTheChance) {
  Make("ECHO", PS::DEMOCRATIC);  // economy 9, development 9
  Country* echo = C("ECHO");
  SetDate(6, 1961);  // month 18 of the run
  echo->data->monthsWithState = 24;
  ASSERT_TRUE(CountryService::CanBecomeSuperDemocratic(echo));
  // This roll works the other way round from the lost state's: there 15 or less acts, here
  // anything above 25 does. The draw uses the float range, and the condition must use the same one
  // to predict it.
  const std::uint32_t low = SeedWhoseFirstDraw([] { return engine::Random::Range(0.0f, 100.0f) <= 25.0f; });
  const std::uint32_t high = SeedWhoseFirstDraw([] { return engine::Random::Range(0.0f, 100.0f) > 25.0f; });

  engine::Random::InitState(low);
  auto quiet = Handler("ECHO")->MonthAsDemocracy();
  EXPECT_FALSE(echo->IsSuperDemocratic());
  EXPECT_FALSE(PhaseService::IsUnlocked(Phases::BOUNTIES));

  // The failed roll left ECHO eligible, so the same month can be tried again with nothing but a
  // new seed.
  engine::Random::InitState(high);
  auto loud = Handler("ECHO")->MonthAsDemocracy();
  EXPECT_TRUE(echo->IsSuperDemocratic());
  EXPECT_TRUE(PhaseService::IsUnlocked(Phases::BOUNTIES));
  const auto& note = PlayerService::GetPlayerHistoryData()->recentNotifications.back();
  EXPECT_EQ(note->TitleText(), "Echo has become a Super Democracy!");
  EXPECT_NE(note->MessageText().find("<color=#2E732E><b>super democracy</b></color>"), std::string::npos);
  EXPECT_EQ(note->NotificationGUID, "countryHasBecomeSuperDemocracy");
}

TEST_F(CountryRulesTest, SuperDemocracyEligibility) {
  Make("ECHO", PS::DEMOCRATIC);
  Country* echo = C("ECHO");
  struct Case {
    int month, year, months, economy, development;
    bool eligible;
  };
  // The first row meets every condition: 3 x 12 + 11 = month 47. Each later row misses one of them
  // by a single step, so a limit moved by one shows up in exactly the row that names it.
  for (Case c : {Case{11, 1963, 24, 9, 8, true},    // month 47 of the run
                 Case{12, 1963, 24, 9, 8, false},   // month 48: too late
                 Case{1, 1961, 23, 9, 8, false},    // not long enough a democracy
                 Case{1, 1961, 24, 8, 8, false},    // economy must be above 8
                 Case{1, 1961, 24, 9, 7, false}}) {  // development above 7
    SetDate(c.month, c.year);
    echo->data->monthsWithState = c.months;
    echo->data->economyLevel = c.economy;
    echo->data->developmentLevel = c.development;
    EXPECT_EQ(CountryService::CanBecomeSuperDemocratic(echo), c.eligible)
        << c.month << "/" << c.year << " " << c.months << " " << c.economy << " " << c.development;
  }
  Make("ECHO", PS::CORRUPTED);
  SetDate(1, 1961);
  echo->data->monthsWithState = 30;
  EXPECT_FALSE(CountryService::CanBecomeSuperDemocratic(echo));
}

struct YearCase {
  const char* name;
  PS state;
  int monthsWithState;
  // The year that has ended; the test sets the calendar to January of the next one. A row with
  // 1962 runs in January 1963, the fourth year counted from 1960, and so is an even row; 1963 runs
  // in the fifth and is odd.
  int year;  // even or odd years since the start
  int rank;
  int discipline;
  bool homeland;
  int development, economy, military;              // before
  int afterDevelopment, afterEconomy, afterMilitary;
};

TEST_F(CountryRulesTest, YearlyLevelsByState) {
  // Democracies gain development and economy from month 64, up to 10. Corrupted countries lose
  // both, but not below development 1 and economy 2, and gain military in even years. Rank 7 or
  // discipline 30 spares the economy, and the HQ country keeps both levels. Lost countries gain
  // both from month 44, in even years alone and not above 5. The "too young" rows for democracy
  // and lost sit one month below their limits.
  const YearCase cases[] = {
      {"democracy too young", PS::DEMOCRATIC, 63, 1962, 1, 100, false, 5, 5, 5, 5, 5, 5},
      {"democracy grows", PS::DEMOCRATIC, 64, 1962, 1, 100, false, 5, 9, 5, 6, 10, 5},
      {"democracy at the top", PS::DEMOCRATIC, 64, 1962, 1, 100, false, 10, 10, 5, 10, 10, 5},
      {"corrupted too young", PS::CORRUPTED, 23, 1962, 3, 10, false, 5, 5, 5, 5, 5, 5},
      {"corrupted, even year", PS::CORRUPTED, 30, 1962, 3, 10, false, 5, 5, 5, 4, 4, 6},
      {"corrupted, odd year", PS::CORRUPTED, 30, 1963, 3, 10, false, 5, 5, 5, 4, 4, 5},
      {"corrupted HQ country", PS::CORRUPTED, 30, 1962, 3, 10, true, 5, 5, 5, 5, 5, 6},
      {"corrupted rank 7", PS::CORRUPTED, 30, 1963, 7, 10, false, 5, 5, 5, 4, 5, 5},
      {"corrupted, disciplined", PS::CORRUPTED, 30, 1963, 3, 30, false, 5, 5, 5, 4, 5, 5},
      {"corrupted at the floor", PS::CORRUPTED, 30, 1963, 3, 10, false, 1, 2, 10, 1, 2, 10},
      {"lost too young", PS::LOST, 43, 1962, 1, 100, false, 3, 3, 3, 3, 3, 3},
      {"lost, even year", PS::LOST, 44, 1962, 1, 100, false, 3, 4, 3, 4, 5, 3},
      {"lost, odd year", PS::LOST, 44, 1963, 1, 100, false, 3, 4, 3, 3, 4, 3},
      {"lost never above 5", PS::LOST, 44, 1962, 1, 100, false, 5, 5, 3, 5, 5, 3},
  };
  for (const YearCase& c : cases) {
    SCOPED_TRACE(c.name);
    Make("CHARLIE", c.state);
    Country* charlie = C("CHARLIE");
    SetHomeland(c.homeland ? "CHARLIE" : "");
    // The year that has just begun: 1962 is year 3 of the run, 1963 year 4.
    SetDate(1, c.year + 1);
    auto& d = *charlie->data;
    // Written after Make because a change of state starts the month count again; in the other
    // order the row's months would be lost.
    d.monthsWithState = c.monthsWithState;
    d.discipline = c.discipline;
    d.developmentLevel = c.development;
    d.economyLevel = c.economy;
    d.militaryLevel = c.military;
    L("CHARLIE")->data->rank = c.rank;
    Handler("CHARLIE")->YearChange(TimeChangedEvent{1, 1, c.year + 1});
    EXPECT_EQ(d.developmentLevel, c.afterDevelopment);
    EXPECT_EQ(d.economyLevel, c.afterEconomy);
    EXPECT_EQ(d.militaryLevel, c.afterMilitary);
  }
}

TEST_F(CountryRulesTest, LeaderLeavingOfficeStillGetsItsYear) {
  Make("BRAVO", PS::LOST);
  // 50 months is past the 44 that a lost country needs, and the year is even, so development
  // should go from 2 to 3. A democracy of 50 months would gain nothing, which shows whose state
  // was used.
  C("BRAVO")->data->monthsWithState = 50;
  C("BRAVO")->data->developmentLevel = 2;
  C("BRAVO")->ReplaceLeader(PS::DEMOCRATIC);
  SetDate(1, 1963);  // 1962 just ended; year 4 of the run is even
  Handler("BRAVO")->YearChange(TimeChangedEvent{1, 1, 1963});
  EXPECT_EQ(C("BRAVO")->data->developmentLevel, 3);  // by the leaving leader's LOST
  Handler("BRAVO")->FourthOfTheMonth();
  EXPECT_EQ(C("BRAVO")->data->monthsWithState, 50);  // no monthly step out of office
}

TEST_F(CountryRulesTest, WorldAggressionDecay) {
  WorldTimeChange* tick = WorldService::GetWorld()->gameObject()->GetComponent<WorldTimeChange>();
  ASSERT_NE(tick, nullptr);
  auto& world = *WorldService::GetWorld()->data;
  auto corrupt = [](int n) {
    auto countries = WorldService::GetCountries();
    // Makes the first n countries corrupted and the others democratic. Countries already on the
    // right side are left alone, so one row can follow another without needless state changes.
    for (int i = 0; i < 8; ++i)
      if ((i < n) != (countries[i]->GetMyState() == PS::CORRUPTED))
        countries[i]->GetMyWorldLeader()->ChangePoliticalState(i < n ? PS::CORRUPTED : PS::DEMOCRATIC);
  };
  // The bounds differ where the fall is not fixed: from 40 it may be 1 or 2, from 20 it is 1.
  // Corruption also sets a floor: with 3 of 8 countries corrupted, aggression 3 is lifted to 19,
  // half of 38. With none corrupted it ends at 0.
  struct Case {
    int aggression, corrupted;  // countries of 8
    int lo, hi;
  };
  // 1 of 8 is 12 % (12.5 to the even 12), 3 of 8 is 38 %.
  for (Case c : {Case{40, 1, 38, 39}, Case{20, 1, 19, 19}, Case{3, 3, 19, 19}, Case{0, 0, 0, 0}, Case{1, 0, 0, 0}}) {
    corrupt(c.corrupted);
    // Set after the states have been changed, so that anything those changes do to aggression
    // cannot reach the step under test.
    world.worldAggression = c.aggression;
    tick->ProgressWorldAggression();
    EXPECT_GE(world.worldAggression, c.lo) << c.aggression << " with " << c.corrupted;
    EXPECT_LE(world.worldAggression, c.hi) << c.aggression << " with " << c.corrupted;
  }
}

TEST_F(CountryRulesTest, MonthlyWorldRulesInOrder) {
  WorldTimeChange* tick = WorldService::GetWorld()->gameObject()->GetComponent<WorldTimeChange>();
  auto& world = *WorldService::GetWorld()->data;
  // Different starting values show that each pause is lowered by one on its own: 2 becomes 1 while
  // 1 becomes 0.
  world.pauseAllianceCreation = 2;
  world.pauseEndGameProcess = 1;
  world.worldAggression = 10;
  SetDate(10, 1960);  // month 10 of the run
  tick->MonthChange(TimeChangedEvent{1, 10, 1960});
  EXPECT_EQ(world.pauseAllianceCreation, 1);
  EXPECT_EQ(world.pauseEndGameProcess, 0);
  EXPECT_EQ(world.worldAggression, 9);
  EXPECT_TRUE(PhaseService::IsUnlocked(Phases::POLICE));
  EXPECT_FALSE(PhaseService::IsUnlocked(Phases::POLICE_TIER_TWO));  // one phase a month

  // Month 50: tier two; tier three cannot follow in the same month.
  SetDate(2, 1964);
  tick->MonthChange(TimeChangedEvent{1, 2, 1964});
  EXPECT_TRUE(PhaseService::IsUnlocked(Phases::POLICE_TIER_TWO));
  EXPECT_FALSE(PhaseService::IsUnlocked(Phases::POLICE_TIER_THREE));
  EXPECT_EQ(world.pauseAllianceCreation, 0);
  // A second change at the same date separates two reasons for the lock. The limit of one phase a
  // month no longer explains it, so month 50 with no corrupted country must itself be too early.
  tick->MonthChange(TimeChangedEvent{1, 2, 1964});
  EXPECT_FALSE(PhaseService::IsUnlocked(Phases::POLICE_TIER_THREE));  // month 50, 0 % corrupted
  // 6 x 12 + 8 = month 80, late enough for tier three even with no country corrupted.
  SetDate(8, 1966);  // month 80
  tick->MonthChange(TimeChangedEvent{1, 8, 1966});
  EXPECT_TRUE(PhaseService::IsUnlocked(Phases::POLICE_TIER_THREE));
  // The pause reached 0 two month changes ago and has stayed there, so the countdown does not run
  // into negative numbers.
  EXPECT_EQ(world.pauseAllianceCreation, 0);
}

TEST_F(CountryRulesTest, WorldAggressionRisesScaledAndCapped) {
  auto& world = *WorldService::GetWorld()->data;
  world.worldAggression = 98;
  // 98 + 5 = 103 is cut to 100. The two calls further down, with zero and a negative amount, must
  // leave the value alone: this method cannot be used to lower aggression.
  WorldService::IncreaseWorldAggression(5);
  EXPECT_EQ(world.worldAggression, 100);
  world.worldAggression = 10;
  WorldService::IncreaseWorldAggression(0);
  WorldService::IncreaseWorldAggression(-4);
  EXPECT_EQ(world.worldAggression, 10);
  C("HOTEL")->data->developmentLevel = 5;
  WorldService::IncreaseWorldAggression(C("HOTEL"), 4);  // (1 + 4/9) x 4 = 5.8
  // The scaled 5.8 is rounded to 6 before it is added: 10 + 6 = 16.
  EXPECT_EQ(world.worldAggression, 16);
  C("HOTEL")->data->aggression = 80;
  world.worldAggression = 50;
  // World and country are added, 50 + 80 = 130, and capped at 100. The price multiplier is 1 plus
  // a hundredth of that, so it reaches 2.0 here.
  EXPECT_EQ(WorldService::GetCombinedAggression(C("HOTEL")->data.get()), 100);
  EXPECT_FLOAT_EQ(WorldService::GetCombinedAggressionPriceMultiplier(C("HOTEL")->data.get()), 2.0f);
  // Without a country the world's 50 stands alone, which gives the multiplier 1.5 below.
  EXPECT_EQ(WorldService::GetCombinedAggression(nullptr), 50);
  EXPECT_FLOAT_EQ(WorldService::GetWorldAggressionPriceMultiplier(), 1.5f);
  WorldService::DelayAllianceCreation(4);
  EXPECT_EQ(world.pauseAllianceCreation, 4);
}

TEST_F(CountryRulesTest, CorruptedPercentCache) {
  EXPECT_EQ(WorldService::GetCorruptedCountriesPercent(true), 0);
  Make("ALPHA", PS::CORRUPTED);
  EXPECT_EQ(WorldService::GetCorruptedCountriesPercent(true), 12);  // a stored 0 is recounted
  Make("BRAVO", PS::CORRUPTED);
  EXPECT_EQ(WorldService::GetCorruptedCountriesPercent(true), 12);  // cached
  // Passing false counts afresh, 2 of 8, where true would still return the stored 12. Code that
  // must see a change just made has to pass false.
  EXPECT_EQ(WorldService::GetCorruptedCountriesPercent(false), 25);
  // This one is a fraction, 0.25, unlike the whole percent above; mixing them up is an error by a
  // factor of 100.
  EXPECT_FLOAT_EQ(WorldService::GetCorruptedCountriesPercentage(), 0.25f);
  EXPECT_EQ(WorldService::GetCorruptedCountriesCount(), 2);
  EXPECT_EQ(WorldService::GetCountries(PS::CORRUPTED).size(), 2u);
  EXPECT_EQ(WorldService::GetCountriesData(PS::CORRUPTED, true).size(), 2u);
  // The successor is to be corrupted too, so the state cannot be what removes BRAVO from the next
  // list. True leaves out countries whose leader is on his way out, and false keeps them.
  C("BRAVO")->ReplaceLeader(PS::CORRUPTED);
  EXPECT_EQ(WorldService::GetCountriesData(PS::CORRUPTED, true).size(), 1u);
  EXPECT_EQ(WorldService::GetCountriesData(PS::CORRUPTED, false).size(), 2u);
}

// The same seed gives the same run: a year of the calendar from a new game, twice.
TEST_F(WorldFixture, SameSeedSameYear) {
  // Builds the world and starts a game from one fixed seed, then returns all country and leader
  // records as one text. Any stored field that differs between two runs makes the texts differ.
  auto run = [this] {
    BuildWorld();
    NewGame(2718);
    WorldService::GetWorld()->data->worldAggression = 40;
    auto* timer = TimeService::GetWorldTimer();
    // 12 months of 9 units, each cut into 4 steps of 0.25, make 432 calls.
    for (int i = 0; i < 12 * 9 * 4; ++i) timer->Advance(0.25);  // a year
    std::string records;
    for (const auto& c : WorldService::GetCountryDataList()) records += engine::ToJsonText(*c);
    for (const auto& [f, l] : WorldService::GetWorldLeaderDataList()) records += engine::ToJsonText(*l);
    return records + std::to_string(WorldService::GetWorldAggression());
  };
  const std::string first = run();
  // The fixture is taken down and set up by hand so that the second run does not inherit anything
  // the first left in it. The framework's own TearDown at the end then matches this second SetUp.
  TearDown();
  SetUp();
  EXPECT_EQ(run(), first);
  EXPECT_LT(WorldService::GetWorldAggression(), 40);
  // Twelve day-4s in the year; a country whose leader changed state meanwhile started again.
  int fullYear = 0;
  for (Country* c : WorldService::GetCountries()) {
    EXPECT_LE(c->data->monthsWithState, 12) << c->name();
    fullYear += c->data->monthsWithState == 12;
  }
  // Six of the eight must have kept their state all year, which leaves room for two that changed.
  EXPECT_GE(fullYear, 6);
}

}  // namespace
}  // namespace graft::testing
