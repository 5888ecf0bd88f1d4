// The alliance: its names, who may found or join it, its founding and growth on the
// calendar, the dissolution at one member and the pause after it.
#include <set>

#include "core/Phases.h"
#include "RulesFixture.h"
#include "world/AllianceNameService.h"
#include "world/AllianceService.h"
#include "world/World.h"
#include "leaders/StatusService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;
using CN = ContinentNames;

// Gives the live record by reference, not a copy, so a test can set alliance fields straight in
// and read back what the services wrote. The world is dereferenced unchecked, so a world must
// exist before the call.
WorldData& Record() { return *WorldService::GetWorld()->data; }

class AllianceTest : public RulesFixture {
 protected:
  // All countries begin as democracies, so a test makes just the corrupted or departing leaders it
  // needs.
  void SetUp() override {
    RulesFixture::SetUp();
    MakeAll(PS::DEMOCRATIC);
    // Shuffle keys from a counter instead of the platform's identifiers: the same order on
    // every run.
    AllianceService::SetShuffleKeySource([n = 0]() mutable {
      // The counter lives in the closure and grows with each call, so key number k is the first
      // draw of a local generator seeded with k. Each SetUp installs a new closure, which starts
      // the count from 1 again.
      engine::SeededRandom r(++n);
      return std::to_string(r.Next());
    });
  }
  // Finds the names on offer by sampling: the set keeps each acronym once, however often it is
  // drawn. If nine names were equally likely, the chance of missing one in 600 draws would be far
  // below one in a billion. The used-name list is empty, so no acronym carries a number.
  static std::set<std::string> Acronyms(std::set<CN> founders) {
    std::set<std::string> seen;
    for (int i = 0; i < 600; ++i) seen.insert(AllianceNameService::GenerateAllianceName(founders, {}).first);
    return seen;
  }
};

TEST_F(AllianceTest, NamesFitTheFoundersContinents) {
  // The sets are compared whole, so a name wrongly offered fails the test just as a missing one
  // does.
  EXPECT_EQ(Acronyms({CN::NORTH_AMERICA, CN::EUROPE}),
            (std::set<std::string>{"NATTO", "UUN", "BREAD", "PEAS", "FREEDOM", "PANIC", "TOAST", "WIFI", "FOMO"}));
  // The six common names stay; COFFEE, SAHARA and LLAMA stand where the founders above had NATTO,
  // PEAS and FREEDOM.
  EXPECT_EQ(Acronyms({CN::AFRICA, CN::SOUTH_AMERICA}),
            (std::set<std::string>{"UUN", "BREAD", "COFFEE", "SAHARA", "LLAMA", "PANIC", "TOAST", "WIFI", "FOMO"}));
  // Six names fit any founders.
  EXPECT_EQ(Acronyms({CN::NONE}), (std::set<std::string>{"UUN", "BREAD", "PANIC", "TOAST", "WIFI", "FOMO"}));
}

TEST_F(AllianceTest, ANameUsedBeforeComesBackWithANumber) {
  // The search passes no used names while the call under test passes three. The seed serves both
  // because earlier uses are expected to change the number, not the pick.
  const auto natto = SeedWhere(
      [] { return AllianceNameService::GenerateAllianceName({CN::NORTH_AMERICA, CN::EUROPE}, {}).first == "NATTO"; });
  // The search has already drawn from the generator, so it must be seeded again to replay the
  // NATTO draw.
  engine::Random::InitState(natto);
  const auto [name, meaning] =
      AllianceNameService::GenerateAllianceName({CN::NORTH_AMERICA, CN::EUROPE}, {"NATTO", "UUN", "NATTO"});
  // NATTO stands twice in the used list and UUN does not count towards it, so this is use 2 + 1 =
  // 3.
  EXPECT_EQ(name, "NATTO 3");
  EXPECT_EQ(meaning, "North Atlantic Treaty for Tactical Omission");
  struct Case {
    const char* stored;
    const char* shown;
  };
  // Dots go between the letters and the number stays behind them. A name that already has dots,
  // and an empty or blank one, come back unchanged.
  for (Case c : {Case{"NATTO 3", "N.A.T.T.O. 3"}, Case{"NATTO", "N.A.T.T.O."}, Case{"N.A.T.O. 2", "N.A.T.O. 2"},
                 Case{"", ""}, Case{"  ", "  "}})
    EXPECT_EQ(AllianceNameService::FormatAllianceNameForDisplay(c.stored), c.shown) << c.stored;
}

