// The leader's day-10 step and yearly forgetting, and the promotion of corrupted leaders
// through the ranks with and without the leader academy.
#include "../world/RulesFixture.h"
#include "engine/core/Log.h"
#include "headquarters/HQ.h"
#include "leaders/RankService.h"
#include "core/records/WorldLeaderConfig.h"
#include "leaders/WorldLeaderTimeChange.h"
#include "operations/Police.h"
#include "operations/PoliceService.h"
#include "world/World.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Checks the monthly and yearly steps of a leader: time in power, mood, promotion, the chance of
// calling police and the fading of suspicions. Day and YearChange call the step component directly
// for a single step, while PromotionSteps runs whole months of the calendar to see when ranks
// really rise. Corrupted prepares BRAVO with a chosen rank and countdown and returns its live
// record, which the tests go on changing between steps.
class PromotionTest : public RulesFixture {
 protected:
  static WorldLeaderTimeChange* Step(const std::string& f) {
    return L(f)->gameObject()->GetComponent<WorldLeaderTimeChange>();
  }
  // Bypasses the calendar: one leader gets one event and nothing else in the world moves, so a
  // test can repeat day 10 as often as it likes.
  static void Day(const std::string& f, int day) { Step(f)->DayChange(TimeChangedEvent{day, 1, 1960}); }
  // Writes the upgrade straight into the headquarters' record, without going through a purchase.
  static void BuyAcademy() {
    engine::Scene::FindByName("HQ")->GetComponent<HQ>()->data->upgradesBought.push_back(UpgradeNames::LEADER_ACADEMY);
  }
  // BRAVO corrupted and kept in power (the HQ country never loses discipline).
  WorldLeaderData& Corrupted(int rank, int countdown) {
    Make("BRAVO", PS::CORRUPTED);
    SetHomeland("BRAVO");
    auto& d = *L("BRAVO")->data;
    d.rank = rank;
    d.monthsUntilPromotion = countdown;
    // The status is taken off whatever Make left there, so finding it later proves that a
    // promotion added it.
    std::erase(d.statuses, LeaderStatuses::SUPER_CORRUPTED);
    return d;
  }
  // The day-10 steps (from 1) on which the rank rose, over `months` months of the calendar.
  std::vector<int> PromotionSteps(int months) {
    std::vector<int> steps;
    int rank = L("BRAVO")->data->rank;
    for (int step = 1; step <= months; ++step) {
      RunMonths(1);
      // A rise is found by comparing with the rank after the previous month, so the step number is
      // the month in which it happened.
      if (L("BRAVO")->data->rank != rank) steps.push_back(step);
      rank = L("BRAVO")->data->rank;
    }
    return steps;
  }
};

TEST_F(PromotionTest, CountdownAndTheTopRank) {
  auto& d = Corrupted(20, 5);
  // Rank 20 is the top: the answer is no, and the countdown is left alone instead of running down.
  EXPECT_FALSE(RankService::ShouldBePromoted(L("BRAVO")));
  EXPECT_EQ(d.monthsUntilPromotion, 5);
  d.rank = 3;
  // The countdown is tested before it is lowered. At 0 the answer is yes and it drops to -1; at 1
  // the answer is no and it drops to 0, so the yes comes one call later.
  d.monthsUntilPromotion = 0;
  EXPECT_TRUE(RankService::ShouldBePromoted(L("BRAVO")));
  EXPECT_EQ(d.monthsUntilPromotion, -1);
  d.monthsUntilPromotion = 1;
  EXPECT_FALSE(RankService::ShouldBePromoted(L("BRAVO")));
  EXPECT_EQ(d.monthsUntilPromotion, 0);
}

TEST_F(PromotionTest, NextCountdownByRankWithAndWithoutTheAcademy) {
  auto& d = Corrupted(1, 0);
  // Without the academy the wait is 8 + 2 × rank, so rank 19 gives 8 + 38 = 46. With it the wait
  // is 8 + rank, so rank 19 gives 27.
  for (auto [rank, plain, academy] : {std::tuple{2, 12, 10}, {8, 24, 16}, {19, 46, 27}, {20, 48, 18}}) {
    d.rank = rank;
    EXPECT_EQ(RankService::CalculateMonthsUntilNextPromotion(L("BRAVO")), plain) << rank;
  }
  BuyAcademy();
  for (auto [rank, plain, academy] : {std::tuple{2, 12, 10}, {8, 24, 16}, {19, 46, 27}}) {
    d.rank = rank;
    EXPECT_EQ(RankService::CalculateMonthsUntilNextPromotion(L("BRAVO")), academy) << rank;
    // The calculation does more than return the number: it also stores it as the leader's new
    // countdown.
    EXPECT_EQ(d.monthsUntilPromotion, academy);
  }
  // Announced at the first promotion of the run only.
  EXPECT_EQ(Count("academyinitiation"), 1);
  auto note = Message("academyinitiation");
  ASSERT_TRUE(note);
  const std::string name = L("BRAVO")->GetFullName();
  EXPECT_EQ(note->TitleText(), name + " of Bravo has started the leader academy!");
  EXPECT_EQ(note->MessageText(),
            "I am honoured to be one of the first in the glorious leader academy, this will greatly reduce the time it "
            "takes for me to climb in ranks and I will be able to squeeze.. I mean lead the "
            "<color=#BF2E2E>Bravo</color> in a better manner!\n\n~~ " +
                name + ", <color=#BF2E2E>Bravo</color>");
  EXPECT_EQ(note->Mode, Notification::DisplayMode::LeaderMessage);
  EXPECT_EQ(note->PortraitCountryFormatName, std::optional<std::string>("BRAVO"));
}

