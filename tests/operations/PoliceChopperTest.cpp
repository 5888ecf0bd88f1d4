// The chopper on the map: flight and targets, the HQ warning, exits, resume, and the
// searches with their outcomes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "PoliceFixture.h"
#include "core/GameEngine.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "leaders/WorldLeader.h"
#include "operations/AssassinService.h"
#include "operations/AttentionArrow.h"
#include "operations/PoliceInvestigateService.h"
#include "operations/PoliceInvestigationLink.h"
#include "world/Country.h"

namespace graft::testing {
namespace {
using PS = PoliticalState;
using State = PoliceData::State;

// Flies police choppers over the fixture world frame by frame and checks how they choose targets,
// search, arrest, give up and resume. A chopper moves through the states of PoliceData::State,
// while PoliceInvestigateService picks its next country, runs the search and applies the outcome.
// Both work on the shared PoliceData record, where numberOfSteps counts against maxSteps and
// ignoreCountries lists places it will not visit again. Many tests call StopEverything first,
// because a spawned chopper starts on a target of its own. HomelandSearchTest adds the searches
// that can end the game.
class PoliceChopperTest : public PoliceFixture {
 protected:
  // A set, so that the order in which the service lists countries does not matter.
  static std::set<std::string> Names(const std::vector<Country*>& list) {
    std::set<std::string> out;
    for (Country* c : list) out.insert(c->data->formatName);
    return out;
  }
};

TEST_F(PoliceChopperTest, SpeedsAndRingPoints) {
  Police* p = Spawn("GOLF", 1, 1, 0, "", PoliceBehaviours::GUARDIAN, 1);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->investigateSpeed(), 2.65f);
  // Both speeds are worked out from the record when asked for, so changing it after the spawn
  // takes effect. Tier 3 and military level 10 together give a factor of 1.8075: searching goes
  // from 2.65 to 4.79, and chasing starts from its own base of 5.3 * 0.7.
  p->data->tier = 3;
  p->data->militaryLevel = 10;
  EXPECT_NEAR(p->investigateSpeed(), 4.79f, 0.001f);
  EXPECT_NEAR(p->chaseSpeed(), 5.3f * 0.7f * 1.8075f, 1e-4);

