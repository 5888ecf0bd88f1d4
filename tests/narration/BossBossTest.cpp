// The employer's month over the fixture world: milestone memos, the HQ-move warning, the
// yearly remark, the corrupted successor and the bounties.
#include <gtest/gtest.h>

#include "../operations/CovertFixture.h"
#include "core/Phases.h"
#include "core/records/PoliceData.h"
#include "headquarters/HQService.h"
#include "leaders/StatusService.h"
#include "narration/BossBoss.h"
#include "narration/BossBossService.h"
#include "narration/BossBossTexts.h"
#include "narration/BountyService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Checks the employer's monthly work: milestone memos, the warning to move the headquarters, the
// yearly remark, the corrupted successor and the bounties. The tests change leaders, date, money
// or log directly, call the service, and then look for the stored message by its key or read the
// employer's data. Bounties and commented milestones live in that data, while the WANTED status
// sits on the leader, so a bounty's end has to show in both places. After leaders change,
// FinishExits runs before the corrupted share or a successor is asked for.
class BossBossTest : public CovertFixture {
 protected:
  static BossBoss* Boss() { return HQService::GetBossBoss(); }
  static std::vector<Bounty>& Bounties() { return Boss()->data->bounties; }
  static bool Contains(const std::vector<std::string>& pool, const std::string& s) {
    return std::find(pool.begin(), pool.end(), s) != pool.end();
  }
  static bool Wanted(const std::string& f) {
    const auto& s = L(f)->data->statuses;
    return std::find(s.begin(), s.end(), LeaderStatuses::WANTED) != s.end();
  }
  // Sets the year by hand, so that a test can place an entry in the current year or an earlier one
  // without moving the clock.
  static void Log(std::shared_ptr<LogEntry> e, int year) {
    e->year = year;
    PlayerService::GetPlayerHistoryData()->log.push_back(std::move(e));
  }
};

TEST_F(BossBossTest, MilestonesGiveOneMemoForTheHighestAndSilenceTheSkipped) {
  struct Case {
    int percent;
    std::vector<int> commented, expectedAfter;
    // Zero stands for no memo.
    int memo;
  };
  // The last row shows that the highest uncommented milestone is sought, not the highest reached:
  // 90 is in the list already, so 100 percent gives 75, and 25, 50 and 75 are added behind the 90.
  const std::vector<Case> cases{
      {20, {}, {}, 0},
      {80, {}, {25, 50, 75}, 75},  // a jump from 20 to 80: one memo, for 75
      {49, {25, 50}, {25, 50}, 0},  // fell below 50 and rose again: no second memo
      {90, {25, 50, 75}, {25, 50, 75, 90}, 90},
      {100, {90}, {90, 25, 50, 75}, 75},
  };
  for (const auto& c : cases) {
    auto list = c.commented;
    const int m = BossBossService::GetHighestReachedUncommentedMilestone(c.percent, list);
    EXPECT_EQ(m, c.memo) << c.percent;
    if (m) BossBossService::MarkMilestonesUpTo(m, list);
    // Compares order as well as content, so new milestones must be appended in rising order.
    EXPECT_EQ(list, c.expectedAfter) << c.percent;
  }
}

