// The monthly world event: one definition tried on day 18, shown in the modal and pending
// in the saved game until answered; a reloaded pending event picks the same targets; and
// the kinds' texts and choices over the fixture world.
#include <gtest/gtest.h>

#include "../world/RulesFixture.h"
#include "core/DataManagerService.h"
#include "core/Specifications.h"
#include "core/records/GameState.h"
#include "engine/core/Log.h"
#include "narration/WorldEventKinds.h"
#include "narration/WorldEventModal.h"
#include "narration/WorldEventService.h"
#include "narration/WorldEventTestService.h"
#include "session/SessionDriver.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Drives the monthly world event through the service, its modal and the saved game state, in a
// fixture world whose homeland is ALPHA. A scheduling test installs its definitions with Use, runs
// one try with Tick and reads the outcome from Shown, from the pending record in state_ and from
// the player's experienced list. Answers go through SessionDriver. The service is static, so its
// queue outlives a Tick and has to be reset before other definitions are installed in the same
// test. The kinds themselves are tested directly, through Setup and the fields it fills.
class WorldEventSchedulerTest : public RulesFixture {
 protected:
  // The base class comes first because it provides state_ and the countries. The seed is fixed
  // before any draw, so order and picks repeat from run to run. ALPHA is corrupted after MakeAll,
  // which would otherwise turn it democratic again. The reset comes last and drops a queue left by
  // an earlier test.
  void SetUp() override {
    RulesFixture::SetUp();
    state_->seed = 1234;
    MakeAll(PS::DEMOCRATIC);
    FinishExits();
    Make("ALPHA", PS::CORRUPTED);
    SetHomeland("ALPHA");
    WorldEventService::Reset();
  }
  // Three candidate countries are listed though the event turns one, which leaves the service a
  // pick to make. With the default of 100 the roll passes; a test that wants a failed roll hands
  // in -1.
  static WorldEventSpecification Takeover(std::string id, int probability = 100) {
    WorldEventSpecification d;
    d.identifier = std::move(id);
    d.worldEventType = WorldEventTypes::CorruptedTakeover;
    d.countryFormatNames = {"BRAVO", "CHARLIE", "DELTA"};
    d.probability = probability;
    d.title = "A Gift";
    d.descriptionLeft = "Someone offers a country.";
    return d;
  }
  // Replaces the whole init data, so definitions from an earlier call are gone and the other
  // tables are empty. It does not touch a queue the service has already built.
  static void Use(std::vector<WorldEventSpecification> definitions) {
    auto data = std::make_shared<GameInitData>();
    data->worldEventSpecifications = std::move(definitions);
    DataManagerService::UseGameInitData(data);
  }
  // Runs one try without moving the calendar. The bound turns a task that doesn't end into a
  // failed assertion, and that assertion leaves just this helper, not the calling test.
  static void Tick() {
    auto task = WorldEventService::ProcessAllEventsAsync();
    ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task, 100));
    task.Result();
  }
  static WorldEventModal* Modal() { return WorldEventService::GetWorldEventModal(); }
  // An empty string means that nothing is on screen: no modal, an inactive one, or one without its
  // text field. Tests compare with "" to ask whether an event is showing.
  static std::string Shown() {
    auto* m = Modal();
    return m && m->gameObject()->activeSelf() && m->leftDescriptionText ? m->leftDescriptionText.get()->text() : "";
  }
};

TEST_F(WorldEventSchedulerTest, AShownEventIsPendingUntilAnsweredThenExperienced) {
  Use({Takeover("gift")});
  const int screensBefore = GUIService::BlockingModalCount();
  Tick();
  const std::string text = Shown();
  // The definition holds no such words, so finding them shows that text from beyond the definition
  // reached the modal.
  ASSERT_NE(text.find("on a silver plate."), std::string::npos) << text;
  ASSERT_TRUE(state_->pendingWorldEvent);
  EXPECT_EQ(state_->pendingWorldEvent->eventId, "gift");
  EXPECT_EQ(GUIService::BlockingModalCount(), screensBefore + 1);
  Tick();  // a pending event blocks the next tick
  // A shown event stays in the remaining list while it is pending. The answer below is what
  // empties the list and marks the event as experienced.
  EXPECT_EQ(WorldEventService::GetRemainingEvents().size(), 1u);

  EXPECT_EQ(SessionDriver::AnswerShownWorldEvent(), 1);
  EXPECT_FALSE(state_->pendingWorldEvent);
  EXPECT_TRUE(PlayerService::GetPlayerData()->HasExperiencedWorldEvent("gift"));
  EXPECT_TRUE(WorldEventService::GetRemainingEvents().empty());
  EXPECT_EQ(GUIService::BlockingModalCount(), screensBefore);
  FinishExits();
  // The candidates began democratic, so a sum of 1 means that the answer turned exactly one of
  // them.
  int corrupted = 0;
  for (const char* f : {"BRAVO", "CHARLIE", "DELTA"}) corrupted += C(f)->GetMyState() == PS::CORRUPTED;
  EXPECT_EQ(corrupted, 1);
}