  const glm::vec3 leader(1, 0, 2);
  struct Case {
    int slot;
    float radius, degrees;
  };
  // Slots fill rings of eight, 45 degrees apart, so that choppers at one leader do not overlap.
  // Slot 8 opens the second ring, 0.8 further out and turned by half a step (22.5 degrees) to sit
  // in the gaps. Slot 16 opens the third at radius 3.1, back at 0 degrees.
  for (Case c : {Case{0, 1.5f, 0}, Case{1, 1.5f, 45}, Case{2, 1.5f, 90}, Case{8, 2.3f, 22.5f}, Case{16, 3.1f, 0}}) {
    const glm::vec3 at = Police::ApproachSlotPosition(leader, c.slot);
    const glm::vec3 d = at - leader;
    EXPECT_NEAR(glm::length(glm::vec2(d.x, d.z)), c.radius, 1e-4) << c.slot;
    EXPECT_NEAR(std::fmod(glm::degrees(std::atan2(d.z, d.x)) + 360.0f, 360.0f), c.degrees, 1e-3) << c.slot;
  }
}

TEST_F(PoliceChopperTest, ABudgetOfOneGivesUpAfterItsFirstSearch) {
  Police* p = Spawn("ALPHA", 1, 1, 0, "BRAVO");
  ASSERT_TRUE(p);
  // The handle turns false once the chopper is destroyed, whereas the plain pointer would dangle.
  // Checks made after a departure go through the handle.
  engine::Handle<Police> chopper(p);
  ASSERT_TRUE(RunUntil([&] { return p->state() == State::Searching; }, 30));
  EXPECT_TRUE(PoliceInvestigateService::IsInvestigating(p));
  ASSERT_TRUE(RunUntil([&] { return p->state() == State::GivingUp; }, 6));
  EXPECT_EQ(p->data->numberOfSteps, 1);
  // The origin is on the list from the start, and the searched country joins it with the finished
  // step.
  EXPECT_EQ(p->data->ignoreCountries, (std::vector<std::string>{"ALPHA", "BRAVO"}));
  EXPECT_TRUE(Said(p, "I give up"));
  // The departure takes between 2.4 and 2.7 seconds from giving up to the chopper being destroyed.
  Run(2.4);
  EXPECT_TRUE(chopper);
  Run(0.3);
  EXPECT_FALSE(chopper);
  EXPECT_TRUE(PoliceService::GetPolices().empty());
}

TEST_F(PoliceChopperTest, NoRandomIdleBeforeTheFirstStep) {
  // A first draw of 0.25 or less is the one that sends a chopper idling. The same seed is used
  // twice: at step 0 it must have no effect, and at step 1 it must lead to an idle spot, which
  // shows that the step count makes the difference.
  const std::uint32_t seed = SeedWhere([] { return engine::Random::Value() <= 0.25f; });
  Police* p = Spawn("ALPHA", 1, 3);
  ASSERT_TRUE(p);
  p->StopEverything();
  engine::Random::InitState(seed);
  p->GetNewTarget();
  EXPECT_FALSE(p->HasIdleTarget());
  EXPECT_TRUE(p->worldLeader);
  p->StopEverything();
  p->data->numberOfSteps = 1;
  engine::Random::InitState(seed);
  p->GetNewTarget();
  EXPECT_TRUE(p->HasIdleTarget());
  EXPECT_EQ(p->state(), State::Moving);
}

TEST_F(PoliceChopperTest, HeadingForTheHQWarnsOnceAndTheArrowGoesWhenTheHQMoves) {
  Make(Homeland(), PS::CORRUPTED);
  Make("ALPHA", PS::DEMOCRATIC);
  Police* first = Spawn("ALPHA", 1, 3, 0, Homeland());
  Police* second = Spawn("ALPHA", 1, 3, 1, Homeland());
  ASSERT_TRUE(first && second);
  Run(0.2);
  EXPECT_TRUE(first->arrow);
  EXPECT_TRUE(second->arrow);
  EXPECT_EQ(AttentionArrowService::Count(), 2u);
  // Each chopper gets its own arrow, but the player is told only once.
  EXPECT_EQ(Count("worldPoliceMovingTowardsHeadquarter"), 1);
  // An arrow means it heads for the HQ: a new assassin goes unnoticed.
  EXPECT_FALSE(first->CanIDetectAssassin(0));

  // Only the record is changed, with no HQ move played, so the chopper has to notice for itself
  // that its target is no longer the homeland.
  engine::Scene::FindByName("HQ")->GetComponent<HQ>()->data->homelandFormatName = "CHARLIE";
  Run(0.1);
  EXPECT_FALSE(first->arrow);
  EXPECT_FALSE(first->_targetIsHomeland);
  EXPECT_EQ(first->worldLeader.get(), L(Homeland())->gameObject());  // it flies on to the old homeland
  Run(0.2);
  EXPECT_EQ(AttentionArrowService::Count(), 0u);
}

TEST_F(PoliceChopperTest, ATargetLeaderLeavingOfficeIsDroppedAtOnceWithoutAStep) {
  for (const char* f : {"ALPHA", "BRAVO", "ECHO"}) Make(f, PS::DEMOCRATIC);
  Police* p = Spawn("ALPHA", 1, 3, 0, "BRAVO");
  ASSERT_TRUE(p);
  Run(0.1);
  ASSERT_EQ(p->state(), State::Moving);
  // Watches the leader's piece itself. It must still exist when the chopper has already turned
  // away, which shows that the chopper reacts to the end of his term and not to his piece being
  // destroyed.
  engine::Handle<engine::GameObject> leaving(L("BRAVO")->gameObject());
  C("BRAVO")->ReplaceLeader(PS::DEMOCRATIC);
  Run(0.02);
  ASSERT_TRUE(leaving);  // his piece still plays its exit
  EXPECT_NE(p->worldLeader.get(), leaving.get());
  const std::string next = p->data->countryTargetName;
  EXPECT_NE(next, "BRAVO");
  ASSERT_TRUE(C(next) && L(next)) << next;
  EXPECT_EQ(p->worldLeader.get(), L(next)->gameObject());
  // A dropped target costs nothing from the budget, since no search was finished.
  EXPECT_EQ(p->data->numberOfSteps, 0);
  EXPECT_EQ(p->state(), State::Moving);
}

TEST_F(PoliceChopperTest, DetectionByMilitaryAndAssassinSkill) {
  Police* p = Spawn("ALPHA", 1, 3);
  ASSERT_TRUE(p);
  p->StopEverything();
  p->data->militaryLevel = 9;
  // Repeated 200 times so that a result that only happens to come out right would show. Against
  // skill 50, level 9 fails each time and level 10 succeeds each time.
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(p->CanIDetectAssassin(50));
  p->data->militaryLevel = 10;
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(p->CanIDetectAssassin(50));
}

TEST_F(PoliceChopperTest, AnOriginThatLeavesDemocracySendsItsChoppersHome) {
  Make("ECHO", PS::DEMOCRATIC);
  Police* p = Spawn("ECHO", 1, 3);
  ASSERT_TRUE(p);
  engine::Handle<Police> chopper(p);
  // The change of state alone sends the chopper home; no frames are run here before the check.
  Make("ECHO", PS::CORRUPTED);
  EXPECT_EQ(p->state(), State::GivingUp);
  EXPECT_TRUE(Said(p, "What am I doing?"));
  // The chopper lingers with its remark, and the animation that makes it vanish starts between 0.8
  // and 1.0 seconds. It is destroyed between 2.3 and 2.6 seconds after the change.
  Run(0.8);
  auto* animator = p->gameObject()->GetComponent<engine::Animator>();
  EXPECT_NE(animator->currentStateName(), "disappear");
  Run(0.2);
  EXPECT_EQ(animator->currentStateName(), "disappear");
  Run(1.3);
  EXPECT_TRUE(chopper);
  Run(0.3);
  EXPECT_FALSE(chopper);
}

TEST_F(PoliceChopperTest, ABribeIsPaidOnceAndTheChopperNeverComesBack) {
  Make("ALPHA", PS::DEMOCRATIC);
  // Two entries, because a paid bribe also removes one from the history of the chopper's origin
  // leader; one has to remain.
  L("ALPHA")->data->suspectedCountriesHistory = {"BRAVO", "BRAVO"};
  Police* p = Spawn("ALPHA", 1, 3, 0, "BRAVO");
  ASSERT_TRUE(p);
  engine::Handle<Police> chopper(p);
  const long long before = Money();
  const int price = PoliceService::GetBribePrice(p);
  EXPECT_TRUE(p->Bribe());
  EXPECT_EQ(Money(), before - price);
  EXPECT_FALSE(p->Bribe());  // already leaving: nothing more is paid
  EXPECT_EQ(Money(), before - price);
  EXPECT_EQ(p->state(), State::GivingUp);
  EXPECT_EQ(L("ALPHA")->data->suspectedCountriesHistory.size(), 1u);
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::PoliceBribe), 1);
  EXPECT_NE(BubbleService::GetCostTargetBubble(p->gameObject()), nullptr);
  // The state is checked on each frame and not just at the end, so a brief return to Moving would
  // be caught. The chopper must be gone within 90 frames of 1/50 second, or 1.8 seconds.
  for (int i = 0; i < 90 && chopper; ++i) {
    EXPECT_EQ(chopper->state(), State::GivingUp);
    engine::FrameLoop::RunFrame(1.0 / 50);
  }
  EXPECT_FALSE(chopper);
}