TEST_F(BossBossTest, TheMilestoneMemoIsKeyedByItsMilestoneAndNinetyHasItsExactVariant) {
  for (const char* f : {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT"}) Make(f, PS::CORRUPTED);
  FinishExits();
  // The result is dropped; the call is made to work out the share anew before the check uses it.
  // Six of eight is 75 percent.
  WorldService::GetCorruptedCountriesPercent(false);  // 6 of 8
  BossBossService::CreateCorruptionCheckNotification(Boss()->data.get());
  auto memo = Message("boss_boss_corruption_75");
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->TitleText(), "The globe is bending");
  // The skipped 25 and 50 are marked with the 75, or later checks would send memos for them after
  // the higher one.
  EXPECT_EQ(Boss()->data->corruptionMilestonesCommented, (std::vector<int>{25, 50, 75}));
  BossBossService::CreateCorruptionCheckNotification(Boss()->data.get());
  EXPECT_EQ(Count("boss_boss_corruption_75"), 1);

  // The second argument is the real share: the wording for exactly 90 differs from the one that
  // goes on to name 91.
  const auto at90 = boss_texts::MilestoneVariants(90, 90, "C", "K", "H");
  const auto at91 = boss_texts::MilestoneVariants(90, 91, "C", "K", "H");
  EXPECT_EQ(at90[1].rfind("A clean NINETY percent.", 0), 0u);
  EXPECT_EQ(at91[1].rfind("Ninety percent. <b>91%</b>, if we are being precise.\n\n", 0), 0u);
  // 60 is not one of the milestones with texts of their own, so it gets the general title and a
  // single variant.
  EXPECT_EQ(BossBossService::CreateCorruptionMilestoneTitle(60), "Corruption is spreading");
  EXPECT_EQ(boss_texts::MilestoneVariants(60, 61, "C", "K", "H"), std::vector<std::string>{"<b>61%</b> of the world is now C."});
}

TEST_F(BossBossTest, TheHQMoveWarningComesOnlyWhenTheBribesAreOutOfReachOnceADay) {
  Make("CHARLIE", PS::CORRUPTED);  // DELTA's one neighbour
  FinishExits();
  PoliceData chopper;
  chopper.name = "Officer Kane";
  chopper.countryTargetName = "DELTA";
  PoliceData elsewhere;
  elsewhere.countryTargetName = "ALPHA";
  // Each entry pairs a chopper with its bribe. The second, at nine million, is beyond the player's
  // money throughout, yet brings no warning because it heads for ALPHA and not for the homeland.
  const std::vector<BossBossService::Chopper> live{{&chopper, 2'000'000}, {&elsewhere, 9'000'000}};
  int cost = 0;
  // The budget is the sum the player holds further down, one short of the bribe. The price of the
  // move comes back through the second argument and is used again at the end.
  ASSERT_EQ(BossBossService::FindCheapestHQMoveTarget(1'999'999, cost), C("CHARLIE"));
  ASSERT_GT(cost, 0);

  PlayerService::GetPlayerData()->money = 2'000'000;  // exactly the bribe: no warning
  BossBossService::WarnIfHQMoveRecommended(&chopper, live);
  // The date is part of the key, so a repeat on the same day meets the same key and another day
  // gets a new one.
  const std::string key = engine::Format("boss_hq_move_warning_{0}_{1}_{2}", TimeService::GetCurrentYear(),
                                         TimeService::GetCurrentMonth(), TimeService::GetCurrentDay());
  EXPECT_FALSE(Message(key));

  PlayerService::GetPlayerData()->money = 1'999'999;
  BossBossService::WarnIfHQMoveRecommended(&elsewhere, live);  // not bound for the homeland
  EXPECT_FALSE(Message(key));
  BossBossService::WarnIfHQMoveRecommended(&chopper, live);
  BossBossService::WarnIfHQMoveRecommended(&chopper, live);
  auto memo = Message(key);
  ASSERT_TRUE(memo);
  EXPECT_EQ(Count(key), 1);
  EXPECT_EQ(memo->TitleText(), "Move HQ before they find us");
  EXPECT_EQ(memo->CountryLink, "CHARLIE");
  // Searching from position zero and expecting zero tests how the text begins; the price after it
  // is left open.
  EXPECT_EQ(memo->MessageText().rfind("Bribing <b>Officer Kane</b> would cost <b>", 0), 0u) << memo->MessageText();

  // Nothing affordable: no target, no warning.
  EXPECT_EQ(BossBossService::FindCheapestHQMoveTarget(cost - 1, cost), nullptr);
}

TEST_F(BossBossTest, TheYearlyRemarkComesFromThePoolTheLogCallsFor) {
  const int year = TimeService::GetCurrentYear();
  EXPECT_TRUE(Contains(boss_texts::PoolA6(), BossBossService::CreateComment()));  // no log, first year
  // An entry from last year alone is enough to leave the first-year pool.
  Log(std::make_shared<BribeLogEntry>("ALPHA", "A", true), year - 1);
  EXPECT_TRUE(Contains(boss_texts::PoolQ(), BossBossService::CreateComment()));  // only earlier years
  Log(std::make_shared<AssassinationLogEntry>("BRAVO", "B", false), year);
  Log(std::make_shared<AssassinationLogEntry>("BRAVO", "B", false), year);
  EXPECT_TRUE(Contains(boss_texts::PoolR(), BossBossService::CreateComment()));  // two misses say nothing
  // The third miss in the same country is the one that counts as a happening.
  Log(std::make_shared<AssassinationLogEntry>("BRAVO", "B", false), year);
  EXPECT_TRUE(Contains(boss_texts::AssassinationFailures("Bravo", 3), BossBossService::CreateComment()));

  // One success and two refusals in one country: both a success and a refusal line.
  std::vector<std::string> happenings;
  // Owns the entries while the evaluation works on the plain pointers collected below.
  std::vector<std::shared_ptr<LogEntry>> owned{std::make_shared<BribeLogEntry>("ECHO", "E", true),
                                                std::make_shared<BribeLogEntry>("ECHO", "E", false),
                                                std::make_shared<BribeLogEntry>("ECHO", "E", false)};
  std::vector<const LogEntry*> logs;
  for (auto& e : owned) logs.push_back(e.get());
  BossBossService::EvaluateBribes(happenings, logs);
  // The success line comes first and the refusal line second, whatever their numbers.
  ASSERT_EQ(happenings.size(), 2u);
  EXPECT_TRUE(Contains(boss_texts::BribeSuccesses("Echo", 1), happenings[0]));
  EXPECT_TRUE(Contains(boss_texts::BribeRefusals("Echo"), happenings[1]));
  EXPECT_EQ(BossBossService::FormatCountryList({"A", "B", "C"}), "A, B, and C");
  EXPECT_EQ(BossBossService::FormatCountryList({"A", "B"}), "A and B");
}

TEST_F(BossBossTest, AWaitingPlantIsTheCorruptedSuccessor) {
  Country* bravo = C("BRAVO");
  // A copy, so renaming the plant leaves ALPHA's own leader as he is.
  WorldLeaderData plant = *L("ALPHA")->data;
  plant.firstname = "Planted";
  plant.state = PS::CORRUPTED;
  bravo->data->plantedLeader = plant;
  // The plant is stored before the wipe, so the replacement finds him waiting for the empty seat.
  bravo->WipeMyWorldLeader();
  FinishExits();
  auto task = BossBossService::CreateWorldLeaderReplacement(bravo);
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task, 200));
  task.Result();
  ASSERT_TRUE(L("BRAVO"));
  EXPECT_EQ(L("BRAVO")->data->state, PS::CORRUPTED);
  EXPECT_EQ(L("BRAVO")->data->firstname, "Planted");
}

