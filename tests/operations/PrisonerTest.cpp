// Prisoners: captures into the holding country's prison, the release when that country
// turns corrupted, and the records through a save.
#include <gtest/gtest.h>

#include "PoliceFixture.h"
#include "engine/data/Record.h"
#include "engine/scene/Scene.h"
#include "leaders/WorldLeader.h"
#include "operations/PoliceInvestigateService.h"
#include "operations/PrisonerService.h"

namespace graft::testing {
namespace {
using PS = PoliticalState;

// Drives PrisonerService through captures and releases and checks what is left in the country
// data, the message, the statistics and the leader lists. A test fills a holding country's prison
// list directly or lets a chopper's capture fill it, then steps frames until the returned task is
// done. Both operations spread over frames, so a result is read after the task has finished. A
// prisoner is a plain copy of leader data, and the tests recognise him by last name once he rules
// somewhere.
class PrisonerTest : public PoliceFixture {
 protected:
  // Starts from a copy of the leader now ruling the home country, so fields not set here keep
  // plausible values. That country must have a leader, since the pointer is dereferenced. The copy
  // is independent: later changes to the ruler don't reach the prisoner.
  static WorldLeaderData Prisoner(const std::string& home, int rank, const std::string& last = "Prisonov") {
    WorldLeaderData d = *L(home)->data;
    d.firstname = "Ivan";
    d.lastname = last;
    d.rank = rank;
    d.state = PS::CORRUPTED;
    d.countryFormatName = home;
    return d;
  }
  // Steps at most 300 frames of 1/50 second, six seconds of game time, so a stuck task fails the
  // test instead of hanging it. False means either that nobody was installed or that time ran out;
  // the second also records a failure here.
  bool Release(const std::string& holder) {
    auto task = PrisonerService::ReleasePrisoners(C(holder));
    for (int i = 0; i < 300 && !task.IsDone(); ++i) engine::FrameLoop::RunFrame(1.0 / 50);
    EXPECT_TRUE(task.IsDone());
    return task.IsDone() && task.Result();
  }
  // An empty name stands for a country without a leader, so comparisons made between a removal and
  // its replacement don't dereference null.
  static std::string LeaderName(const std::string& f) { return L(f) ? L(f)->data->lastname : ""; }
};

TEST_F(PrisonerTest, APrisonerTakesPowerAtHome) {
  Make("BRAVO", PS::CORRUPTED);
  // One below the prisoner's 3, so he outranks the ruler he displaces.
  L("BRAVO")->data->rank = 2;
  C("ECHO")->data->prisoners = {Prisoner("BRAVO", 3)};
  EXPECT_EQ(PrisonerService::GetPrisonersText(C("ECHO")), "<b>Prisonov (Rank 3)</b>");
  ASSERT_TRUE(Release("ECHO"));
  EXPECT_EQ(LeaderName("BRAVO"), "Prisonov");
  EXPECT_TRUE(C("ECHO")->data->prisoners.empty());
  auto message = Message("PrisonersReleased");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->TitleText(), "Prisoners Freed: Echo");
  EXPECT_NE(message->MessageText().find("<b>Ivan Prisonov</b> (Rank <b>3</b>) now leads <b>Bravo</b>."), std::string::npos);
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::FreedLeaders), 1);
  // An emptied prison and a null country give the same text.
  EXPECT_EQ(PrisonerService::GetPrisonersText(C("ECHO")), "No prisoners yet");
  EXPECT_EQ(PrisonerService::GetPrisonersText(nullptr), "No prisoners yet");
}