TEST_F(WorldEventSchedulerTest, AFailedRollUsesTheDefinitionUpAndTriesNoOtherThisMonth) {
  // The seeded order decides which is tried first; that one gets the roll that fails.
  Use({Takeover("one"), Takeover("two")});
  // A first build just reveals which of the two comes first under the fixed seed, since the test
  // must know that before it can choose whose roll fails.
  auto build = WorldEventService::EnsureInitializedAsync();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(build, 100));
  const std::string first = WorldEventService::GetRemainingEvents().front()->identifier;
  const std::string second = first == "one" ? "two" : "one";
  // Drops the queue built above, so the next Tick builds one from the new probabilities. Seed and
  // identifiers are the same, so the order repeats.
  WorldEventService::Reset();
  Use({Takeover(first, -1), Takeover(second, 100)});
  Tick();
  EXPECT_EQ(Shown(), "");
  // A failed roll counts as experienced although the player saw nothing. If the service went on to
  // the second definition in the same try, Shown would not be empty above.
  EXPECT_TRUE(PlayerService::GetPlayerData()->HasExperiencedWorldEvent(first));
  ASSERT_EQ(WorldEventService::GetRemainingEvents().size(), 1u);
  Tick();
  EXPECT_NE(Shown(), "");
  EXPECT_EQ(state_->pendingWorldEvent->eventId, second);
}

TEST_F(WorldEventSchedulerTest, AReloadedEventPicksWhatItPickedOnItsDay) {
  Use({Takeover("gift")});
  Tick();
  const std::string first = Shown();
  // A copy, so the day compared at the end is the one first registered, whatever the resume does
  // to the record in state_.
  const auto pending = *state_->pendingWorldEvent;
  // Quit with the modal open; the calendar had run on a few days before the save.
  Modal()->Close();
  // Forgets the event in the service while state_ keeps the pending record, which is the situation
  // after loading a save.
  WorldEventService::Reset();
  // Five days later a pick that depended on the current day could name another country, and the
  // text comparison below would catch it.
  RunToDay(pending.day + 5);
  auto task = WorldEventService::ResumePendingEventAsync();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task, 100));
  EXPECT_TRUE(task.Result());
  EXPECT_EQ(Shown(), first);
  EXPECT_EQ(state_->pendingWorldEvent->day, pending.day);  // not registered again
}

TEST_F(WorldEventSchedulerTest, APendingEventThatCannotShowIsClearedSoLaterEventsRun) {
  engine::LogCapture log;
  Use({Takeover("gift")});
  // No installed definition is called "gone", so the lookup must fail. Were the record left in
  // place, it would block the Tick below, as a pending event does.
  state_->pendingWorldEvent = PendingWorldEventState{"gone", 18, 1, 1960};
  auto task = WorldEventService::ResumePendingEventAsync();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task, 100));
  EXPECT_FALSE(task.Result());
  EXPECT_TRUE(log.Contains("WorldEventService: Pending world event 'gone' could not be found. Clearing pending state."));
  EXPECT_FALSE(state_->pendingWorldEvent);
  Tick();
  EXPECT_NE(Shown(), "");
}