TEST_F(BossBossTest, BountiesArePlacedWithCertaintyUntilTheFirstClaimAndCapAtFourLive) {
  EXPECT_FALSE(BountyService::CanCreateBounty());  // phase locked
  PhaseService::Unlock(Phases::BOUNTIES);
  SetDate(1, 1962);  // months since start 25
  EXPECT_FALSE(BountyService::CanCreateBounty());
  // The start month counts as 1, so February 1962 is month 26, the first in which a bounty may be
  // created.
  SetDate(2, 1962);
  EXPECT_TRUE(BountyService::CanCreateBounty());
  EXPECT_TRUE(BountyService::ShouldCreateBounty());  // none live, none claimed
  // With none live and none claimed there is no roll, so one monthly change must place exactly one
  // bounty.
  Boss()->MonthlyChange();
  ASSERT_EQ(Bounties().size(), 1u);
  // The strongest democracy: no suspicious leader, no alliance, no mine.
  const std::string first = Bounties()[0].targetFormatName;
  EXPECT_TRUE(Wanted(first));
  auto memo = Message("bounty_democratic");
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->CountryLink, first);
  EXPECT_NE(memo->MessageText().find("needs to get rid of their democracy."), std::string::npos);

  for (int i = 0; i < 3; ++i) BountyService::CreateBountyWithDialog(Boss());
  EXPECT_EQ(Bounties().size(), 4u);  // a fourth joins three
  EXPECT_EQ(Count("bounty_democratic"), 4);  // stored each time; shown once by its key
  EXPECT_FALSE(BountyService::CanCreateBounty());

  // After a claim: a roll, 12 % with fewer than two live, 6 % with more.
  BountyService::ClaimBounty(first);
  // From here on the claim turns certainty into a roll, even when the list is empty again.
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::BountyClaimed), 1);
  Bounties().clear();
  const auto rate = [](int live) {
    // The invented country does no harm, as just the number of live bounties matters to the roll.
    // Asking adds no bounty, so that number stays fixed over the 4000 tries.
    Bounties().assign(static_cast<std::size_t>(live), Bounty{"NOWHERE", 1});
    int placed = 0;
    for (int i = 0; i < 4000; ++i) placed += BountyService::ShouldCreateBounty();
    return placed / 4000.0;
  };
  // The accepted ranges, 0.095 to 0.145 and 0.04 to 0.08, do not overlap, so the two chances
  // cannot be mistaken for each other.
  EXPECT_NEAR(rate(0), 0.12, 0.025);
  EXPECT_NEAR(rate(2), 0.06, 0.02);
}