TEST_F(AllianceTest, PhrasesAndMemberLists) {
  // The pairs 14/15, 59/60 and 94/95 pin both sides of a threshold; 30 and 84 each check one more
  // phrase.
  const std::pair<int, const char*> phrases[] = {
      {14, "In response to early signs of global friction"},
      {15, "In response to isolated incidents of political decay"},
      {30, "In response to growing instability across borders"},
      {59, "In response to widespread institutional rot"},
      {60, "In response to the alarming collapse of international trust"},
      {84, "In response to the critical failure of sovereign integrity"},
      {94, "In response to severe global instability and near-total corruption"},
      {95, "In response to the absolute collapse of the old world order"},
  };
  for (auto [p, phrase] : phrases) EXPECT_EQ(AllianceService::GetInstabilityDescription(p), phrase) << p;
  // The record holds format names such as ALPHA, while the text shows display names. Commas part
  // all but the last two members, which are joined by "and".
  Record().alliance = {"ALPHA"};
  EXPECT_EQ(AllianceService::GetAllianceAsString(), "Alpha");
  Record().alliance = {"ALPHA", "BRAVO"};
  EXPECT_EQ(AllianceService::GetAllianceAsString(), "Alpha and Bravo");
  Record().alliance = {"ALPHA", "BRAVO", "CHARLIE"};
  EXPECT_EQ(AllianceService::GetAllianceAsString(), "Alpha, Bravo and Charlie");
}

TEST_F(AllianceTest, PermissionNeedsAggressionAboveTwentyFromMonthTwenty) {
  // Month 20 is late enough here, so the refusal comes from aggression alone: 20 is not above 20.
  // The next step swaps the two, with aggression 21 but month 19.
  Record().worldAggression = 20;
  SetDate(8, 1961);  // month 20
  EXPECT_FALSE(AllianceService::IsAlliancesAllowed());
  Record().worldAggression = 21;
  SetDate(7, 1961);  // month 19
  EXPECT_FALSE(AllianceService::IsAlliancesAllowed());
  EXPECT_FALSE(PhaseService::IsUnlocked(Phases::ALLIANCES));
  SetDate(8, 1961);
  EXPECT_TRUE(AllianceService::IsAlliancesAllowed());
  EXPECT_TRUE(PhaseService::IsUnlocked(Phases::ALLIANCES));
  // A pause refuses permission even though date and aggression suffice and the phase is already
  // unlocked.
  Record().pauseAllianceCreation = 1;
  EXPECT_FALSE(AllianceService::IsAlliancesAllowed());
}

TEST_F(AllianceTest, CandidatesAreTheStrongestShare) {
  auto names = [] {
    std::vector<std::string> out;
    for (CountryData* c : AllianceService::GetAllianceCandidates()) out.push_back(c->formatName);
    return out;
  };
  // Eight democracies: the strongest half.
  const std::map<std::string, int> military{{"ALPHA", 9}, {"BRAVO", 2}, {"CHARLIE", 8}, {"DELTA", 9},
                                            {"ECHO", 3},  {"FOXTROT", 7}, {"GOLF", 1}, {"HOTEL", 4}};
  // The levels in order are 9, 9, 8, 7, 4, 3, 2, 1, and half of eight countries is four: ALPHA and
  // DELTA, then CHARLIE and FOXTROT. The tied pair is gathered from the registry rather than
  // written down, so the test does not depend on how the registry is ordered.
  std::vector<std::string> strongest;
  for (Country* c : WorldService::GetCountries()) {
    c->data->militaryLevel = military.at(c->data->formatName);
    if (c->data->militaryLevel == 9) strongest.push_back(c->data->formatName);  // ties in registry order
  }
  strongest.insert(strongest.end(), {"CHARLIE", "FOXTROT"});
  EXPECT_EQ(names(), strongest);
  // Members, leaders out of office and other states are no candidates; under four, all are.
  StatusService::AddStatus(C("ALPHA"), CountryStatuses::HAS_ALLIANCE);
  C("DELTA")->ReplaceLeader(PS::DEMOCRATIC);
  for (const char* f : {"BRAVO", "ECHO", "GOLF"}) Make(f, PS::CORRUPTED);
  // ALPHA, DELTA and the three corrupted countries drop out, which leaves three. HOTEL, too weak
  // for the strongest half before, now counts as well, and the list is expected in registry order.
  std::vector<std::string> left;
  for (Country* c : WorldService::GetCountries())
    for (const char* f : {"CHARLIE", "FOXTROT", "HOTEL"})
      if (c->data->formatName == f) left.push_back(f);
  EXPECT_EQ(names(), left);
}

