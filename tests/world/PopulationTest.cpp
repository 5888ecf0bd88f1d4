// Population: the start draw, the yearly change by state and development, the collapse
// thresholds and the recovery forecast.
#include "RulesFixture.h"
#include "world/PopulationService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Feeds chosen populations, development levels and states to the population rules and compares
// their results with worked numbers, in thousands of people. Most tests go through Set, which
// reuses CHARLIE and overwrites its record, so table rows do not depend on each other. The
// collapse test also follows the leader's exit, which takes effect in two steps: leaving office
// first, the new state once the exits are finished.
class PopulationTest : public RulesFixture {
 protected:
  Country* Set(PS state, int development, int population, int start) {
    // The state changes first, so whatever that does to the three values below is overwritten by
    // the row's own.
    Make("CHARLIE", state);
    Country* c = C("CHARLIE");
    c->data->developmentLevel = development;
    c->data->populationThousands = population;
    c->data->startPopulationThousands = start;
    return c;
  }
};

TEST_F(PopulationTest, StartPopulationStaysWithinATenthOfTheDefinition) {
  CountrySpecification spec;
  spec.startPopulationMillions = 2;
  int low = 1 << 30, high = 0;
  // Two million is 2000 thousand, and a tenth either way gives 1800 up to but not including 2200.
  // Those are 400 values, about ten draws for each, so both ends are expected to turn up.
  for (int i = 0; i < 4000; ++i) {
    const int p = PopulationService::GetStartPopulation(spec);
    low = std::min(low, p);
    high = std::max(high, p);
  }
  EXPECT_EQ(low, 1800);
  EXPECT_EQ(high, 2199);
}

TEST_F(PopulationTest, YearlyChangeByStateAndDevelopment) {
  struct Case {
    PS state;
    int development, population, change;
  };
  // The rate fits 3.5 % less 0.1 % per development level: 3.4 % at level 1, 3 % at 5, 2.5 % at 10.
  // Corrupted countries shrink by it, democratic and lost ones grow: 3 % of 700 is 21.
  for (Case c : {Case{PS::CORRUPTED, 5, 2000, -60}, Case{PS::DEMOCRATIC, 5, 2000, 60}, Case{PS::LOST, 5, 700, 21},
                 Case{PS::DEMOCRATIC, 10, 2000, 50}, Case{PS::CORRUPTED, 10, 2000, -50},
                 Case{PS::CORRUPTED, 1, 1000, -34},  // 3.4 % of 1000, a loss rounded toward zero
                 Case{PS::DEMOCRATIC, 1, 1001, 35},  // 3.4 % of 1001 is 34.03, a gain rounded up
                 Case{PS::CORRUPTED, 5, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << engine::EnumName(c.state) << " " << c.development << " " << c.population);
    Country* country = Set(c.state, c.development, c.population, 2000);
    EXPECT_EQ(PopulationService::GetPopulationChange(country), c.change);
  }
}

TEST_F(PopulationTest, CollapseThresholds) {
  struct Case {
    PS state;
    int population, start;
    bool collapsed;
  };
  // Corrupted and democratic countries collapse at 20 % of the start (400 of 2000), lost ones
  // count as collapsed up to 40 % (800). Both limits are inclusive. A start of 0 never collapses,
  // though 0 would equal its own limit.
  for (Case c : {Case{PS::CORRUPTED, 400, 2000, true}, Case{PS::CORRUPTED, 401, 2000, false},
                 Case{PS::DEMOCRATIC, 400, 2000, true}, Case{PS::LOST, 800, 2000, true},
                 Case{PS::LOST, 801, 2000, false}, Case{PS::CORRUPTED, 0, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << engine::EnumName(c.state) << " " << c.population << "/" << c.start);
    EXPECT_EQ(PopulationService::IsLostPopulation(Set(c.state, 5, c.population, c.start)), c.collapsed);
  }
}

TEST_F(PopulationTest, CollapseSendsTheLeaderOutAndLocksTheCountry) {
  Country* charlie = Set(PS::CORRUPTED, 5, 400, 2000);
  PopulationService::ConvertToLostBecauseOfLackOfPopulation(charlie);
  EXPECT_TRUE(charlie->HasStatus(CountryStatuses::LOST_POPULATION_LOCKED));
  EXPECT_FALSE(L("CHARLIE")->IsInPower());
  // The successor's state is only noted here; the country gets its lost leader when the exits
  // finish below.
  EXPECT_EQ(L("CHARLIE")->data->successorState, PS::LOST);
  auto memo = Message("lostBecauseOfPopulationDecrease");
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->TitleText(), "Charlie Lost: Population Collapse");
  EXPECT_EQ(memo->MessageText(),
            "We have lost control of Charlie.The country has had enough, starvation and death has lead to a state "
            "which cannot be corrupted. The population has decreased so much that it can not be corrupted, a strong "
            "leader could have balanced this.\n\n");
  FinishExits();
  EXPECT_EQ(L("CHARLIE")->data->state, PS::LOST);

  // The HQ country's collapse changes nothing.
  Country* bravo = C("BRAVO");
  Make("BRAVO", PS::CORRUPTED);
  SetHomeland("BRAVO");
  bravo->data->startPopulationThousands = 2000;
  bravo->data->populationThousands = 100;
  // Counted after the state change and the choice of homeland, so only messages from the collapse
  // call could alter it. At 5 % of its start, BRAVO is kept from collapsing by being the homeland.
  const std::size_t messages = History().size();
  PopulationService::ConvertToLostBecauseOfLackOfPopulation(bravo);
  EXPECT_TRUE(L("BRAVO")->IsInPower());
  EXPECT_FALSE(bravo->HasStatus(CountryStatuses::LOST_POPULATION_LOCKED));
  EXPECT_EQ(History().size(), messages);
}

TEST_F(PopulationTest, RecoveryForecast) {
  Country* charlie = Set(PS::LOST, 5, 700, 2000);
  EXPECT_EQ(PopulationService::GetMinimumPopulation(charlie), 800);
  // Four years reach only 784, still under 800, so the fifth is needed: 5 × 12 = 60 months.
  EXPECT_EQ(PopulationService::MonthsUntilPopulationRecovered(charlie), 60);  // 700 + 5 × 21 = 805
  charlie->data->populationThousands = 800;
  EXPECT_EQ(PopulationService::MonthsUntilPopulationRecovered(charlie), 0);
  Set(PS::CORRUPTED, 5, 700, 2000);
  // A corrupted country shrinks and would never get there; the forecast then gives 600 months.
  EXPECT_EQ(PopulationService::MonthsUntilPopulationRecovered(charlie), 600);
}

}  // namespace
}  // namespace graft::testing