TEST_F(PoliceChopperTest, AnIdlingChopperBribedStaysGone) {
  Police* p = Spawn("ALPHA", 1, 3);
  ASSERT_TRUE(p);
  engine::Handle<Police> chopper(p);
  p->StopEverything();
  // The idle spot is written into the record by hand, so reaching the Idling state does not depend
  // on the random idle roll.
  p->data->idleTarget = SerializableVector3(PoliceService::GetFreeSpot());
  p->data->numberOfSteps = 1;
  ASSERT_TRUE(RunUntil([&] { return p->state() == State::Idling; }, 30));
  ASSERT_TRUE(p->Bribe());
  // The bribe arrives in the middle of the idle wait. If that wait still ran out as usual, it
  // would send the chopper to a new target.
  for (int i = 0; i < 100 && chopper; ++i) {
    EXPECT_EQ(chopper->state(), State::GivingUp);
    engine::FrameLoop::RunFrame(1.0 / 50);
  }
  EXPECT_FALSE(chopper);
}

TEST_F(PoliceChopperTest, EachSavedStateResumes) {
  Make("BRAVO", PS::CORRUPTED);
  // Builds a record as a saved game would hold it, places the chopper 2.5 above the target's
  // leader (or ALPHA's when there is no target) and lets the service bring it back in the given
  // state.
  auto resume = [&](State s, const std::string& target) {
    auto d = std::make_shared<PoliceData>();
    d->name = "Greg Vogel";
    d->originName = "ALPHA";
    d->tier = 1;
    d->maxSteps = 3;
    d->militaryLevel = 5;
    d->countryTargetName = target;
    d->currentState = s;
    d->currentPosition = SerializableVector3(L(target.empty() ? "ALPHA" : target)->transform().position() + glm::vec3(0, 2.5f, 0));
    auto task = PoliceService::CreateWorldPoliceWithState(d);
    EXPECT_TRUE(engine::TaskScheduler::RunUntilDone(task, 100));
    return task.Result()->GetComponent<Police>();
  };
  Police* idling = resume(State::Idling, "");
  Police* searching = resume(State::Searching, "BRAVO");
  Police* arresting = resume(State::ArrestingAssassin, "");
  Police* leaving = resume(State::GivingUp, "");
  engine::Handle<Police> gone(leaving);
  EXPECT_EQ(idling->state(), State::Idling);
  EXPECT_EQ(searching->state(), State::Searching);
  EXPECT_TRUE(PoliceInvestigateService::IsInvestigating(searching));
  EXPECT_EQ(arresting->state(), State::Moving);  // no assassin to arrest
  EXPECT_EQ(leaving->state(), State::GivingUp);
  Run(3.6);
  EXPECT_FALSE(gone);
  // After 3.6 seconds the resumed search has not counted yet; by 4.2 it has. Time spent searching
  // before the save is not credited.
  EXPECT_EQ(searching->data->numberOfSteps, 0);
  Run(0.6);
  EXPECT_EQ(searching->data->numberOfSteps, 1);  // the full search ran again
  EXPECT_NE(idling->state(), State::Idling);
}

