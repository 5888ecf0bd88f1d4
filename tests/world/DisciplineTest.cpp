// Discipline: the monthly change of a corrupted country, the low-discipline statuses, the
// collapse to lost on day 15 and the forecasts.
#include <climits>

#include "RulesFixture.h"
#include "engine/core/Log.h"
#include "world/ContinentService.h"
#include "world/DisciplineService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Pins the rules of DisciplineService by setting a country's fields directly and comparing the
// answers. The Corrupted helper builds BRAVO from the terms of its monthly change, so a test can
// choose a known loss such as −6. Forecasts and statuses are checked first with that change passed
// in by hand; the collapse test then lets the fixture's calendar apply the same rules. Two limits
// recur: a corrupted country is lost on reaching 10, and a lost one is unlocked only above 30.
class DisciplineTest : public RulesFixture {
 protected:
  // BRAVO corrupted with the given pieces of its monthly change.
  Country* Corrupted(bool connected, bool tower, int military, int rank, int development, bool super) {
    Make("BRAVO", PS::CORRUPTED);
    Country* bravo = C("BRAVO");
    bravo->SetConnectedWithHQ(connected);
    // The helper is called once per table row on the same country, so a tower from an earlier row
    // must not carry over.
    bravo->data->buildingNames.clear();
    if (tower) bravo->data->buildingNames.push_back(BuildingNames::PROPAGANDA_TOWER);
    bravo->data->militaryLevel = military;
    bravo->data->developmentLevel = development;
    auto& leader = *L("BRAVO")->data;
    leader.rank = rank;
    // Erased before it is perhaps added again, so the status is there once or not at all, whatever
    // the previous row left.
    std::erase(leader.statuses, LeaderStatuses::SUPER_CORRUPTED);
    if (super) leader.statuses.push_back(LeaderStatuses::SUPER_CORRUPTED);
    return bravo;
  }
};

TEST_F(DisciplineTest, MonthlyChangeOfACorruptedCountry) {
  struct Case {
    bool connected, tower;
    int military, rank, development;
    bool super;
    int change;
  };
  // The terms in the row comments run: connection, tower, military, rank, then development taken
  // off, and the constant −5 and −1. The later rows sit on the edges of the steps: military 3 and
  // 4, rank 6, 7, 13 and 14, development 3 and 4. Rank 13 with development 7 gives 1 + 1 − 2 − 5 −
  // 1 = −6.
  const Case cases[] = {
      {false, false, 5, 4, 5, false, -6},  // 0 + 0 + 1 + 0 − 1 − 5 − 1
      {true, true, 7, 20, 2, false, 2},    // 1 + 2 + 2 + 3 − 0 − 5 − 1
      {false, false, 5, 4, 5, true, 0},    // a super-corrupted leader never loses discipline
      {true, true, 7, 20, 2, true, 2},     // ... and keeps a gain
      {false, false, 3, 6, 3, false, -6},  // military 3 and rank 6 add nothing, development 3 takes nothing
      {false, false, 4, 7, 4, false, -5},  // military 4: 1; rank 7: 1; development 4: 1
      {false, false, 6, 13, 7, false, -6}, // rank 13: 1; development 7: 2
      {false, false, 7, 14, 10, false, -5},// military 7: 2; rank 14: 2; development 10: 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.connected << c.tower << " military " << c.military << " rank " << c.rank
                                      << " development " << c.development << (c.super ? " super" : ""));
    Country* bravo = Corrupted(c.connected, c.tower, c.military, c.rank, c.development, c.super);
    EXPECT_EQ(DisciplineService::GetMonthlyDisciplineChangeAsCorrupted(bravo), c.change);
    // The general function must reach the same result through the country's state.
    EXPECT_EQ(DisciplineService::GetMonthlyDisciplineChange(bravo), c.change);
  }
  // Outside corruption the table's formula does not apply: a democratic country gains 6, a lost
  // one 5, and no country at all gives 0.
  Make("BRAVO", PS::DEMOCRATIC);
  EXPECT_EQ(DisciplineService::GetMonthlyDisciplineChange(C("BRAVO")), 6);
  Make("BRAVO", PS::LOST);
  EXPECT_EQ(DisciplineService::GetMonthlyDisciplineChange(C("BRAVO")), 5);
  EXPECT_EQ(DisciplineService::GetMonthlyDisciplineChange(nullptr), 0);
}

