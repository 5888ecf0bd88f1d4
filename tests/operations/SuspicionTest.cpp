// Suspicion of the homeland: level, tier and text, adding and forgetting entries, the
// convinced leaders and the odd-month raid with its messages.
#include <algorithm>

#include "CovertFixture.h"
#include "core/Phases.h"
#include "engine/scene/Scene.h"
#include "leaders/WorldLeaderService.h"
#include "operations/SuspectService.h"
#include "presentation/ColorService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Exercises SuspectService on a small world where Delta is the corrupt homeland and the other
// countries are democracies. The shared state is each leader's history, a list of suspected
// country names. Adding or forgetting entries changes it, the count of homeland entries gives
// level, tier and status, and the largest group of equal names decides whether a leader is
// convinced. Convinced leaders then send choppers, in numbers set by aggression, and a message
// reports it. Tests often write the history directly to start from an exact count.
class SuspicionTest : public CovertFixture {
 protected:
  // The base set-up comes first because the rest needs its world. Delta is turned corrupt after
  // the sweep, which would otherwise make it democratic again. Aggression starts at 0 everywhere
  // because it drives both the size of a raid and the chance of further ones.
  void SetUp() override {
    CovertFixture::SetUp();
    MakeAll(PS::DEMOCRATIC);
    Make("DELTA", PS::CORRUPTED);
    SetWorldAggression(0);
    for (Country* c : WorldService::GetCountries()) c->data->aggression = 0;
  }
  static void SetWorldAggression(int value) { WorldService::GetWorld()->data->worldAggression = value; }
  // Returns a reference, so a test can replace the list in place. Such a write skips the service:
  // the suspicious status, mood and aggression stay as they were until a service call updates
  // them.
  static std::vector<std::string>& History(const std::string& f) { return L(f)->data->suspectedCountriesHistory; }
  static bool Suspicious(const std::string& f) { return L(f)->HasStatus(LeaderStatuses::SUSPICIOUS); }
  static std::vector<std::string> Repeat(const std::string& name, int n) { return std::vector<std::string>(n, name); }
  // The key holds the current year, so a message must be looked up in the same year it was shown.
  // For a message about several countries, the name is that of the first one.
  static std::string Key(const std::string& f) {
    return "suspectedCountryConfirmed" + f + std::to_string(TimeService::GetCurrentYear());
  }
};

TEST_F(SuspicionTest, LevelGivesTierAndText) {
  struct Row {
    int level, tier;
    const char* text;
  };
  // The rows sit on the borders of the tiers: 1 entry gives tier 1, 2 and 3 give tier 2, and from
  // 4 on it stays at tier 3.
  for (const Row& row : {Row{0, 0, "Not"}, Row{1, 1, "Little"}, Row{2, 2, "Some"}, Row{3, 2, "Some"},
                         Row{4, 3, "Alot"}, Row{9, 3, "Alot"}}) {
    History("ALPHA") = Repeat("DELTA", row.level);
    History("ALPHA").push_back("BRAVO");  // other countries never count
    EXPECT_EQ(SuspectService::GetSuspectLevel(L("ALPHA")), row.level);
    EXPECT_EQ(SuspectService::GetSuspectTier(L("ALPHA")), row.tier) << row.level;
    EXPECT_EQ(SuspectService::GetSuspectLevelAsString(L("ALPHA")), row.text) << row.level;
  }
  EXPECT_EQ(SuspectService::GetSuspectTier(nullptr), 0);
  EXPECT_EQ(SuspectService::GetSuspectLevelAsString(nullptr), "Not");
  SetHomeland("");
  // Alpha still holds nine Delta entries from the last row, so the 0 comes from the changed
  // homeland and not from an empty history.
  EXPECT_EQ(SuspectService::GetSuspectLevel(L("ALPHA")), 0);
}