// ---- searches -----------------------------------------------------------------------------

TEST_F(PoliceChopperTest, ReachByBehaviour) {
  Police* p = Spawn("ALPHA", 1, 3);
  ASSERT_TRUE(p);
  struct Case {
    const char* origin;
    PoliceBehaviours type;
    std::set<std::string> reach;
  };
  // From ALPHA a BODYGUARD gets to BRAVO and CHARLIE but not to ECHO, a direct neighbour on the
  // other continent. A GUARDIAN covers its whole continent and the country just across its border:
  // HOTEL reaches ALPHA, although only ECHO touches it. The last two kinds reach the whole world.
  const std::set<std::string> europe{"ALPHA", "BRAVO", "CHARLIE", "DELTA"};
  const std::set<std::string> all{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF", "HOTEL"};
  for (const Case& c : {Case{"ALPHA", PoliceBehaviours::BODYGUARD, {"ALPHA", "BRAVO", "CHARLIE"}},
                        Case{"DELTA", PoliceBehaviours::BODYGUARD, {"DELTA", "CHARLIE", "BRAVO"}},
                        Case{"ALPHA", PoliceBehaviours::GUARDIAN, {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO"}},
                        Case{"HOTEL", PoliceBehaviours::GUARDIAN, {"ECHO", "FOXTROT", "GOLF", "HOTEL", "ALPHA"}},
                        Case{"ALPHA", PoliceBehaviours::PROTECTOR, all},
                        Case{"ALPHA", PoliceBehaviours::WORLDSAVIOR, all}}) {
    p->data->originName = c.origin;
    p->data->type = c.type;
    EXPECT_EQ(Names(PoliceInvestigateService::GetReachableCountriesForPoliceType(p)), c.reach)
        << c.origin << " " << static_cast<int>(c.type);
  }
  (void)europe;
}

TEST_F(PoliceChopperTest, TheIgnoreCountRuleGivesUpWithCountriesLeft) {
  Police* p = Spawn("DELTA", 1, 5, 0, "", PoliceBehaviours::BODYGUARD);
  ASSERT_TRUE(p);
  // The rule compares counts, not contents. ECHO and GOLF are out of reach for this chopper, yet
  // with DELTA they make three entries against three reachable countries, and the search for a
  // target ends although BRAVO and CHARLIE were never visited. With two entries it goes on.
  p->data->ignoreCountries = {"DELTA", "ECHO", "GOLF"};  // as many entries as DELTA reaches
  // Starts as true so that the check below proves the call wrote false: the empty name means
  // giving up, not idling.
  bool idle = true;
  EXPECT_EQ(PoliceInvestigateService::FindNextTarget(p, idle), "");
  EXPECT_FALSE(idle);
  p->data->ignoreCountries = {"DELTA", "ECHO"};
  EXPECT_NE(PoliceInvestigateService::FindNextTarget(p, idle), "");
}

TEST_F(PoliceChopperTest, TheCascadeSteps) {
  Police* p = Spawn("ALPHA", 2, 5);
  ASSERT_TRUE(p);
  p->StopEverything();
  p->data->countryTargetName.clear();
  const auto all = PoliceInvestigateService::GetReachableCountriesForPoliceType(p);
  // Old suspicions: the most entries first, then the richest.
  L("ALPHA")->data->suspectedCountriesHistory = {"DELTA", "CHARLIE", "DELTA", "BRAVO", "CHARLIE"};
  EXPECT_EQ(PoliceInvestigateService::TryGetTargetFromSuspectedHistory(p, all), "CHARLIE");  // wealth 14 > 8
  p->IgnoreCountry("CHARLIE");
  // The number of entries outweighs wealth: DELTA has two and BRAVO one, although BRAVO is richer,
  // 15 against 8.
  EXPECT_EQ(PoliceInvestigateService::TryGetTargetFromSuspectedHistory(p, all), "DELTA");
  // Super-corrupt leaders, the richest first, one the player hears of.
  Make("BRAVO", PS::CORRUPTED);
  Make("ECHO", PS::CORRUPTED);
  // ECHO is the richer of the two, 25 against 15, but rank 7 is one short of super-corrupt, so
  // BRAVO is chosen.
  L("BRAVO")->data->rank = 8;
  L("ECHO")->data->rank = 7;
  EXPECT_EQ(PoliceInvestigateService::TryGetHighProfileLeaderTarget(p, all), "BRAVO");
  EXPECT_EQ(Count("chasingCorruptedWorldLeader" + std::to_string(TimeService::GetCurrentYear())), 1);
  // By political state, richest first; a country another chopper holds is skipped.
  Make("ALPHA", PS::DEMOCRATIC);
  Police* other = Spawn("ALPHA", 1, 5, 1, "ECHO");
  ASSERT_TRUE(other);
  p->StopEverything();  // it picked a target of its own meanwhile
  p->data->countryTargetName.clear();
  EXPECT_TRUE(PoliceInvestigateService::IsUnderInvestigation("ECHO"));
  const std::uint32_t corruptFirst = SeedWhere([] { return engine::Random::Value() <= 0.5f; });
  p->data->militaryLevel = 1;
  // The seed makes the first draw 0.5 or less, which at military level 1 puts the corrupt
  // countries first. ECHO would lead by wealth but is held by the other chopper, so BRAVO follows.
  engine::Random::InitState(corruptFirst);
  EXPECT_EQ(PoliceInvestigateService::TryGetTargetFromPoliticalStates(p, all), "BRAVO");
  // Military level 10 tries the corrupt first with chance 0.95.
  int corrupt = 0;
  for (int i = 0; i < 4000; ++i) corrupt += PoliceInvestigateService::ShouldPreferCorrupted(10);
  // Over 4000 draws the standard deviation is about 0.0035, so the tolerance of 0.015 leaves more
  // than four of them on each side.
  EXPECT_NEAR(corrupt / 4000.0, 0.95, 0.015);
}

TEST_F(PoliceChopperTest, ALowProfileCorruptCountryIsSkippedHalfTheTimeForAStep) {
  Make("GOLF", PS::CORRUPTED);  // development 1
  int idle = 0;
  for (int i = 0; i < 4000; ++i) idle += PoliceInvestigateService::ShouldIdleInsteadOfInvestigatingLowProfile("GOLF");
  EXPECT_NEAR(idle / 4000.0, 0.5, 0.03);
  EXPECT_FALSE(PoliceInvestigateService::ShouldIdleInsteadOfInvestigatingLowProfile("ALPHA"));  // development 8

  Police* p = Spawn("HOTEL", 1, 5, 0, "", PoliceBehaviours::BODYGUARD);
  ASSERT_TRUE(p);
  p->StopEverything();
  p->data->ignoreCountries = {"HOTEL"};  // GOLF is all it reaches beside its origin
  bool stepped = false;
  // Each try skips GOLF about half the time, so forty without a skip are practically impossible.
  // The step count stays at 0 until then, which keeps the ordinary random idle out of play: the
  // idle spot found afterwards comes from the low-profile rule.
  for (int i = 0; i < 40 && !stepped; ++i) {
    p->StopEverything();
    p->GetNewTarget();
    stepped = p->data->numberOfSteps > 0;
  }
  ASSERT_TRUE(stepped);
  // Skipping uses up a step as a search would, so a chopper with nothing better to do still runs
  // out of budget.
  EXPECT_EQ(p->data->numberOfSteps, 1);
  EXPECT_TRUE(p->HasIdleTarget());
  EXPECT_FALSE(p->worldLeader);
}

// Brings a chopper to the HQ's country and hands it over at the start of its search, so the times
// in the tests below count from that moment.
class HomelandSearchTest : public PoliceChopperTest {
 protected:
  Police* Arrive() {
    Make(Homeland(), PS::CORRUPTED);
    Make("CHARLIE", PS::DEMOCRATIC);
    // CHARLIE borders the homeland, which keeps the flight short. It has to be democratic because
    // a chopper whose origin is not gives up.
    Police* p = Spawn("CHARLIE", 1, 3, 0, Homeland());
    if (!p) return nullptr;
    EXPECT_TRUE(RunUntil([&] { return p->state() == State::Searching; }, 30));
    return p;
  }
  static HQ* Hq() { return engine::Scene::FindByName("HQ")->GetComponent<HQ>(); }
};

TEST_F(HomelandSearchTest, EightSecondsThenTheRunIsOver) {
  Police* p = Arrive();
  ASSERT_TRUE(p);
  engine::Handle<Police> chopper(p);
  // The search of the homeland ends between 7.8 and 8.2 seconds, about twice as long as the
  // ordinary one. The chopper is gone with the run, so only the handle is used afterwards.
  Run(7.8);
  EXPECT_FALSE(GameEngineService::IsGameOverTriggered());
  Run(0.4);
  EXPECT_TRUE(GameEngineService::IsGameOverTriggered());
  EXPECT_FALSE(chopper);
}

TEST_F(HomelandSearchTest, NoRunEndsWhileTheHQIsMoving) {
  Police* p = Arrive();
  ASSERT_TRUE(p);
  // Set after the arrival, so the search is already under way and its end has to look at the HQ's
  // state at that time.
  Hq()->data->currentState = HQData::State::Moving;
  Run(8.5);
  EXPECT_FALSE(GameEngineService::IsGameOverTriggered());
  // The search still counts as an ordinary step.
  EXPECT_EQ(p->data->numberOfSteps, 1);
}

TEST_F(HomelandSearchTest, TheRelocatorSavesTheRunOnlyWhenItMovesTheHQ) {
  Make("BRAVO", PS::CORRUPTED);  // somewhere to go
  Hq()->data->upgradesBought = {UpgradeNames::AUTO_MOVE};
  Police* p = Arrive();
  ASSERT_TRUE(p);
  Run(8.2);
  EXPECT_TRUE(Said(p, "Hmpf!"));
  // The move takes a moment after the search has ended, so the new homeland is checked only after
  // another 1.5 seconds.
  Run(1.5);
  EXPECT_FALSE(GameEngineService::IsGameOverTriggered());
  EXPECT_EQ(HQService::GetHomelandFormatName(), "BRAVO");
  EXPECT_EQ(p->data->numberOfSteps, 1);  // the former homeland got the ordinary outcome
}

TEST_F(HomelandSearchTest, ARelocatorWithNowhereToGoLeavesTheHQExposed) {
  Hq()->data->upgradesBought = {UpgradeNames::AUTO_MOVE};
  Police* p = Arrive();
  ASSERT_TRUE(p);
  // Emptied only after the arrival, so that the relocator finds no corrupted country left when the
  // search ends.
  for (Country* c : WorldService::GetCountries())
    if (c->data->formatName != Homeland() && c->GetMyState() == PS::CORRUPTED) Make(c->data->formatName, PS::DEMOCRATIC);
  Run(9.5);
  // Not used up: it did not move, so it stays bought for the next time.
  EXPECT_EQ(Hq()->data->upgradesBought, std::vector<UpgradeNames>{UpgradeNames::AUTO_MOVE});
  EXPECT_EQ(HQService::GetHomelandFormatName(), Homeland());
  EXPECT_TRUE(GameEngineService::IsGameOverTriggered());
}

TEST_F(PoliceChopperTest, OutcomesOfASearch) {
  struct Chances {
    int military;
    float democratic, lost, capture;
  };
  Police* p = Spawn("ALPHA", 1, 3);
  ASSERT_TRUE(p);
  // Each chance is 0.1 per military level up to a cap of 0.4 for democratic and 0.5 for the other
  // two. Level 5 would give 0.5 for all three, but democratic stops at 0.4.
  for (Chances c : {Chances{1, 0.1f, 0.1f, 0.1f}, Chances{2, 0.2f, 0.2f, 0.2f}, Chances{5, 0.4f, 0.5f, 0.5f},
                    Chances{10, 0.4f, 0.5f, 0.5f}}) {
    p->data->militaryLevel = c.military;
    EXPECT_FLOAT_EQ(PoliceInvestigateService::ChanceToConvertToDemocratic(p), c.democratic);
    EXPECT_FLOAT_EQ(PoliceInvestigateService::ChanceToConvertToLost(p), c.lost);
    EXPECT_FLOAT_EQ(PoliceInvestigateService::ChanceToCaptureLeader(p), c.capture);
  }
  // Back to level 5, where the chance for democratic is 0.4. The seed chosen further down relies
  // on that number.
  p->data->militaryLevel = 5;

  // A tower is all a search takes.
  Make("BRAVO", PS::CORRUPTED);
  C("BRAVO")->data->buildingNames = {BuildingNames::PROPAGANDA_TOWER};
  // The outcome is applied directly, without a flight or a search. The tower absorbs it, so the
  // country stays corrupted and is open to the next search.
  auto demolish = PoliceInvestigateService::ApplyInvestigationResultAsync(p, C("BRAVO"));
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(demolish, 10));
  EXPECT_TRUE(C("BRAVO")->data->buildingNames.empty());
  EXPECT_EQ(C("BRAVO")->GetMyState(), PS::CORRUPTED);
  EXPECT_TRUE(MessageTitled("Tower Demolished in Bravo"));

  // A tier 1 chopper topples a super-corrupt leader instead of capturing him.
  L("BRAVO")->data->rank = 9;
  const std::uint32_t democratic = SeedWhere([] { return engine::Random::Value() < 0.4f; });
  engine::Random::InitState(democratic);
  auto topple = PoliceInvestigateService::ApplyInvestigationResultAsync(p, C("BRAVO"));
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(topple, 10));
  EXPECT_TRUE(MessageTitled("Bravo has been made DEMOCRATIC!"));
  EXPECT_TRUE(C("HOTEL")->data->prisoners.empty());
}

TEST_F(PoliceChopperTest, TheHQCountryIsNeverMadeLost) {
  Make(Homeland(), PS::CORRUPTED);
  // Asks for the conversion directly, so the block is shown to lie in the conversion itself and
  // not in the choice of outcome.
  PoliceInvestigateService::ConvertCountryToState(C(Homeland()), PS::LOST);
  EXPECT_TRUE(log_.Contains("Blocked police LOST transition for HQ country: " + Homeland()));
  EXPECT_EQ(C(Homeland())->GetMyState(), PS::CORRUPTED);
}

TEST_F(PoliceChopperTest, ACancelledSearchHasNoOutcome) {
  Make("BRAVO", PS::CORRUPTED);
  Police* p = Spawn("ALPHA", 1, 3, 0, "BRAVO", PoliceBehaviours::GUARDIAN, 10);
  ASSERT_TRUE(p);
  ASSERT_TRUE(RunUntil([&] { return p->state() == State::Searching; }, 30));
  auto* link = p->gameObject()->GetComponent<PoliceInvestigationLink>();
  ASSERT_TRUE(link);
  EXPECT_TRUE(link->IsShown());
  // One second is well inside the search, so the cancellation meets it while it is running.
  Run(1);
  PoliceInvestigateService::CancelInvestigation(p);
  EXPECT_FALSE(link->IsShown());
  EXPECT_EQ(PoliceInvestigateService::RunningCount(), 0u);
  // Keeps the record within reach, since the chopper may be gone by the time the step count is
  // read.
  const auto record = p->data;
  p->StopEverything();
  // With no budget left the chopper cannot begin another search, whose outcome would hide whether
  // the cancelled one still took effect.
  p->data->maxSteps = 0;
  Run(5);
  EXPECT_EQ(C("BRAVO")->GetMyState(), PS::CORRUPTED);
  EXPECT_EQ(record->numberOfSteps, 0);
}

TEST_F(PoliceChopperTest, TheBeam) {
  Police* p = Spawn("ALPHA", 1, 3);
  ASSERT_TRUE(p);
  auto* link = p->gameObject()->AddComponent<PoliceInvestigationLink>();
  link->Show(nullptr, engine::Color::White());
  EXPECT_EQ(link->EffectObject(), nullptr);  // no target: nothing built

  auto* target = engine::GameObject::Create("Target");
  target->transform().SetPosition(p->transform().position() + glm::vec3(3, -2.5f, 0));
  link->Show(&target->transform(), engine::Color(0, 0.5f, 0, 1));
  ASSERT_TRUE(link->EffectObject());
  EXPECT_EQ(link->EffectObject()->name(), "Investigation Link");
  // A time step of zero places the particles without moving them along.
  link->UpdateEffect(0);
  const glm::vec3 a = p->transform().position() + glm::vec3(0, 0.35f, 0);
  const glm::vec3 b = target->transform().position() + glm::vec3(0, 0.35f, 0);
  for (int i = 0; i < PoliceInvestigationLink::ParticleCount; ++i) {
    const auto& particle = link->Particles()[static_cast<std::size_t>(i)];
    // Particle i sits at i/14 of the way between two points 0.35 above the chopper and the target.
    // Particle 0 is at the chopper and particle 7 exactly halfway, where the beam is checked to be
    // at 0.9 opacity.
    EXPECT_NEAR(glm::length(particle.position - (a + (b - a) * (i / 14.0f))), 0, 1e-4) << i;
  }
  EXPECT_FLOAT_EQ(link->Particles()[0].startColor.a, 0);  // transparent at the chopper's end
  EXPECT_NEAR(link->Particles()[7].startColor.a, 0.9f, 1e-5);

  engine::Scene::Destroy(target);
  engine::FrameLoop::RunFrame(1.0 / 50);
  engine::FrameLoop::RunFrame(1.0 / 50);
  // The link hides by itself within two frames of losing its target.
  EXPECT_FALSE(link->IsShown());
}

}  // namespace
}  // namespace graft::testing

