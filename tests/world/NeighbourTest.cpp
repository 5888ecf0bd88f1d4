// Neighbours: democratic influence against protection, its warnings and the conversion,
// and the spread of suspicion over borders.
#include "RulesFixture.h"
#include "core/Phases.h"
#include "engine/loop/FrameLoop.h"
#include "world/NeighbourService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Shared start for the influence and suspicion tests: a single corrupted country with a democracy
// on both borders, so that influence has two sources and each test changes just the states or
// statuses it is about.
class NeighbourTest : public RulesFixture {
 protected:
  void SetUp() override {
    RulesFixture::SetUp();
    // Has to come before the next call, as it would turn BRAVO democratic again.
    MakeAll(PS::DEMOCRATIC);
    Make("BRAVO", PS::CORRUPTED);  // between ALPHA and CHARLIE
  }
  // Sets or clears a status whatever was there before: old entries are erased first, so repeated
  // calls with on leave one entry and not a growing list. It writes straight to the country's
  // data.
  static void Flag(Country* c, CountryStatuses status, bool on) {
    std::erase(c->data->statuses, status);
    if (on) c->data->statuses.push_back(status);
  }
};

TEST_F(NeighbourTest, NeighboursFromTheRecordInListOrder) {
  auto names = [](const std::string& f) {
    std::vector<std::string> out;
    for (Country* c : NeighbourService::GetNeighbourCountries(f)) out.push_back(c->data->formatName);
    return out;
  };
  EXPECT_EQ(names("BRAVO"), (std::vector<std::string>{"ALPHA", "CHARLIE"}));
  // An unknown format name gives an empty list, not a failure.
  EXPECT_TRUE(names("NOWHERE").empty());
  EXPECT_EQ(NeighbourService::GetDemocraticNeighboursAsString("BRAVO", ", "), "Alpha and Charlie");
  // The string depends on the present state while the neighbour list does not: once CHARLIE is
  // lost it drops out of the text, and the joining "and" goes with it.
  Make("CHARLIE", PS::LOST);
  EXPECT_EQ(NeighbourService::GetDemocraticNeighboursAsString("BRAVO", ", "), "Alpha");
  EXPECT_EQ(NeighbourService::GetDemocraticNeighboursAsString("DELTA", ", "), "");
  // Neighbour lists never change, so the first answer is kept.
  EXPECT_EQ(names("ECHO"), (std::vector<std::string>{"ALPHA", "FOXTROT"}));
  // The change has to follow a first query for ECHO, which fills the kept answer. GOLF would show
  // up below if the record were read again.
  C("ECHO")->data->neighbours = {"ALPHA", "FOXTROT", "GOLF"};
  EXPECT_EQ(names("ECHO"), (std::vector<std::string>{"ALPHA", "FOXTROT"}));
}