TEST_F(DisciplineTest, MonthsUntilLostAndTheLowDisciplineStatus) {
  Country* bravo = Corrupted(false, false, 5, 4, 5, false);
  struct Case {
    int discipline, change, months;
    bool low;
  };
  // Lost means 10 or less, and a month begun counts whole: from 40 at −6 the values are 34, 28,
  // 22, 16, 10, so 5 months; from 41 the fifth month ends at 11 and a sixth is needed. Danger
  // covers 1 to 5 months; at 10 the country is already lost, which is no longer a warning. A
  // change of 0 or more never gets there, hence INT_MAX.
  for (Case c : {Case{40, -6, 5, true}, Case{41, -6, 6, false}, Case{16, -6, 1, true}, Case{10, -6, 0, false},
                 Case{50, 0, INT_MAX, false}, Case{50, 2, INT_MAX, false}}) {
    SCOPED_TRACE(::testing::Message() << c.discipline << " " << c.change);
    bravo->data->discipline = c.discipline;
    EXPECT_EQ(DisciplineService::MonthsUntilDisciplineLostAsCorrupted(bravo, c.change), c.months);
    EXPECT_EQ(DisciplineService::IsLowDisciplineDanger(bravo, c.change), c.low);
  }

  // Sliding under five months gives LOW_DISCIPLINE and the leader's warning of the year.
  bravo->data->discipline = 40;
  DisciplineService::SyncDisciplineStatuses(bravo, -6);
  EXPECT_TRUE(bravo->HasStatus(CountryStatuses::LOW_DISCIPLINE));
  // The year is part of the message's key, which is how the limit of one warning a year can be
  // counted below.
  auto warning = Message("LowDisciplineWarning_1960");
  ASSERT_TRUE(warning);
  EXPECT_EQ(warning->TitleText(), "Warning: Low discipline in Bravo");
  EXPECT_EQ(warning->MessageText(),
            "At this rate, we will lose control of <color=#BF2E2E><b>Bravo</b></color> in <b>5</b> months.\n\n"
            "Corrupting more countries, a <b>Propaganda Tower</b>, connecting this country to the HQ and a higher "
            "ranked leader would keep discipline at bay.\n\n~ " +
                L("BRAVO")->GetFullName() + ", <color=#BF2E2E>Bravo</color>");
  EXPECT_EQ(warning->Mode, Notification::DisplayMode::LeaderMessage);
  EXPECT_EQ(warning->PortraitCountryFormatName, std::optional<std::string>("BRAVO"));
  EXPECT_EQ(warning->CountryLink, "BRAVO");
  EXPECT_FALSE(warning->DisplayPreview);

  // One warning a calendar year, for all countries together.
  Make("CHARLIE", PS::CORRUPTED);
  // From 20 at −6 the limit is passed in the second month, so CHARLIE is in danger too and gets
  // the status even though the year's warning is spent.
  C("CHARLIE")->data->discipline = 20;
  DisciplineService::SyncDisciplineStatuses(C("CHARLIE"), -6);
  EXPECT_TRUE(C("CHARLIE")->HasStatus(CountryStatuses::LOW_DISCIPLINE));
  EXPECT_EQ(Count("LowDisciplineWarning_1960"), 1);
  SetDate(1, 1961);
  // CHARLIE already has the status here, so the new warning depends on the year and not on the
  // status being newly gained.
  DisciplineService::SyncDisciplineStatuses(C("CHARLIE"), -6);
  EXPECT_EQ(Count("LowDisciplineWarning_1961"), 1);

  // Back above the danger: the status goes.
  bravo->data->discipline = 41;
  // 41 at −6 is six months, just outside the danger.
  DisciplineService::SyncDisciplineStatuses(bravo, -6);
  EXPECT_FALSE(bravo->HasStatus(CountryStatuses::LOW_DISCIPLINE));
}

TEST_F(DisciplineTest, CorruptedHqCountryKeepsItsDiscipline) {
  Country* bravo = Corrupted(false, false, 1, 1, 10, false);
  SetHomeland("BRAVO");
  // Only two above the limit of 10, so a loss that slipped through would show in the value and
  // soon in the statuses and the leader as well.
  bravo->data->discipline = 12;
  for (int i = 0; i < 3; ++i) DisciplineService::ProcessMonthlyDiscipline(bravo);
  EXPECT_EQ(bravo->data->discipline, 12);
  EXPECT_TRUE(L("BRAVO")->IsInPower());
  EXPECT_TRUE(bravo->data->statuses.empty());
}