// On the calendar a new countdown of N promotes on the (N + 1)-th day 10: from rank 3 with
// 8 months, on step 9; then 8 + 2 × 4 = 16 (17 steps) and 8 + 2 × 5 = 18 (19 steps); with
// the academy 8 + 4 and 8 + 5.
TEST_F(PromotionTest, PromotedOnTheRightMonths) {
  Corrupted(3, 8);
  // After step 45 the leader has rank 6 and waits 8 + 2 × 6 = 20 months, so the next rise would
  // come at step 66, beyond the 50 that are run.
  EXPECT_EQ(PromotionSteps(50), (std::vector<int>{9, 26, 45}));
  EXPECT_EQ(L("BRAVO")->data->rank, 6);

  Corrupted(3, 8);
  // The countdown of 8 is already running, so the academy does not shorten it and the first rise
  // is again on step 9. The later gaps shrink to 13 and 14 steps.
  BuyAcademy();
  EXPECT_EQ(PromotionSteps(40), (std::vector<int>{9, 22, 36}));
}

TEST_F(PromotionTest, SuperCorruptedFromRankEight) {
  // A countdown of 0 makes the very next day 10 a promotion, here from 7 to 8, the rank at which
  // the status begins.
  auto& d = Corrupted(7, 0);
  Day("BRAVO", 10);
  EXPECT_EQ(d.rank, 8);
  // The new countdown uses the rank just reached: 8 + 2 × 8 = 24.
  EXPECT_EQ(d.monthsUntilPromotion, 24);
  EXPECT_TRUE(L("BRAVO")->HasStatus(LeaderStatuses::SUPER_CORRUPTED));
  auto memo = Message("superCorruptedPromotion");
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->TitleText(), "A Super Leader has grown in power!");
  const std::string sc = "<color=#BF2E2E>super corrupted</color>";
  EXPECT_EQ(memo->MessageText(), "Tears of joy! <b>" + L("BRAVO")->GetFancyName() +
                                     "</b>, leader of <b><color=#BF2E2E>Bravo</color></b> has become " + sc +
                                     ". Leaders become this after reaching the title of <b>Count</b> (Rank <b>8</b>)."
                                     "\n\nA " + sc +
                                     " leader stops monthly discipline loss and fully blocks influence from "
                                     "democratic nations.");
  EXPECT_EQ(memo->CountryLink, "BRAVO");
  EXPECT_FALSE(memo->DisplayPreview);
  EXPECT_EQ(memo->DisplayNumberOfTimes, 1);

  // From 8 to 9 only the number on the icon changes.
  d.monthsUntilPromotion = 0;
  Day("BRAVO", 10);
  EXPECT_EQ(d.rank, 9);
  // The status must not be added a second time when a leader who has it rises further.
  EXPECT_EQ(std::count(d.statuses.begin(), d.statuses.end(), LeaderStatuses::SUPER_CORRUPTED), 1);
  EXPECT_EQ(Count("superCorruptedPromotion"), 1);

  // Promoted to 7 nothing; a second leader reaching 8 in the run gets the status, and its
  // memo is not shown again.
  Make("CHARLIE", PS::CORRUPTED);
  auto& c = *L("CHARLIE")->data;
  c.rank = 6;
  c.monthsUntilPromotion = 0;
  std::erase(c.statuses, LeaderStatuses::SUPER_CORRUPTED);
  Day("CHARLIE", 10);
  EXPECT_FALSE(L("CHARLIE")->HasStatus(LeaderStatuses::SUPER_CORRUPTED));
  // The rise to 7 started a new countdown, which is put back to 0 so that the next step promotes
  // again.
  c.monthsUntilPromotion = 0;
  Day("CHARLIE", 10);
  EXPECT_EQ(c.rank, 8);
  EXPECT_TRUE(L("CHARLIE")->HasStatus(LeaderStatuses::SUPER_CORRUPTED));
  // The memo may be shown once in a run, and BRAVO used that up, so the count in the player's
  // history stays at 1.
  EXPECT_EQ(PlayerService::GetPlayerHistoryData()->GetNotificationCount("superCorruptedPromotion"), 1);
}