TEST_F(SuspicionTest, StrengthSetsEntriesMoodAndAggression) {
  struct Row {
    int strength;
    std::size_t entries;
    int mood, aggression;
  };
  // Each point of strength adds one entry, takes 15 from the mood and adds 1 to aggression.
  // Strength 3 thus moves mood from 20 to -25 and aggression from 10 to 13. Strength 0 leaves
  // history and mood alone but still raises aggression by 1.
  for (const Row& row : {Row{3, 3, -45, 3}, Row{1, 1, -15, 1}, Row{0, 0, 0, 1}}) {
    // History, mood and aggression are put back for each row, so the rows don't add up.
    History("BRAVO").clear();
    L("BRAVO")->data->mood = 20;
    C("BRAVO")->data->aggression = 10;
    SuspectService::AddSuspectedCountry(L("BRAVO"), "DELTA", row.strength, false);
    EXPECT_EQ(History("BRAVO").size(), row.entries) << row.strength;
    EXPECT_EQ(L("BRAVO")->data->mood, 20 + row.mood) << row.strength;
    EXPECT_EQ(Aggression("BRAVO"), 10 + row.aggression) << row.strength;
  }
  // A corrupted country's aggression stays, and aggression never passes 100.
  C("DELTA")->data->aggression = 5;
  SuspectService::AddSuspectedCountry(L("DELTA"), "ALPHA", 2, false);
  EXPECT_EQ(Aggression("DELTA"), 5);
  C("BRAVO")->data->aggression = 99;
  // 99 + 5 would be 104; the result is held at 100.
  SuspectService::AddSuspectedCountry(L("BRAVO"), "DELTA", 5, false);
  EXPECT_EQ(Aggression("BRAVO"), 100);
}

TEST_F(SuspicionTest, StatusFollowsTheHomelandCountWhateverIsAdded) {
  // A status with no homeland entry behind it. Adding Bravo recomputes the status from the Delta
  // count, which is 0, and so removes it.
  L("ALPHA")->data->statuses = {LeaderStatuses::SUSPICIOUS};
  SuspectService::AddSuspectedCountry(L("ALPHA"), "BRAVO", 1, false);
  EXPECT_FALSE(Suspicious("ALPHA"));
  SuspectService::AddSuspectedCountry(L("ALPHA"), "DELTA", 1, true);
  EXPECT_TRUE(Suspicious("ALPHA"));

  // Full history, the homeland's one entry the oldest: the 21st pushes it out.
  History("CHARLIE") = Repeat("BRAVO", 19);
  // New entries go to the end, so the front is the oldest. With Delta there, the list has its full
  // 20 entries.
  History("CHARLIE").insert(History("CHARLIE").begin(), "DELTA");
  // Strength 0 adds no entry, so nothing is pushed out, but the status is still recomputed and now
  // set from Delta's one entry.
  SuspectService::AddSuspectedCountry(L("CHARLIE"), "DELTA", 0, false);
  ASSERT_TRUE(Suspicious("CHARLIE"));
  SuspectService::AddSuspectedCountry(L("CHARLIE"), "BRAVO", 1, false);
  EXPECT_EQ(History("CHARLIE").size(), 20u);
  EXPECT_EQ(SuspectService::GetSuspectLevel(L("CHARLIE")), 0);
  EXPECT_FALSE(Suspicious("CHARLIE"));
}

TEST_F(SuspicionTest, BountiesAtLevelThreeExposedFromFour) {
  // Removed first, so that the unlocking seen below comes from the additions.
  PhaseService::Remove(Phases::BOUNTIES);
  std::vector<std::pair<bool, long long>> seen;
  for (int i = 0; i < 5; ++i) {
    SuspectService::AddSuspectedCountry(L("ALPHA"), "DELTA", 1, false);
    seen.emplace_back(PhaseService::IsUnlocked(Phases::BOUNTIES), PlayerLogService::GetStat(StatNames::Exposed));
  }
  // One pair per addition. The third unlocks bounties; the fourth and fifth each add one to the
  // exposed count, which therefore grows with each addition at level 4 or more, not just on
  // reaching it.
  EXPECT_EQ(seen, (std::vector<std::pair<bool, long long>>{{false, 0}, {false, 0}, {true, 0}, {true, 1}, {true, 2}}));
}