TEST_F(PrisonerTest, AwayFromADemocraticHomeTheLowestRankedCorruptLeaderMakesRoom) {
  Make("BRAVO", PS::DEMOCRATIC);
  Make("CHARLIE", PS::CORRUPTED);
  Make("FOXTROT", PS::CORRUPTED);
  Make("GOLF", PS::CORRUPTED);
  L("CHARLIE")->data->rank = 4;
  L("FOXTROT")->data->rank = 2;
  L("GOLF")->data->rank = 6;  // above his rank
  // Bravo is democratic, so his home is closed to him. Of the corrupt rulers at 4, 2 and 6, Golf's
  // 6 is above his 5, and Foxtrot's 2 is the lowest of the rest.
  EXPECT_EQ(PrisonerService::FindCandidateToBeReplaced(Prisoner("BRAVO", 5)), C("FOXTROT"));
  // Two prisoners where only the first finds a country: one line, and both are gone.
  C("ECHO")->data->prisoners = {Prisoner("BRAVO", 5), Prisoner("BRAVO", 1, "Nobodski")};
  ASSERT_TRUE(Release("ECHO"));
  EXPECT_EQ(LeaderName("FOXTROT"), "Prisonov");
  EXPECT_TRUE(C("ECHO")->data->prisoners.empty());
  auto message = Message("PrisonersReleased");
  ASSERT_TRUE(message);
  const std::string text = message->MessageText();
  // The opening varies among three wordings, all for a single leader. Searching backwards from
  // position 0 can match just at the start, so each comparison means "begins with".
  const bool oneOpening = text.rfind("We have released one leader back into the world:", 0) == 0 ||
                          text.rfind("A prisoner has been granted freedom and a second chance at leadership:", 0) == 0 ||
                          text.rfind("One former captive walks free, returning to power:", 0) == 0;
  EXPECT_TRUE(oneOpening) << text;
  EXPECT_EQ(text.find("Nobodski"), std::string::npos);
}

TEST_F(PrisonerTest, NowhereToGoMeansFreeWithoutAWord) {
  for (Country* c : WorldService::GetCountries()) Make(c->data->formatName, PS::DEMOCRATIC);
  // Rank 9 is high on purpose: he fails for lack of a corrupt ruler to replace, not for his rank.
  // The prison is emptied all the same.
  C("ECHO")->data->prisoners = {Prisoner("BRAVO", 9)};
  EXPECT_FALSE(Release("ECHO"));
  EXPECT_TRUE(C("ECHO")->data->prisoners.empty());
  EXPECT_FALSE(Message("PrisonersReleased"));
}

TEST_F(PrisonerTest, APrisonerInstalledInHisOwnPrisonIsInstalledOnce) {
  // The holding country is the best place for him: his set-up opens the same prison again.
  Make("ECHO", PS::CORRUPTED);
  L("ECHO")->data->rank = 1;
  C("ECHO")->data->prisoners = {Prisoner("ECHO", 4)};
  // Started here without the helper, because the same prison is entered a second time while this
  // outer release is still running.
  auto outer = PrisonerService::ReleasePrisoners(C("ECHO"));
  for (int i = 0; i < 300 && !outer.IsDone(); ++i) engine::FrameLoop::RunFrame(1.0 / 50);
  ASSERT_TRUE(outer.IsDone());
  EXPECT_TRUE(outer.Result());
  EXPECT_EQ(LeaderName("ECHO"), "Prisonov");
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::FreedLeaders), 1);
  // Counts living leaders by last name. If the nested release installed him as well, this would
  // reach 2, and so would the statistic above.
  int prisonovs = 0;
  for (WorldLeader* l : WorldLeaderService::GetAll()) prisonovs += l->data && l->data->alive && l->data->lastname == "Prisonov";
  EXPECT_EQ(prisonovs, 1);
  EXPECT_TRUE(C("ECHO")->data->prisoners.empty());
}