TEST_F(PromotionTest, OnlyDayTenAndOnlyInOffice) {
  Make("ALPHA", PS::LOST);
  auto& lost = *L("ALPHA")->data;
  lost.monthsInPower = 3;
  lost.mood = 10;
  // The days on either side of 10 change nothing, so the month is counted once and not once a day.
  Day("ALPHA", 9);
  Day("ALPHA", 11);
  EXPECT_EQ(lost.monthsInPower, 3);
  Day("ALPHA", 10);
  EXPECT_EQ(lost.monthsInPower, 4);
  // The mood rise belongs to democratic leaders; this one has lost power and stays at 10 although
  // that is below 50.
  EXPECT_EQ(lost.mood, 10);

  auto& d = Corrupted(3, 0);
  C("BRAVO")->ReplaceLeader(PS::CORRUPTED);
  Day("BRAVO", 10);
  EXPECT_EQ(d.rank, 3);
  EXPECT_EQ(d.monthsUntilPromotion, 0);
}

TEST_F(PromotionTest, DemocraticMoodRisesToFiftyWithoutALogLine) {
  Make("ALPHA", PS::DEMOCRATIC);
  auto& d = *L("ALPHA")->data;
  engine::LogCapture log;
  // One point per step and never past 50: 49 becomes 50, while 50 and 80 stay. A mood above the
  // limit is not pulled down to it.
  for (auto [before, after] : {std::pair{49, 50}, {50, 50}, {80, 80}, {-1, 0}}) {
    d.mood = before;
    Day("ALPHA", 10);
    EXPECT_EQ(d.mood, after) << before;
  }
  // The last case left the mood at 0, which counts as neutral.
  EXPECT_EQ(L("ALPHA")->GetMyMood(), WorldLeaderMoods::Neutral);
  EXPECT_FALSE(log.Contains("[Mood]"));
}

TEST_F(PromotionTest, ChanceOfCallingAGuardian) {
  Make("ALPHA", PS::DEMOCRATIC);
  auto* step = Step("ALPHA");
  auto& d = *L("ALPHA")->data;
  auto& world = *WorldService::GetWorld()->data;
  struct Case {
    bool alliance;
    int aggression, mood;
    float chance;
  };
  // Without an alliance, a mood of 0 or below gives 0.004 and a mood of 1 gives nothing. With one,
  // aggression of 40, 50 and 70 gives one, two and three times 0.0022, and at 70 this replaces the
  // mood's 0.004 instead of adding to it. At 30 the alliance brings nothing, so the bad mood
  // counts again.
  for (Case c : {Case{false, 10, 0, 0.004f}, Case{false, 10, 1, 0.0f}, Case{true, 40, 10, 0.0022f},
                 Case{true, 50, 10, 0.0044f}, Case{true, 70, -5, 0.0066f}, Case{true, 30, -5, 0.004f}}) {
    SCOPED_TRACE(::testing::Message() << c.alliance << " " << c.aggression << " " << c.mood);
    // Cleared for each case, or the alliance of an earlier one would still be there.
    std::erase(C("ALPHA")->data->statuses, CountryStatuses::HAS_ALLIANCE);
    if (c.alliance) C("ALPHA")->data->statuses.push_back(CountryStatuses::HAS_ALLIANCE);
    world.worldAggression = c.aggression;
    d.mood = c.mood;
    EXPECT_FLOAT_EQ(step->GetPoliceChance(), c.chance);
  }
  // With every police slot taken no roll is made: the generator is left as it was.
  while (!PoliceService::IsMaxAmountPoliceOut())
    PoliceService::Register(engine::GameObject::Create("Chopper")->AddComponent<Police>());
  engine::Random::InitState(99);
  EXPECT_FALSE(step->ShouldRandomlySpawnPolice());
  // If a roll had been made, this would be the second number after the seed and would differ from
  // the first one drawn below.
  const auto next = engine::Random::NextU32();
  engine::Random::InitState(99);
  EXPECT_EQ(engine::Random::NextU32(), next);
}

TEST_F(PromotionTest, ANewYearForgetsOneSuspicion) {
  Make("ALPHA", PS::DEMOCRATIC);
  SetHomeland("GOLF");
  auto& d = *L("ALPHA")->data;
  auto* step = Step("ALPHA");
  // An empty history is left as it is; there is nothing to forget.
  step->YearChange(TimeChangedEvent{1, 1, 1961});
  EXPECT_TRUE(d.suspectedCountriesHistory.empty());
  d.suspectedCountriesHistory = {"GOLF", "HOTEL", "GOLF"};
  d.statuses.push_back(LeaderStatuses::SUSPICIOUS);
  step->YearChange(TimeChangedEvent{1, 1, 1961});
  // One entry goes each year, not each mention of the same country: three entries leave two,
  // although GOLF was listed twice.
  EXPECT_EQ(d.suspectedCountriesHistory.size(), 2u);
  d.suspectedCountriesHistory = {"HOTEL"};  // no suspicion of the homeland left once it goes
  step->YearChange(TimeChangedEvent{1, 1, 1961});
  EXPECT_TRUE(d.suspectedCountriesHistory.empty());
  // The status rests on suspicions of the homeland, GOLF. Once the history no longer names it, the
  // new year takes the status away too.
  EXPECT_FALSE(L("ALPHA")->HasStatus(LeaderStatuses::SUSPICIOUS));
}

}  // namespace
}  // namespace graft::testing