TEST_F(SuspicionTest, ForgettingAndRefreshing) {
  History("ALPHA") = {"DELTA"};
  L("ALPHA")->data->statuses = {LeaderStatuses::SUSPICIOUS};
  SuspectService::ForgetOneSpecificSuspectedCountry(L("ALPHA"), "BRAVO");  // absent: the refresh still runs
  EXPECT_EQ(History("ALPHA").size(), 1u);
  EXPECT_TRUE(Suspicious("ALPHA"));
  // Takes away the last homeland entry, and the status goes in the same call.
  SuspectService::ForgetOneSuspectedCountry(L("ALPHA"));
  EXPECT_TRUE(History("ALPHA").empty());
  EXPECT_FALSE(Suspicious("ALPHA"));

  // Refresh: whether the status changed; a corrupted leader loses it and reports having had it.
  History("BRAVO") = {"DELTA"};
  // The entry was written directly, so the first refresh sets the status and reports a change; the
  // second finds nothing to do.
  EXPECT_TRUE(SuspectService::RefreshWorldLeaderSuspicion(L("BRAVO")));
  EXPECT_FALSE(SuspectService::RefreshWorldLeaderSuspicion(L("BRAVO")));
  L("DELTA")->data->statuses = {LeaderStatuses::SUSPICIOUS};
  EXPECT_TRUE(SuspectService::RefreshWorldLeaderSuspicion(L("DELTA")));
  EXPECT_FALSE(L("DELTA")->HasStatus(LeaderStatuses::SUSPICIOUS));
}

// Conviction needs at least four homeland entries, and no other name may have a larger group or an
// equal one that appears earlier. Four Delta against five Alpha fails; at four each, the name that
// comes first in the history wins.
TEST_F(SuspicionTest, ConvincedByTheLargestGroupFirstSeenWinningTies) {
  struct Row {
    std::vector<std::string> history;
    bool convinced;
  };
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Row rows[] = {
      {Repeat("DELTA", 3), false},
      {Repeat("DELTA", 4), true},
      {join(Repeat("DELTA", 4), Repeat("ALPHA", 5)), false},
      {join(Repeat("DELTA", 4), Repeat("ALPHA", 4)), true},
      {join(Repeat("ALPHA", 4), Repeat("DELTA", 4)), false},
      {join(Repeat("ALPHA", 3), Repeat("DELTA", 4)), true},
  };
  for (const Row& row : rows) {
    History("BRAVO") = row.history;
    // A leftover value shows that the call clears the culprit when the leader is not convinced.
    std::string culprit = "stale";
    EXPECT_EQ(SuspectService::CheckSuspicion(L("BRAVO"), culprit), row.convinced);
    EXPECT_EQ(culprit, row.convinced ? "DELTA" : "");
  }
}

TEST_F(SuspicionTest, RaidSizeFollowsCombinedAggression) {
  C("ALPHA")->data->aggression = 0;
  SetWorldAggression(0);
  // With both aggressions at 0 a convinced leader still sends one chopper; 60 and 60 give five.
  EXPECT_EQ(SuspectService::SendPoliceBecauseSuspect(L("ALPHA"), "DELTA"), 1);
  C("ALPHA")->data->aggression = 60;
  SetWorldAggression(60);
  EXPECT_EQ(SuspectService::SendPoliceBecauseSuspect(L("ALPHA"), "DELTA"), 5);
  EXPECT_EQ(SuspectService::SendPoliceBecauseSuspect(L("DELTA"), "DELTA"), 0);  // not a democracy
  // With a chopper about, the chance is 0.016 a + 0.5: certain from 32 on.
  C("ALPHA")->data->aggression = 32;
  SetWorldAggression(0);
  // 0.016 * 32 + 0.5 = 1.012, which no draw can miss, while 31 would give 0.996. Repeating the
  // call makes a lower chance likely to show up as a failure.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(SuspectService::ShouldSpawnPoliceFromSuspicion(L("ALPHA"), true));
  EXPECT_TRUE(SuspectService::ShouldSpawnPoliceFromSuspicion(L("ALPHA"), false));
}