TEST_F(PrisonerTest, ACaptureFillsThePrisonOnlyAfterTheFlight) {
  Make("ALPHA", PS::DEMOCRATIC);
  Make("BRAVO", PS::CORRUPTED);
  L("BRAVO")->data->rank = 9;
  // Copied before the capture, because Bravo's leader is another person by the time the name is
  // compared.
  const std::string captured = L("BRAVO")->data->lastname;
  Police* p = Spawn("ALPHA", 2, 3);
  ASSERT_TRUE(p);
  auto capture = PrisonerService::CaptureAndReplaceWorldLeader(C("BRAVO"), p);
  engine::FrameLoop::RunFrame(1.0 / 50);
  ASSERT_FALSE(capture.IsDone());  // the portrait flies
  EXPECT_TRUE(C("ALPHA")->data->prisoners.empty());  // a save now holds him once: ruling
  // The statistic and the message come at the start of the capture, while the prison list is
  // filled at its end.
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::ImprisonedLeaders), 1);
  EXPECT_TRUE(MessageTitled("Alpha captured leader of Bravo!"));
  for (int i = 0; i < 400 && !capture.IsDone(); ++i) engine::FrameLoop::RunFrame(1.0 / 50);
  ASSERT_TRUE(capture.IsDone());
  ASSERT_EQ(C("ALPHA")->data->prisoners.size(), 1u);
  EXPECT_EQ(C("ALPHA")->data->prisoners[0].lastname, captured);
  FinishExits();
  EXPECT_NE(LeaderName("BRAVO"), captured);
  // The capture changes the person, not the regime: another corrupt leader takes over.
  EXPECT_EQ(C("BRAVO")->GetMyState(), PS::CORRUPTED);
}

TEST_F(PrisonerTest, ALeaderToppledDuringTheFlightIsNeitherReplacedNorHeld) {
  Make("ALPHA", PS::DEMOCRATIC);
  Make("BRAVO", PS::CORRUPTED);
  Police* p = Spawn("ALPHA", 2, 3);
  ASSERT_TRUE(p);
  auto capture = PrisonerService::CaptureAndReplaceWorldLeader(C("BRAVO"), p);
  engine::FrameLoop::RunFrame(1.0 / 50);
  // The change falls between the start of the capture and its end, so the task has to notice that
  // the leader it set out to take no longer rules.
  Make("BRAVO", PS::DEMOCRATIC);  // toppled meanwhile
  FinishExits();
  for (int i = 0; i < 400 && !capture.IsDone(); ++i) engine::FrameLoop::RunFrame(1.0 / 50);
  ASSERT_TRUE(capture.IsDone());
  capture.Result();
  FinishExits();
  EXPECT_EQ(C("BRAVO")->GetMyState(), PS::DEMOCRATIC);
  // Whoever rules Bravo now is in no prison.
  for (const auto& held : C("ALPHA")->data->prisoners) EXPECT_NE(held.lastname, LeaderName("BRAVO"));
}

TEST_F(PrisonerTest, PrisonsAndChoppersThroughASave) {
  C("ECHO")->data->prisoners = {Prisoner("BRAVO", 3), Prisoner("GOLF", 8, "Second")};
  Police* p = Spawn("ALPHA", 2, 4, 0, "BRAVO", PoliceBehaviours::PROTECTOR);
  ASSERT_TRUE(p);
  // Changed after the spawn, so the record must carry the chopper's current state.
  p->data->numberOfSteps = 2;
  const std::string country = engine::ToJsonText(*C("ECHO")->data);
  CountryData back;
  engine::FromJsonText(country, back);
  EXPECT_EQ(back.prisoners, C("ECHO")->data->prisoners);
  const std::string chopper = engine::ToJsonText(*p->data);
  PoliceData again;
  engine::FromJsonText(chopper, again);
  // Equal texts show that each written field survives reading, but a field that is never written
  // would go unnoticed. The type and the ignored countries are therefore compared on the object
  // itself.
  EXPECT_EQ(engine::ToJsonText(again), chopper);
  EXPECT_EQ(again.type, PoliceBehaviours::PROTECTOR);
  EXPECT_EQ(again.ignoreCountries, p->data->ignoreCountries);
}

}  // namespace
}  // namespace graft::testing