TEST_F(NeighbourTest, OffensiveAgainstProtection) {
  // One row per mix of flags with the expected sums. Protection adds 1 for the HQ connection, 2
  // for the tower and 5 for a super corrupted leader, up to 8. The offensive is 1 for a plain
  // democracy, 3 with an alliance, 4 when super democratic and 5, not 6, with both. What ALPHA
  // gets through is the difference, floored at 0: 3 against 1 gives 2, while 5 against 8 gives 0
  // although the balance is −3.
  struct Case {
    bool connected, tower, superCorrupted;  // BRAVO, corrupted
    bool superDemocratic, alliance;         // ALPHA, democratic
    int protection, offensive, fromAlpha;
  };
  const Case cases[] = {
      {false, false, false, false, false, 0, 1, 1},
      {true, false, false, false, true, 1, 3, 2},
      {false, true, false, true, false, 2, 4, 2},
      {true, true, false, true, true, 3, 5, 2},
      {false, false, true, true, true, 5, 5, 0},
      {true, true, true, true, true, 8, 5, 0},  // nothing gets through, whatever the neighbour
  };
  Country* bravo = C("BRAVO");
  Country* alpha = C("ALPHA");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.protection << " against " << c.offensive);
    // The rows share the same two countries, so each flag is written afresh in both directions; a
    // tower or status left over from the row before would add to the next sums.
    bravo->SetConnectedWithHQ(c.connected);
    bravo->data->buildingNames.clear();
    if (c.tower) bravo->data->buildingNames.push_back(BuildingNames::PROPAGANDA_TOWER);
    // Super corruption is read from the leader's statuses, unlike the alliance and super
    // democratic flags, which sit on the country.
    auto& leader = L("BRAVO")->data->statuses;
    std::erase(leader, LeaderStatuses::SUPER_CORRUPTED);
    if (c.superCorrupted) leader.push_back(LeaderStatuses::SUPER_CORRUPTED);
    Flag(alpha, CountryStatuses::SUPER_DEMOCRATIC, c.superDemocratic);
    Flag(alpha, CountryStatuses::HAS_ALLIANCE, c.alliance);
    EXPECT_EQ(NeighbourService::CalculateCorruptedCountryProtection(bravo), c.protection);
    EXPECT_EQ(NeighbourService::CalculateDemocraticOffensive(alpha), c.offensive);
    EXPECT_EQ(NeighbourService::CalculateDemocraticInfluenceBalance(bravo, alpha), c.offensive - c.protection);
    EXPECT_EQ(NeighbourService::CountDemocraticInfluenceFromNeighbour(bravo, alpha), c.fromAlpha);
  }
  // Neither side counts out of its state: a democracy has no protection, a corrupted
  // country no offensive; the largest balance wins, −protection without democracies around.
  EXPECT_EQ(NeighbourService::CalculateCorruptedCountryProtection(alpha), 0);
  EXPECT_EQ(NeighbourService::CalculateDemocraticOffensive(bravo), 0);
  Flag(alpha, CountryStatuses::SUPER_DEMOCRATIC, false);
  Flag(alpha, CountryStatuses::HAS_ALLIANCE, true);
  bravo->SetConnectedWithHQ(false);
  bravo->data->buildingNames = {BuildingNames::PROPAGANDA_TOWER};
  std::erase(L("BRAVO")->data->statuses, LeaderStatuses::SUPER_CORRUPTED);
  EXPECT_EQ(NeighbourService::CalculateOverallDemocraticInfluenceBalance(bravo), 1);  // 3 − 2 beats 1 − 2
  Make("ALPHA", PS::LOST);
  Make("CHARLIE", PS::LOST);
  EXPECT_EQ(NeighbourService::CalculateOverallDemocraticInfluenceBalance(bravo), -2);
}

// The second argument is the influence still missing to the limit of 50, measured against last
// month's gain. With 2 a month, 4 missing is two months away and warns; 6 missing is three months
// away and does not. A gain of 0 gives no warning even with 1 missing, since the country is not
// moving towards the limit.
TEST_F(NeighbourTest, WarningAtTwoMonthsFromTheLimit) {
  Country* bravo = C("BRAVO");
  bravo->data->democraticInfluenceLastMonth = 2;
  EXPECT_TRUE(NeighbourService::ShouldWarnPlayerAboutInfluence(bravo, 50 - 46));
  EXPECT_FALSE(NeighbourService::ShouldWarnPlayerAboutInfluence(bravo, 50 - 44));
  bravo->data->democraticInfluenceLastMonth = 0;
  EXPECT_FALSE(NeighbourService::ShouldWarnPlayerAboutInfluence(bravo, 1));
}

TEST_F(NeighbourTest, TheRollOnceTheLimitIsReached) {
  Country* bravo = C("BRAVO");
  // Each seed is picked by its first draw, made with the same range as the roll: one lands in 1 to
  // 12, the other in 13 to 25. The second tells the two chances apart, as it fails at 12 in 100
  // and succeeds at 25 in 100.
  const auto twelve = SeedWhere([] { return engine::Random::Range(1, 101) <= 12; });
  const auto twenty = SeedWhere([] {
    const int r = engine::Random::Range(1, 101);
    return r > 12 && r <= 25;
  });
  bravo->data->democraticInfluenceTotal = 50;
  engine::Random::InitState(twenty);
  EXPECT_FALSE(NeighbourService::WillConvertBecauseOfDemocraticNeighbours(bravo));
  Flag(C("CHARLIE"), CountryStatuses::HAS_ALLIANCE, true);  // an alliance neighbour: 25 in 100
  // Seeded again because the roll before has moved the generator on; only the alliance may differ
  // between the two calls.
  engine::Random::InitState(twenty);
  EXPECT_TRUE(NeighbourService::WillConvertBecauseOfDemocraticNeighbours(bravo));
  Flag(C("CHARLIE"), CountryStatuses::HAS_ALLIANCE, false);
  engine::Random::InitState(twelve);
  EXPECT_TRUE(NeighbourService::WillConvertBecauseOfDemocraticNeighbours(bravo));
}