TEST_F(SuspicionTest, OneSenderMessage) {
  History("ALPHA") = Repeat("DELTA", 4);
  ASSERT_TRUE(SuspectService::ProcessWorldSuspicion());
  auto m = Message(Key("ALPHA"));
  ASSERT_TRUE(m);
  // The form that is not bold serves the title and the signature; the names in the body use the
  // bold one.
  const std::string s = ColorService::StateColoredText("Alpha", PS::DEMOCRATIC, false);
  EXPECT_EQ(m->TitleText(), s + " will send forces after you!");
  EXPECT_EQ(m->MessageText(), "By all the clumpsy mistakes you have done We have concluded that " +
                                  ColorService::StateColoredText("Delta", PS::CORRUPTED, true) + " is " +
                                  ColorService::StateColoredText("corrupt", PS::CORRUPTED, true) + ". " +
                                  ColorService::GetColored("Alpha", C("ALPHA"), true) +
                                  " is deploying forces immediately.\n\n\n-- " + L("ALPHA")->GetFullName() + ", " + s);
  EXPECT_EQ(m->Mode, Notification::DisplayMode::LeaderMessage);
  EXPECT_EQ(m->CountryLink, "ALPHA");
  EXPECT_EQ(m->PortraitCountryFormatName, "ALPHA");
  EXPECT_EQ(m->SoundEffectKey, "worldleader_suspects");
  EXPECT_FALSE(m->DisplayPreview);
  // Nobody convinced: no message, false.
  for (Country* c : WorldService::GetCountries()) L(c->data->formatName)->data->suspectedCountriesHistory.clear();
  EXPECT_FALSE(SuspectService::ProcessWorldSuspicion());
}

TEST_F(SuspicionTest, SeveralSendersAndSuspectorsMessages) {
  for (const char* f : {"ALPHA", "BRAVO", "ECHO"}) {
    History(f) = Repeat("DELTA", 4);
    // At 40 the chance with a chopper already out is 0.016 * 40 + 0.5 = 1.14, so Bravo and Echo
    // join without depending on luck.
    C(f)->data->aggression = 40;  // every one after the first sends too
  }
  ASSERT_TRUE(SuspectService::ProcessWorldSuspicion());
  auto m = Message(Key("ALPHA"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->TitleText(), "Several nations take action!");
  // Builds the expected list in the order the message names the senders, with a comma between
  // names and none before the first.
  const std::string bold = [] {
    std::string t;
    for (const char* n : {"Alpha", "Bravo", "Echo"})
      t += (t.empty() ? "" : ", ") + ColorService::StateColoredText(n, PS::DEMOCRATIC, true);
    return t;
  }();
  EXPECT_NE(m->MessageText().find("The following countries are sending forces: " + bold), std::string::npos);
  // With several senders there is no single country to link to, unlike the message from one
  // sender.
  EXPECT_EQ(m->CountryLink, "");

  // Earlier messages are dropped, so the ones found below come from the direct calls that follow.
  NotificationService::Reset();
  PlayerService::GetPlayerHistoryData()->recentNotifications.clear();
  // Called directly, this gives the message for leaders who suspect the homeland, without sending
  // a raid first.
  SuspectService::ShowSuspicionNotification({L("BRAVO")}, "DELTA");
  auto one = Message(Key("BRAVO"));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->TitleText(), "It is you!");
  EXPECT_EQ(one->MessageText(), "We strongly suspect " + ColorService::StateColoredText("Delta", PS::CORRUPTED, true) +
                                    " is corrupt and may send forces to investigate.\n\n-- " +
                                    L("BRAVO")->GetFullName() + ", " +
                                    ColorService::StateColoredText("Bravo", PS::DEMOCRATIC, false));
  // A mere suspicion has no sound, whereas a leader who sends forces has one.
  EXPECT_EQ(one->SoundEffectKey, std::nullopt);
  PlayerService::GetPlayerHistoryData()->recentNotifications.clear();
  // Echo is put before Alpha on purpose: the key takes the first leader given, and the list keeps
  // the given order instead of sorting it.
  SuspectService::ShowSuspicionNotification({L("ECHO"), L("ALPHA")}, "DELTA");
  auto several = Message(Key("ECHO"));
  ASSERT_TRUE(several);
  EXPECT_EQ(several->TitleText(), "Several nations suspect you!");
  EXPECT_NE(several->MessageText().find("Countries raising the alarm:\n" +
                                        ColorService::StateColoredText("Echo", PS::DEMOCRATIC, true) + ", " +
                                        ColorService::StateColoredText("Alpha", PS::DEMOCRATIC, true)),
            std::string::npos);
}