namespace graft::testing {
namespace {

TEST_F(PoliceChopperTest, AChopperChasesANewAssassinArrestsHimAndHeadsForHisOrigin) {
  Make("ALPHA", PS::DEMOCRATIC);
  Police* p = Spawn("ALPHA", 1, 3, 0, "", PoliceBehaviours::GUARDIAN, 10);  // level 10 notices everyone
  ASSERT_TRUE(p);
  p->StopEverything();
  // With no target and no arrow the chopper is free to react; one heading for the HQ would ignore
  // the assassin.
  p->data->countryTargetName.clear();
  auto hire = AssassinService::HireAssassin(1000, 0, "CHARLIE");
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(hire, 100));
  engine::GameObject* assassin = hire.Result();
  ASSERT_TRUE(assassin);
  EXPECT_EQ(p->state(), State::Chasing);
  EXPECT_TRUE(Said(p, "!"));
  ASSERT_TRUE(RunUntil([&] { return p->state() == State::ArrestingAssassin; }, 20));
  EXPECT_TRUE(Said(p, "Halt!"));
  // The arrest clears the assassin and sets the next country in the same step, so the chopper
  // already knows where to go while it is still arresting.
  EXPECT_EQ(p->data->assassinTargetName, "");
  EXPECT_EQ(p->data->countryTargetName, Homeland());  // where the assassin came from
  Run(1.6);
  EXPECT_EQ(p->state(), State::Moving);
  // The new target is the homeland, so the same warning arrow appears as for a chopper sent there
  // directly.
  EXPECT_TRUE(p->arrow);
}

}  // namespace
}  // namespace graft::testing