// The calendar: with aggression high from the start, an alliance is founded from month 20,
// grows, loses its members as they turn corrupted, dissolves at one and pauses four months.
TEST_F(AllianceTest, FoundedGrowsDissolvesAndPauses) {
  Record().worldAggression = 100;
  // Month 1 plus 18 is month 19, one short of the limit, so even aggression 100 founds nothing.
  RunMonths(18);  // July 1961, month 19
  EXPECT_FALSE(AllianceService::AllianceExists());
  int months = 0;
  // The founding month depends on rolls, so the loop waits for it; the limit of 24 ends the test
  // if none comes.
  while (!AllianceService::AllianceExists() && months < 24) {
    RunMonths(1);
    ++months;
  }
  ASSERT_TRUE(AllianceService::AllianceExists());
  EXPECT_GE(TimeService::GetMonthsSinceStart(), 20);
  ASSERT_EQ(Record().alliance.size(), 2u);
  // Kept now because dissolution clears the name, and the closing message is looked up by it.
  const std::string display = AllianceService::GetCurrentAllianceName();
  EXPECT_EQ(display, AllianceNameService::FormatAllianceNameForDisplay(Record().allianceName));
  EXPECT_FALSE(Record().allianceName.empty());
  for (const std::string& f : Record().alliance) EXPECT_TRUE(C(f)->HasStatus(CountryStatuses::HAS_ALLIANCE)) << f;
  auto formed = MessageTitled("<b>" + display + "</b> has been formed");
  ASSERT_TRUE(formed);
  const std::string a = C(Record().alliance[0])->data->name, b = C(Record().alliance[1])->data->name;
  // The text is matched in two pieces, leaving the opening words and what stands in the brackets
  // unpinned, since both can differ from run to run.
  EXPECT_NE(formed->MessageText().find(", the <color=#255BC1>ALLIANCE</color> <b>" + display + "</b> (<b>"),
            std::string::npos);
  EXPECT_NE(formed->MessageText().find("</b>) has been formed by <b>" + a + "</b> and <b>" + b + "</b>."),
            std::string::npos);
  EXPECT_EQ(formed->Mode, Notification::DisplayMode::Intel);

  for (months = 0; Record().alliance.size() < 3 && months < 60; ++months) RunMonths(1);
  ASSERT_GE(Record().alliance.size(), 3u);

  // Members leave as their leaders turn corrupted; the last one dissolves the alliance.
  const std::string acronym = Record().allianceName.substr(0, Record().allianceName.find(' '));
  while (Record().alliance.size() > 2) Make(Record().alliance.front(), PS::CORRUPTED);
  // Exits that leave two members cause no pause; it belongs to the dissolution.
  EXPECT_EQ(Record().pauseAllianceCreation, 0);
  // Both names are copied before the exit, because the dissolution empties the member list.
  const std::string leaver = Record().alliance[0], remaining = Record().alliance[1];
  Make(leaver, PS::CORRUPTED);
  EXPECT_TRUE(Record().alliance.empty());
  EXPECT_EQ(Record().allianceName, "");
  // The list of dissolved alliances takes the bare acronym without its number, the same form in
  // which used names are counted when a new name is made.
  EXPECT_EQ(Record().dissolvedAlliances, std::vector<std::string>{acronym});
  EXPECT_EQ(Record().pauseAllianceCreation, 4);
  EXPECT_FALSE(C(remaining)->HasStatus(CountryStatuses::HAS_ALLIANCE));
  auto gone = MessageTitled(display + " is no more");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->Mode, Notification::DisplayMode::NewsWithPortrait);
  EXPECT_EQ(gone->PortraitCountryFormatName, std::optional<std::string>(remaining));
  EXPECT_EQ(gone->CountryLink, remaining);
  const auto& pool = AllianceNameService::AllianceNames();
  // The pool is searched by the bare acronym; a numbered name such as "NATTO 3" would match no
  // entry.
  const auto entry = std::find_if(pool.begin(), pool.end(), [&](const auto& e) { return e.Acronym == acronym; });
  EXPECT_EQ(gone->MessageText(), "The exit of <b>" + C(leaver)->data->name + "</b> caused <b>" + display +
                                     "</b> to dissolve, leaving <b>" + C(remaining)->data->name +
                                     "</b> alone. RIP <b>" + entry->Meaning + "</b>.");

  // Four months' pause: three month changes without a founding, whatever the rolls.
  for (int i = 0; i < 3; ++i) {
    RunMonths(1);
    EXPECT_FALSE(AllianceService::AllianceExists()) << i;
  }
  // Each month change takes one off the pause: 4, 3, 2, 1. It is still above zero, so founding
  // stays blocked.
  EXPECT_EQ(Record().pauseAllianceCreation, 1);
}

}  // namespace
}  // namespace graft::testing