TEST_F(SuspicionTest, SummaryCountsMoreThanSixAndNonSenderText) {
  std::vector<WorldLeader*> seven;
  for (Country* c : WorldService::GetCountries())
    if (c->IsDemocratic()) seven.push_back(c->GetMyWorldLeader());
  // The summary below depends on this number: seven is the first count above six, where names give
  // way to a bare count.
  ASSERT_EQ(seven.size(), 7u);
  EXPECT_EQ(SuspectService::BuildCountrySummary(seven), "<b>7</b> countries");
  EXPECT_EQ(SuspectService::BuildNonSenderText({}), "");
  EXPECT_EQ(SuspectService::BuildNonSenderText({L("DELTA")}), "");  // no democrat in it
  EXPECT_EQ(SuspectService::BuildNonSenderText({L("ALPHA")}),
            "\n\n" + ColorService::StateColoredText("Alpha", PS::DEMOCRATIC, true) +
                " also raised suspicion but did not send forces.");
}

TEST_F(SuspicionTest, ThePassRunsInOddMonthsOnly) {
  History("ALPHA") = Repeat("DELTA", 4);
  // Starting in January keeps February and March in one year, so the same key fits both checks.
  SetDate(1, TimeService::GetCurrentYear());
  RunMonths(1);  // into February
  ASSERT_EQ(TimeService::GetCurrentMonth(), 2);
  EXPECT_EQ(Count(Key("ALPHA")), 0);
  // Written again so that March begins with four entries whatever the passing month did to the
  // history.
  History("ALPHA") = Repeat("DELTA", 4);
  RunMonths(1);  // into March
  ASSERT_EQ(TimeService::GetCurrentMonth(), 3);
  EXPECT_EQ(Count(Key("ALPHA")), 1);
}

TEST_F(SuspicionTest, RefreshAllPassesOverLeadersRemovedMeanwhile) {
  History("ALPHA") = {"DELTA"};
  History("HOTEL") = {"DELTA"};
  // The refresh is a task that runs over frames. Destroying two leaders right after its start
  // means it must cope with leaders that were there when it was called and are gone when it goes
  // on.
  auto task = SuspectService::RefreshAllCountriesSuspicion();
  engine::Scene::Destroy(L("ECHO")->gameObject());
  engine::Scene::Destroy(L("HOTEL")->gameObject());
  for (int i = 0; i < 20 && !task.IsDone(); ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  ASSERT_TRUE(task.IsDone());
  EXPECT_TRUE(task.Result());
  // Alpha's entry was written directly, so its status can come from this refresh; the removed
  // leaders did not stop the pass from reaching it.
  EXPECT_TRUE(Suspicious("ALPHA"));
}

}  // namespace
}  // namespace graft::testing