// A corrupted country slides to low discipline on one day 15 and collapses on the next; its
// leader leaves for a lost successor, and Europe, which the player held, is lost with it.
TEST_F(DisciplineTest, SlideCollapseAndTheContinentLost) {
  // With these four corrupted the player holds Europe; the assertion makes sure of it, since the
  // end of the test checks that it is lost.
  for (const char* f : {"ALPHA", "BRAVO", "CHARLIE", "DELTA"}) Make(f, PS::CORRUPTED);
  ASSERT_TRUE(PlayerService::GetPlayer()->HasContinent(ContinentNames::EUROPE));
  Country* bravo = Corrupted(false, false, 4, 1, 6, false);  // −6 a month
  // Keeps a promotion out of the test, as rank is a term of the monthly change.
  L("BRAVO")->data->monthsUntilPromotion = 50;
  // High enough that the other three stay out of danger, so the single warning counted below is
  // BRAVO's.
  for (const char* f : {"ALPHA", "CHARLIE", "DELTA"}) C(f)->data->discipline = 100;
  // Two steps from the end: 22 − 6 = 16 leaves one month and gives the warning, 16 − 6 = 10 is the
  // loss.
  bravo->data->discipline = 22;
  const auto leaving = L("BRAVO")->data;  // the record, not the name: a successor may share it
  // Opened before the calendar runs, so that it catches the line about the continent.
  engine::LogCapture log;

  RunToDay(16);  // 15 January
  EXPECT_EQ(bravo->data->discipline, 16);
  EXPECT_TRUE(bravo->HasStatus(CountryStatuses::LOW_DISCIPLINE));
  EXPECT_EQ(Count("LowDisciplineWarning_1960"), 1);
  EXPECT_TRUE(L("BRAVO")->IsInPower());

  RunMonths(1);  // 15 February
  EXPECT_EQ(bravo->data->discipline, 10);
  // At 10 there are 0 months left, so the danger status gives way to the lock.
  EXPECT_FALSE(bravo->HasStatus(CountryStatuses::LOW_DISCIPLINE));
  EXPECT_TRUE(bravo->HasStatus(CountryStatuses::LOST_DISCIPLINE_LOCKED));
  auto memo = Message("lostBecauseOfDiscipline");
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->TitleText(), "Bravo Lost: Discipline Collapse");
  EXPECT_EQ(memo->MessageText(),
            "We have lost disciplinary control of <b>Bravo</b>. \n\nTaking over countries increase overall "
            "discipline but also an experienced leader could have prevented this outcome.");
  EXPECT_EQ(memo->Mode, Notification::DisplayMode::BossMessage);
  EXPECT_FLOAT_EQ(memo->DelaySeconds, 1.5f);
  EXPECT_TRUE(memo->FocusPosition.has_value());

  // The old leader must finish leaving before the successor can be looked up.
  FinishExits();
  ASSERT_NE(L("BRAVO"), nullptr);
  EXPECT_NE(L("BRAVO")->data, leaving);
  EXPECT_EQ(L("BRAVO")->data->state, PS::LOST);
  // The change of leader leaves the value where the collapse put it; the recovery below counts up
  // from this 10.
  EXPECT_EQ(bravo->data->discipline, 10);
  EXPECT_FALSE(PlayerService::GetPlayer()->HasContinent(ContinentNames::EUROPE));
  EXPECT_TRUE(log.Contains("EUROPE LOST"));

  // Lost, the country recovers 5 a month and is freed of the lock once above 30.
  for (int d : {15, 20, 25, 30}) {
    RunMonths(1);
    EXPECT_EQ(bravo->data->discipline, d);
    EXPECT_TRUE(bravo->HasStatus(CountryStatuses::LOST_DISCIPLINE_LOCKED)) << d;
  }
  RunMonths(1);
  EXPECT_EQ(bravo->data->discipline, 35);
  EXPECT_FALSE(bravo->HasStatus(CountryStatuses::LOST_DISCIPLINE_LOCKED));
}

TEST_F(DisciplineTest, RecoveryForecastAndColouredValue) {
  Country* bravo = Corrupted(false, false, 5, 4, 5, false);
  bravo->data->discipline = 20;
  // At −6 a month the country never recovers, and the forecast answers with a fixed 500, not the
  // INT_MAX of the loss forecast.
  EXPECT_EQ(DisciplineService::MonthsUntilDisciplineRecovered(bravo), 500);
  Make("BRAVO", PS::LOST);
  bravo->data->discipline = 12;
  EXPECT_EQ(DisciplineService::MonthsUntilDisciplineRecovered(bravo), 4);  // 17, 22, 27, 32
  bravo->data->discipline = 30;
  // The forecast counts the months to 30, so 30 itself gives 0.
  EXPECT_EQ(DisciplineService::MonthsUntilDisciplineRecovered(bravo), 0);

  // The two ends of the colour scale; only the value is coloured, the " / 100" stays plain.
  bravo->data->discipline = 0;
  EXPECT_EQ(DisciplineService::GetDisciplineAsAColoredString(bravo), "<color=#B05454>0</color> / 100");
  bravo->data->discipline = 100;
  EXPECT_EQ(DisciplineService::GetDisciplineAsAColoredString(bravo), "<color=#6E9F5D>100</color> / 100");
}

}  // namespace
}  // namespace graft::testing
