// Elections: when one is due, the replacement roll, the message, and the shorter wait
// after a leader is planted.
#include "RulesFixture.h"
#include "world/CountryTimeChange.h"
#include "world/ElectionService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

class ElectionTest : public RulesFixture {
 protected:
  Country* Democracy(int period, int monthsInPower) {
    Make("CHARLIE", PS::DEMOCRATIC);
    Country* c = C("CHARLIE");
    c->data->monthsBetweenElection = period;
    L("CHARLIE")->data->monthsInPower = monthsInPower;
    return c;
  }
};

TEST_F(ElectionTest, DueMonthsAndTheWaitToTheNext) {
  struct Case {
    int p;
    bool due;
    int wait;
  };
  for (Case c : {Case{0, false, 48}, Case{47, false, 1}, Case{48, true, 48}, Case{50, false, 46},
                 Case{95, false, 1}, Case{96, true, 0}, Case{100, true, 0}}) {
    SCOPED_TRACE(c.p);
    Country* charlie = Democracy(48, c.p);
    EXPECT_EQ(ElectionService::IsElectionDue(charlie), c.due);
    EXPECT_EQ(ElectionService::GetMonthsUntilNextElection(charlie), c.wait);
  }
  // Without a leader piece no election is ever due.
  C("CHARLIE")->RemoveMyWorldLeader();
  EXPECT_FALSE(ElectionService::IsElectionDue(C("CHARLIE")));
}

TEST_F(ElectionTest, ReplacedHalfTheTimeAtTheFirstAndAlwaysAtTheSecond) {
  const auto stays = SeedWhere([] { return engine::Random::Value() <= 0.5f; });
  const auto goes = SeedWhere([] { return engine::Random::Value() > 0.5f; });
  Country* charlie = Democracy(48, 48);
  engine::Random::InitState(stays);
  EXPECT_FALSE(ElectionService::ShouldElectNewLeader(charlie));
  engine::Random::InitState(goes);
  EXPECT_TRUE(ElectionService::ShouldElectNewLeader(charlie));
  Democracy(48, 96);
  engine::Random::InitState(stays);
  EXPECT_TRUE(ElectionService::ShouldElectNewLeader(charlie));
  Democracy(48, 60);
  EXPECT_FALSE(ElectionService::ShouldElectNewLeader(charlie));
}

TEST_F(ElectionTest, DrawnPeriodsStayWithinTenMonthsBelowTheTuning) {
  int low = 1000, high = 0;
  for (int i = 0; i < 2000; ++i) {
    const int m = ElectionService::GetRandomizedMonthsBetweenElection();
    low = std::min(low, m);
    high = std::max(high, m);
  }
  EXPECT_EQ(low, 38);
  EXPECT_EQ(high, 48);
}

// The calendar: a leader past his first election (p = M survived) counts his months on day
// 10 and is replaced on the day 4 after they reach 2M.
TEST_F(ElectionTest, ReplacedOnTheCalendarAtTwiceThePeriod) {
  Country* charlie = Democracy(3, 4);
  const std::string first = L("CHARLIE")->GetFullName();
  const std::string fancy = L("CHARLIE")->GetFancyName();
  RunToDay(11);  // 10 January: p = 5
  EXPECT_EQ(L("CHARLIE")->data->monthsInPower, 5);
  RunMonths(1);  // 4 February: still 5; 10 February: 6
  EXPECT_TRUE(L("CHARLIE")->IsInPower());
  EXPECT_EQ(L("CHARLIE")->data->monthsInPower, 6);
  RunToDay(5);   // 4 March: p = 6 = 2M
  EXPECT_FALSE(L("CHARLIE")->IsInPower());
  EXPECT_EQ(L("CHARLIE")->data->successorState, PS::DEMOCRATIC);
  auto memo = Message("DemocraticReplacedThroughElection");
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->TitleText(), fancy + " is being replaced!");
  EXPECT_EQ(memo->MessageText(),
            "<b>" + first +
                "</b> leader of <color=#2E732E><b>Charlie</b></color> has been replaced in an election! You see, in "
                "democratic countries they have steering elections, bwhahaha! \n\n .. anyways, replacement is good for "
                "us, they forget a little about the past and have to sort of start over.");
  EXPECT_FALSE(memo->DisplayPreview);
  EXPECT_FLOAT_EQ(memo->DelaySeconds, 1.0f);
  FinishExits();
  ASSERT_NE(L("CHARLIE"), nullptr);
  EXPECT_NE(L("CHARLIE")->GetFullName() + L("CHARLIE")->gameObject()->name(), first);
  EXPECT_EQ(L("CHARLIE")->data->state, PS::DEMOCRATIC);
  EXPECT_EQ(L("CHARLIE")->data->monthsInPower, 0);
  EXPECT_EQ(charlie->data->monthsWithState, 0);

  // Every later election, in any country, has the short message.
  Make("ALPHA", PS::DEMOCRATIC);
  const std::string second = L("ALPHA")->GetFullName();
  ElectionService::ElectAndNotify(C("ALPHA"));
  auto later = Message("DemocraticReplacedThroughElection");
  EXPECT_EQ(later->TitleText(), second + " Replaced!");
  EXPECT_EQ(later->MessageText(),
            "<b>" + second + "</b> leader of <color=#2E732E><b>Alpha</b></color> has been replaced in an election.");
  EXPECT_FALSE(later->FocusPosition.has_value());
}

TEST_F(ElectionTest, PlantingBringsTheElectionCloser) {
  struct Case {
    int monthsToElection, rank, wait;
  };
  // Two months away: ceil(0.275 × 2) is 1, so the wait shortens to 1 (never lengthens).
  for (Case c : {Case{20, 10, 6}, Case{20, 20, 3}, Case{2, 10, 1}, Case{20, 0, 6}, Case{40, 20, 6}, Case{1, 20, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.monthsToElection << " months, rank " << c.rank);
    Country* charlie = Democracy(48, 48 - c.monthsToElection);
    EXPECT_EQ(ElectionService::GetMonthsUntilElectionAfterPlanting(charlie, c.rank), c.wait);
    ElectionService::ShortenElectionTimeAfterPlanting(charlie, c.rank);
    EXPECT_EQ(ElectionService::GetMonthsUntilNextElection(charlie), c.wait);
  }
  // Past the first election, the wait is counted toward the second.
  Country* charlie = Democracy(48, 60);  // 36 months to 96
  ElectionService::ShortenElectionTimeAfterPlanting(charlie, 20);
  EXPECT_EQ(L("CHARLIE")->data->monthsInPower, 90);
}

}  // namespace
}  // namespace graft::testing