TEST_F(BossBossTest, ABountyPaysOnClaimAndEndsWithoutPayOtherwise) {
  WorldService::GetCorruptedCountriesPercent(false);
  const int p = WorldService::GetCorruptedCountriesPercent(true);
  const int payment = C("ALPHA")->GetPayment();
  // At 25 percent corrupted, for example, the middle term is 200000. The second argument
  // multiplies the payment part alone, which the next check shows by the difference between 2 and
  // 1.
  EXPECT_EQ(BountyService::GetBountyPrice(C("ALPHA"), 1), 400000 + 8000 * p + payment * 68);
  EXPECT_EQ(BountyService::GetBountyPrice(C("ALPHA"), 2) - BountyService::GetBountyPrice(C("ALPHA"), 1),
            payment * 68);

  BountyService::StartBounty(L("ALPHA"), 500000, Boss());
  // The second start changes nothing, not even the price: the claim below pays the first 500000.
  BountyService::StartBounty(L("ALPHA"), 900000, Boss());  // one per country
  ASSERT_EQ(Bounties().size(), 1u);
  EXPECT_TRUE(BountyService::HasBounty("ALPHA"));
  // Names are compared with their case.
  EXPECT_FALSE(BountyService::HasBounty("alpha"));
  const long long before = Money();
  BountyService::ClaimBounty("ALPHA");
  EXPECT_EQ(Money(), before + 500000);
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::BountyTotalPrice), 500000);
  EXPECT_FALSE(BountyService::HasBounty("ALPHA"));
  EXPECT_TRUE(MegaMessageShown("BOUNTY CLAIMED " + EconomyService::ProperFormat(500000, true)));

  // Taken any other way: the clean-up drops the bounty and WANTED, and pays nothing.
  BountyService::StartBounty(L("BRAVO"), 700000, Boss());
  const long long mid = Money();
  // The change of state runs the clean-up by itself; no claim is made, so the 700000 stay unpaid.
  L("BRAVO")->ChangePoliticalState(PS::LOST);
  EXPECT_FALSE(BountyService::HasBounty("BRAVO"));
  EXPECT_EQ(Money(), mid);
  EXPECT_FALSE(Wanted("BRAVO"));
}

}  // namespace
}  // namespace graft::testing