// Two plain democracies push 2 a month; the total reaches 46 in month 23 (the first warning
// opens propaganda and shows nothing), 48 in month 24 (the leader's warning) and 50 in
// month 25, and from then on the country rolls each month until it turns democratic.
TEST_F(NeighbourTest, InfluenceReachesTheLimitAndConvertsTheCountry) {
  // Opened by hand rather than reached on the calendar, since the count below starts with the
  // first month.
  PhaseService::Unlock(Phases::DEMOCRATIC_INFLUENCE);
  Country* bravo = C("BRAVO");
  bravo->data->militaryLevel = 7;
  bravo->data->developmentLevel = 1;
  L("BRAVO")->data->rank = 20;  // discipline falls 1 a month, from 100
  bravo->data->discipline = 100;
  // Copied while the leader is still corrupted; the warning and the later news must both carry
  // this name, so the conversion keeps the same leader.
  const std::string corruptLeader = L("BRAVO")->GetFullName();

  RunToDay(5);
  EXPECT_EQ(bravo->data->democraticInfluenceTotal, 2);
  EXPECT_EQ(bravo->data->democraticInfluenceLastMonth, 2);
  // 2 from the first month plus 22 times 2 makes 46, which leaves 4, exactly two months at this
  // pace.
  RunMonths(22);  // 4 November 1961
  EXPECT_EQ(bravo->data->democraticInfluenceTotal, 46);
  EXPECT_TRUE(PhaseService::IsUnlocked(Phases::PROPAGANDA));
  EXPECT_TRUE(PlayerService::GetPlayer()->HasUnlockedBuilding(BuildingNames::PROPAGANDA_TOWER));
  EXPECT_FALSE(Message("DemocraticInfluenceWarning1961"));
  RunMonths(1);
  auto warning = Message("DemocraticInfluenceWarning1961");
  ASSERT_TRUE(warning);
  EXPECT_EQ(warning->TitleText(), "Bad neighbour(s) for Bravo");
  EXPECT_EQ(warning->MessageText(),
            "My country <color=#BF2E2E><b>Bravo</b></color> is close to being inspired by filthy "
            "<color=#2E732E><b>democratic</b></color> neighbours. Build a <b>Propaganda Tower</b> to prevent this "
            "from happening.\n\n~ " +
                corruptLeader + ", <color=#BF2E2E>Bravo</color>");
  EXPECT_EQ(warning->PortraitCountryFormatName, std::optional<std::string>("BRAVO"));

  int months = 0;
  // The conversion is a matter of chance, so the loop is bounded to fail instead of hanging. At
  // about 12 in 100 a month, 120 misses in a row are a matter of a few in ten million.
  while (L("BRAVO")->data->state == PS::CORRUPTED && months < 120) {
    RunMonths(1);
    ++months;
  }
  ASSERT_EQ(L("BRAVO")->data->state, PS::DEMOCRATIC) << "still corrupted after " << months << " more months";
  // Conversion clears the total, so no old influence stays with the new democracy.
  EXPECT_EQ(bravo->data->democraticInfluenceTotal, 0);
  auto news = Message("corruptedToDemocracy");
  ASSERT_TRUE(news);
  EXPECT_EQ(news->TitleText(), "Bravo has become a democracy!");
  EXPECT_EQ(news->MessageText(),
            "<b>Bravo</b> has been influenced by its democratic neighbours Alpha and Charlie. The people have agreed "
            "and now everyone will decide the country's future! World leader <b>" +
                corruptLeader + "</b> will pave the way out of corruption.");
  EXPECT_FLOAT_EQ(news->DelaySeconds, 0.4f);
}