TEST_F(WorldEventSchedulerTest, KindsNameTheirTargetsAndGuardTheHomeland) {
  // Three names, one twice: "A, B and C" with each once.
  EXPECT_EQ(WorldEventBase::JoinCountryNames({C("BRAVO"), C("CHARLIE"), C("BRAVO"), C("DELTA")}),
            "Bravo, Charlie and Delta");
  // Two names are joined by "and" without a comma, and an empty list gives an empty string.
  EXPECT_EQ(WorldEventBase::JoinCountryNames({C("BRAVO"), C("CHARLIE")}), "Bravo and Charlie");
  EXPECT_EQ(WorldEventBase::JoinCountryNames({}), "");

  auto spec = std::make_shared<WorldEventSpecification>(Takeover("spread"));
  spec->worldEventType = WorldEventTypes::CorruptedNeighbourSpread;
  // A blank and an unknown name stand beside a good one. Setup has to pass over both and still
  // take ALPHA as its target.
  spec->countryFormatNames = {"ALPHA", " ", "ATLANTIS"};
  CorruptedNeighbourSpread spread;
  spread.Setup(spec);
  EXPECT_EQ(spread._targetCountry, C("ALPHA"));
  // ALPHA's neighbours are BRAVO and ECHO, democratic, sorted by name.
  ASSERT_EQ(spread._candidateCountries.size(), 2u);
  EXPECT_NE(spread.BuildPresentation()->descriptionLeft.find("Countries willing to go corrupt include <b>Bravo and Echo</b>."),
            std::string::npos);

  engine::LogCapture log;
  // The homeland may not be turned away from corruption by an event, and the refusal is logged.
  // Turning it to CORRUPTED, which it already is, stays allowed.
  EXPECT_FALSE(spread.CanWorldEventConvertCountry(C("ALPHA"), PS::DEMOCRATIC));
  EXPECT_TRUE(log.Contains("Blocked world event 'spread' from converting HQ country: ALPHA"));
  EXPECT_TRUE(spread.CanWorldEventConvertCountry(C("ALPHA"), PS::CORRUPTED));

  // A bomb with a divider of 0 is held at 1 instead of dividing by zero.
  auto bombSpec = std::make_shared<WorldEventSpecification>(Takeover("bomb"));
  bombSpec->worldEventType = WorldEventTypes::DemocraticBomb;
  bombSpec->data = nlohmann::json{{"reductionDivider", 0}, {"maxAffected", 0}};
  // BRAVO joins ALPHA as a corrupted country. As the homeland is left out, BRAVO is the one
  // candidate for the bomb, and it is reduced even with maxAffected at 0.
  Make("BRAVO", PS::CORRUPTED);
  DemocraticBomb bomb;
  bomb.Setup(bombSpec);
  EXPECT_EQ(bomb._reductionDivider, 1);
  EXPECT_EQ(bomb._candidateCountries.size(), 1u);  // BRAVO: the homeland is never picked
  EXPECT_EQ(bomb._reducedCountries.size(), 1u);
}


TEST_F(WorldEventSchedulerTest, ATestSequenceShowsTheMatchingEventsOneAtATimeAndAppliesNothing) {
  engine::LogCapture log;
  auto never = Takeover("never");
  // A rule the fixture's calendar doesn't meet. It keeps this definition out of the sequence,
  // hence a queue of 2 from three definitions.
  WorldEventRule year1900;
  year1900.ruleType = WorldEventRuleType::Year;
  year1900.comparison = WorldEventComparison::Equal;
  year1900.intValue = 1900;
  never.rules = {year1900};
  Use({Takeover("one"), never, Takeover("two")});
  auto build = WorldEventService::EnsureInitializedAsync();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(build, 100));
  // Not waited for: the sequence goes on over later frames and needs the answers given below
  // before it can finish.
  WorldEventTestService::StartTestSequenceAsync(true);
  EXPECT_TRUE(log.Contains("[WorldEventTest] Test sequence started. queueCount=2"));
  ASSERT_TRUE(WorldEventTestService::IsRunningTestSequence());
  ASSERT_TRUE(engine::TaskScheduler::RunFramesUntil([] { return Shown() != ""; }, 100, 1.0 / 60));
  EXPECT_FALSE(state_->pendingWorldEvent);  // a test event is never pending
  EXPECT_EQ(SessionDriver::AnswerShownWorldEvent(), 1);
  ASSERT_TRUE(engine::TaskScheduler::RunFramesUntil([] { return Shown() != ""; }, 100, 1.0 / 60));
  EXPECT_EQ(SessionDriver::AnswerShownWorldEvent(), 1);
  EXPECT_TRUE(log.Contains("[WorldEventTest] Test sequence finished. Queue is empty."));
  EXPECT_FALSE(WorldEventTestService::IsRunningTestSequence());
  // Test events are marked as experienced like real ones, but their effect is left out, so the
  // loop below must find no candidate corrupted.
  EXPECT_TRUE(PlayerService::GetPlayerData()->HasExperiencedWorldEvent("one"));
  EXPECT_TRUE(PlayerService::GetPlayerData()->HasExperiencedWorldEvent("two"));
  ASSERT_EQ(WorldEventService::GetRemainingEvents().size(), 1u);
  EXPECT_EQ(WorldEventService::GetRemainingEvents()[0]->identifier, "never");
  for (const char* f : {"BRAVO", "CHARLIE", "DELTA"}) EXPECT_NE(C(f)->GetMyState(), PS::CORRUPTED) << f;

  // Nothing left that holds: a warning, and the service stays idle.
  WorldEventTestService::StartTestSequenceAsync(true);
  EXPECT_TRUE(log.Contains("[WorldEventTest] No events available for test sequence."));
  EXPECT_FALSE(WorldEventTestService::IsRunningTestSequence());
}

}  // namespace
}  // namespace graft::testing