TEST_F(NeighbourTest, AMonthWithoutDemocraticNeighboursSetsTheTotalBack) {
  Country* bravo = C("BRAVO");
  bravo->data->democraticInfluenceTotal = 30;
  bravo->data->democraticInfluenceLastMonth = 2;
  Make("ALPHA", PS::LOST);
  Make("CHARLIE", PS::CORRUPTED);
  // Set again after the state changes, so that the 0 below can come from the calculation alone.
  // The monthly figure is expected to stay at 2: the reset touches the total, not the last gain.
  bravo->data->democraticInfluenceTotal = 30;
  NeighbourService::CalculateNeighbourInfluence(bravo);
  EXPECT_EQ(bravo->data->democraticInfluenceTotal, 0);
  EXPECT_EQ(bravo->data->democraticInfluenceLastMonth, 2);
}

class SuspicionSpreadTest : public NeighbourTest {
 protected:
  void SetUp() override {
    NeighbourTest::SetUp();
    SetHomeland("GOLF");
  }
  // Looks in the leader's history for the homeland, GOLF, and not at the SUSPICIOUS status, which
  // does not say who is suspected.
  static bool Suspects(const std::string& f) {
    const auto& h = L(f)->data->suspectedCountriesHistory;
    return std::find(h.begin(), h.end(), "GOLF") != h.end();
  }
  // Goes through a fixed alphabetical list, so the expected values do not depend on the order in
  // which the spread visits countries. GOLF is left out as the suspected country itself.
  static std::vector<std::string> Reached() {
    std::vector<std::string> out;
    for (const char* f : {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "HOTEL"})
      if (Suspects(f)) out.emplace_back(f);
    return out;
  }
};

TEST_F(SuspicionSpreadTest, OneStepFromACorruptedCountry) {
  NeighbourService::SpreadSuspicionToNeighbours("BRAVO", "GOLF", 1, 1, false);
  EXPECT_EQ(Reached(), (std::vector<std::string>{"ALPHA", "CHARLIE"}));
  EXPECT_TRUE(L("ALPHA")->HasStatus(LeaderStatuses::SUSPICIOUS));
  // Two seconds of frames: the status is there at once, before any frame has run, and must still
  // hold after the visuals have played.
  for (int i = 0; i < 60; ++i) engine::FrameLoop::RunFrame(1.0 / 30);  // the staggered visuals
  EXPECT_TRUE(L("ALPHA")->HasStatus(LeaderStatuses::SUSPICIOUS));
}

TEST_F(SuspicionSpreadTest, CorruptedCountriesPassItOnlyWhenPiercedLostOnesNever) {
  // Two steps out of ALPHA. ECHO borders both ALPHA and FOXTROT, so the second step can lead back
  // to the start as well as onwards. BRAVO blocks the way to CHARLIE.
  NeighbourService::SpreadSuspicionToNeighbours("ALPHA", "GOLF", 2, 1, false);
  EXPECT_EQ(Reached(), (std::vector<std::string>{"ALPHA", "ECHO", "FOXTROT"}));
  // Histories are kept from the call before, so the new entry is CHARLIE, reached through BRAVO.
  // BRAVO lets the suspicion pass but does not take it up itself.
  NeighbourService::SpreadSuspicionToNeighbours("ALPHA", "GOLF", 2, 1, true);
  EXPECT_EQ(Reached(), (std::vector<std::string>{"ALPHA", "CHARLIE", "ECHO", "FOXTROT"}));

  // Without this CHARLIE would still be listed from the pierced run and hide that a lost BRAVO
  // stops the spread even when piercing is on.
  for (const char* f : {"ALPHA", "CHARLIE", "ECHO", "FOXTROT"}) L(f)->data->suspectedCountriesHistory.clear();
  Make("BRAVO", PS::LOST);
  NeighbourService::SpreadSuspicionToNeighbours("ALPHA", "GOLF", 2, 1, true);
  EXPECT_EQ(Reached(), (std::vector<std::string>{"ALPHA", "ECHO", "FOXTROT"}));

  // An unknown suspect and a spread of zero steps both add nothing, so ALPHA keeps the single
  // entry from the run above.
  NeighbourService::SpreadSuspicionToNeighbours("ALPHA", "NOWHERE", 2, 1, true);
  NeighbourService::SpreadSuspicionToNeighbours("ALPHA", "GOLF", 0, 1, true);
  EXPECT_EQ(L("ALPHA")->data->suspectedCountriesHistory.size(), 1u);
}

}  // namespace
}  // namespace graft::testing
