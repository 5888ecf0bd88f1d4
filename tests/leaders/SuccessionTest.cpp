// Changes of state in office, leaving office and the succession that follows the exit.
#include <algorithm>

#include "../world/WorldFixture.h"
#include "core/EconomyService.h"
#include "core/EventManager.h"
#include "core/Phases.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeaderStatuses.h"
#include "presentation/ColorService.h"
#include "world/CountryService.h"
#include "world/MapShapes.h"

namespace graft::testing {
namespace {

using engine::LogLevel;
using PS = PoliticalState;

// Records every StateChange with what the world looked like at the moment it was raised.
struct StateChangeProbe {
  // Holds copies, not pointers. The world goes on changing after the event, and the tests compare
  // these values with the moment it was raised.
  struct Seen {
    StateChangeEvent event;
    // Stays at -1 when the country is not found, so a missed lookup cannot pass for a counter that
    // was reset to 0.
    int monthsWithState = -1;
    std::vector<CountryStatuses> countryStatuses;
    std::vector<LeaderStatuses> leaderStatuses;
    // Either 0 or 1: whether a smoke object with the country's name exists, not how many there
    // are.
    std::size_t smokes = 0;
    std::optional<glm::vec4> body;
    bool leaderInOffice = false;
  };
  std::vector<Seen> seen;
  engine::LogCapture log;
  // Its address identifies the listener; the value is not used.
  int owner = 0;
  StateChangeProbe() {
    // The callback captures this, so a probe must stay where it was built while it listens: a
    // copied or moved probe would leave the callback writing into the old one.
    listening = EventManager::StartListening<StateChangeEvent>(GameEvents::StateChange, &owner, "probe", [this](StateChangeEvent e) {
      Seen s;
      s.event = e;
      if (Country* c = WorldService::GetCountry(e.countryFormatName)) {
        s.monthsWithState = c->data->monthsWithState;
        s.countryStatuses = c->data->statuses;
        // A country may be without a leader at this moment. The leader fields then keep their
        // defaults, with an empty body colour and leaderInOffice false.
        if (WorldLeader* l = c->GetMyWorldLeader()) {
          s.leaderStatuses = l->data->statuses;
          s.body = MapShapes::GetBaseColor(l->gameObject()->FindDescendant("Body"));
          s.leaderInOffice = l->data->alive;
        }
      }
      s.smokes = engine::Scene::Find("CorruptionSmoke_" + e.countryFormatName) ? 1 : 0;
      seen.push_back(s);
    });
  }
  // Declared last, so it is destroyed first, while the list, the log and the owner that the
  // callback relies on still exist.
  EventManager::Subscription listening;
};

class SuccessionTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // The world has to stand before a new game can be started in it.
    BuildWorld();
    NewGame(42);
  }
  // Puts the country's leader in the state through the piece, as a bribe would.
  void Make(const std::string& f, PS state) {
    // Goes through the leader, so it raises a StateChange event as well. A test that wants to see
    // just its own changes creates its probe after its Make calls.
    L(f)->ChangePoliticalState(state);
  }
};

TEST_F(SuccessionTest, ChangePoliticalStateRunsItsStepsThenRaisesOneEvent) {
  Make("ALPHA", PS::DEMOCRATIC);
  Country* alpha = C("ALPHA");
  WorldLeader* leader = L("ALPHA");
  // This counter and the next start away from 0, so that the reset shows.
  alpha->data->monthsWithState = 7;
  alpha->data->democraticInfluenceTotal = 9;
  alpha->data->statuses = {CountryStatuses::HAS_ALLIANCE, CountryStatuses::SUPER_DEMOCRATIC,
                           CountryStatuses::HAS_MINERALS};
  leader->data->statuses = {LeaderStatuses::SUSPICIOUS, LeaderStatuses::WANTED};
  // Three members, so that the leaver does not dissolve it.
  WorldService::GetWorld()->data->alliance = {"ALPHA", "BRAVO", "CHARLIE"};
  alpha->data->discipline = 50;
  // Created after the set-up, so that turning ALPHA democratic is not among the recorded events.
  StateChangeProbe probe;

  leader->ChangePoliticalState(PS::CORRUPTED);
  ASSERT_EQ(probe.seen.size(), 1u);
  const auto& s = probe.seen[0];
  // The fields are the country, the new state and the old state, in that order.
  EXPECT_EQ(s.event, (StateChangeEvent{"ALPHA", PS::CORRUPTED, PS::DEMOCRATIC}));
  // Everything before the event: clean-up, counters, colours, smoke.
  EXPECT_EQ(s.monthsWithState, 0);
  // Read from the live data after the call, unlike the snapshot values around it.
  EXPECT_EQ(alpha->data->democraticInfluenceTotal, 0);
  // The alliance and the super democracy go with the old state; the minerals stay.
  EXPECT_EQ(s.countryStatuses, std::vector<CountryStatuses>{CountryStatuses::HAS_MINERALS});
  // The clean-up drops SUSPICIOUS and, with the bounty, WANTED.
  EXPECT_EQ(s.leaderStatuses, std::vector<LeaderStatuses>{});
  EXPECT_EQ(WorldService::GetWorld()->data->alliance, (std::vector<std::string>{"BRAVO", "CHARLIE"}));
  EXPECT_EQ(s.smokes, 1u);
  EXPECT_EQ(s.body, ColorService::CorruptedBaseHue);
  // The world heard it before the probe: every corrupted country gains 3 discipline.
  EXPECT_EQ(alpha->data->discipline, 53);

  // Already corrupted: no smoke, still an event.
  leader->ChangePoliticalState(PS::CORRUPTED);
  ASSERT_EQ(probe.seen.size(), 2u);
  // The old and the new state are equal here, so a listener must not take a StateChange event as
  // proof that the state differs.
  EXPECT_EQ(probe.seen[1].event, (StateChangeEvent{"ALPHA", PS::CORRUPTED, PS::CORRUPTED}));
  EXPECT_EQ(probe.seen[1].smokes, 1u);

  // To democracy nothing is cleaned up.
  leader->data->statuses = {LeaderStatuses::SUSPICIOUS};
  // The same kinds of status that were dropped on the way to corruption are set again, to show
  // that the way back keeps them.
  alpha->data->statuses = {CountryStatuses::SUPER_DEMOCRATIC};
  leader->ChangePoliticalState(PS::DEMOCRATIC);
  EXPECT_EQ(leader->data->statuses, std::vector<LeaderStatuses>{LeaderStatuses::SUSPICIOUS});
  EXPECT_EQ(alpha->data->statuses, std::vector<CountryStatuses>{CountryStatuses::SUPER_DEMOCRATIC});
  EXPECT_EQ(probe.seen.back().event, (StateChangeEvent{"ALPHA", PS::DEMOCRATIC, PS::CORRUPTED}));
}

TEST_F(SuccessionTest, RewardsFollowTheTransition) {
  Make("CHARLIE", PS::CORRUPTED);  // the observer: rewards go to corrupted countries
  Make("DELTA", PS::CORRUPTED);
  Make("BRAVO", PS::DEMOCRATIC);
  struct Step {
    std::string country;
    PS to;
    int reward;
  };
  // The steps form a chain, each starting from the state an earlier one left. BRAVO falling from
  // democratic to lost pays 2 both times, and DELTA going from lost to corrupted pays 3, while
  // DELTA falling from corrupted to lost pays nothing. Changing the order would change the
  // transitions.
  for (const Step& step : {Step{"BRAVO", PS::LOST, 2}, Step{"BRAVO", PS::DEMOCRATIC, 0}, Step{"DELTA", PS::LOST, 0},
                           Step{"DELTA", PS::CORRUPTED, 3}, Step{"DELTA", PS::DEMOCRATIC, 0},
                           Step{"BRAVO", PS::LOST, 2}}) {
    // Set back before each step, so that a reward is measured alone and does not add up over the
    // chain.
    C("CHARLIE")->data->discipline = 50;
    Make(step.country, step.to);
    EXPECT_EQ(C("CHARLIE")->data->discipline, 50 + step.reward) << step.country << " to " << engine::EnumName(step.to);
  }
  // One below the maximum: a reward of 3 would give 102, and 100 is what must remain.
  C("CHARLIE")->data->discipline = 99;
  Make("ALPHA", PS::CORRUPTED);
  EXPECT_EQ(C("CHARLIE")->data->discipline, 100);  // kept within the maximum
}

// The last country turning corrupted wins; nothing else follows for that change.
TEST_F(SuccessionTest, LastCorruptionWinsTheGame) {
  auto countries = WorldService::GetCountries();
  // Corrupts all countries but the last. Writing i + 1 < size() avoids size() - 1, which would
  // wrap to a huge number for an empty list.
  for (std::size_t i = 0; i + 1 < countries.size(); ++i) Make(countries[i]->name(), PS::CORRUPTED);
  // Set after the loop, because the changes in it have already paid out discipline.
  for (Country* c : countries) c->data->discipline = 50;
  engine::LogCapture log;
  EXPECT_FALSE(WorldService::AllWorldLeadersAreCorrupt());
  Make(countries.back()->name(), PS::CORRUPTED);
  EXPECT_TRUE(WorldService::AllWorldLeadersAreCorrupt());
  EXPECT_EQ(log.Count(LogLevel::Info, "GAME WON TRIGGERED"), 1u);
  // An ordinary corruption would have lifted this to 53. It stays at 50 because the win ends the
  // handling before the rewards.
  EXPECT_EQ(countries.front()->data->discipline, 50);
}

TEST_F(SuccessionTest, ReelectedDemocracyKeepsNewerSuspicionAndTheBounty) {
  Make("BRAVO", PS::DEMOCRATIC);
  WorldLeader* old = L("BRAVO");
  // The handle turns false once the leader is destroyed. The raw pointer beside it must not be
  // used after FinishExits.
  engine::Handle<WorldLeader> oldHandle(old);
  old->data->suspectedCountriesHistory = {"A", "B", "C", "D", "E"};
  old->data->statuses = {LeaderStatuses::WANTED};
  StateChangeProbe probe;

  C("BRAVO")->ReplaceLeader(PS::DEMOCRATIC);
  // The leader is out of office at once, although his piece stays in the scene until the exit has
  // finished.
  EXPECT_FALSE(old->data->alive);
  EXPECT_EQ(C("BRAVO")->GetMyState(), PS::DEMOCRATIC);
  EXPECT_FALSE(old->Statuses()->StatusHolder->activeSelf());
  EXPECT_EQ(old->GetModelAnimator()->currentStateName(), "deathnospace");
  EXPECT_TRUE(probe.seen.empty());  // leaving office raises nothing

  FinishExits();
  EXPECT_FALSE(oldHandle);
  WorldLeader* next = L("BRAVO");
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->data->alive);
  EXPECT_EQ(next->data->state, PS::DEMOCRATIC);
  // Half of the five entries, rounded up, is three, and they are taken from the newest end, so A
  // and B are forgotten.
  EXPECT_EQ(next->data->suspectedCountriesHistory, (std::vector<std::string>{"C", "D", "E"}));
  EXPECT_TRUE(next->IsWanted());
  // The successor takes the old leader's place, so the count neither dips nor keeps the one who
  // left.
  EXPECT_EQ(WorldLeaderService::GetWorldLeaderCount(), 8);
  ASSERT_EQ(probe.seen.size(), 1u);
  EXPECT_EQ(probe.seen[0].event, (StateChangeEvent{"BRAVO", PS::DEMOCRATIC, PS::DEMOCRATIC}));
  // The event comes when the successor is already in office, so a listener that looks up the
  // leader finds the new one.
  EXPECT_TRUE(probe.seen[0].leaderInOffice);
  EXPECT_EQ(probe.seen[0].smokes, 0u);
}

TEST_F(SuccessionTest, SuspicionCarriedOverTable) {
  Make("CHARLIE", PS::DEMOCRATIC);
  // Kept is half of n, rounded up: 1 gives 1, 2 gives 1, 3 gives 2, 5 gives 3 and 40 gives 20, so
  // a long history is not cut to a fixed length.
  for (auto [n, kept] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 2}, {5, 3}, {40, 20}}) {
    // Looked up again in each round, because the previous round's leader has been replaced.
    WorldLeader* old = L("CHARLIE");
    old->data->suspectedCountriesHistory.clear();
    for (int i = 0; i < n; ++i) old->data->suspectedCountriesHistory.push_back(std::to_string(i));
    C("CHARLIE")->ReplaceLeader(PS::DEMOCRATIC);
    FinishExits();
    const auto& got = L("CHARLIE")->data->suspectedCountriesHistory;
    ASSERT_EQ(static_cast<int>(got.size()), kept) << n;
    // The entries are numbered from 0, so the last one being n - 1 shows that the newest suspicion
    // survived and the oldest were dropped.
    EXPECT_EQ(got.back(), std::to_string(n - 1));
  }
}

TEST_F(SuccessionTest, CorruptedCountryLostForLackOfDisciplineGetsALostLeader) {
  Make("DELTA", PS::CORRUPTED);
  StateChangeProbe probe;
  CountryService::LeaveCorruptedFor(C("DELTA"), PS::LOST);
  // The country already answers with the state to come while the old leader is still leaving. Code
  // that runs during an exit must choose between the country's state and the leader's own.
  EXPECT_EQ(C("DELTA")->GetMyState(), PS::LOST);
  EXPECT_TRUE(C("DELTA")->HasCorruptLeader());  // the leaving leader still answers by its own state
  // Copied now, because the animator goes away with the leader when the exit finishes.
  const std::string exit = L("DELTA")->GetModelAnimator()->currentStateName();
  // Which exit plays depends on the free space and on chance, so any of the four names is
  // accepted.
  EXPECT_TRUE(exit == "death" || exit == "death2" || exit == "death3" || exit == "deathnospace") << exit;
  FinishExits();
  EXPECT_EQ(L("DELTA")->data->state, PS::LOST);
  ASSERT_EQ(probe.seen.size(), 1u);
  EXPECT_EQ(probe.seen[0].event, (StateChangeEvent{"DELTA", PS::LOST, PS::CORRUPTED}));
  // Asserted first, since reading an empty optional on the next line would be undefined behaviour.
  ASSERT_TRUE(probe.seen[0].body);
  EXPECT_EQ(probe.seen[0].body->r, probe.seen[0].body->b);  // the lost leader's grey
}

TEST_F(SuccessionTest, BuyingALostCountryCorruptsItsSuccessor) {
  Make("FOXTROT", PS::LOST);
  Country* foxtrot = C("FOXTROT");
  const int price = foxtrot->GetCorruptionPrice();
  auto* player = PlayerService::GetPlayerData();
  // One short of the price: the bribe is refused and the leader stays in power.
  player->money = price - 1;
  EXPECT_FALSE(L("FOXTROT")->ReplaceMeForCorruptionBribe());
  EXPECT_TRUE(L("FOXTROT")->IsInPower());

  player->money = price + 5;
  StateChangeProbe probe;
  EXPECT_TRUE(L("FOXTROT")->ReplaceMeForCorruptionBribe());
  EXPECT_FALSE(L("FOXTROT")->ReplaceMeForCorruptionBribe());  // already leaving: not paid twice
  // He had the price plus 5, so 5 left means that the price was taken exactly once, although the
  // bribe was tried twice.
  EXPECT_EQ(player->money, 5);
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::LostCorrupted), 1);
  // Holds before the exit has finished: the purchase decides the country's state at once, and the
  // successor follows later.
  EXPECT_EQ(foxtrot->GetMyState(), PS::CORRUPTED);
  const auto& notes = PlayerService::GetPlayerHistoryData()->recentNotifications;
  // Stops the test before back() is called on an empty list.
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back()->TitleText(), "Foxtrot corrupted");
  EXPECT_NE(notes.back()->MessageText().find("<color=#BF2E2E>corrupted</color>"), std::string::npos);
  // The id is compared letter for letter, so its spelling here has to stay the same as in the
  // notification.
  EXPECT_EQ(notes.back()->NotificationGUID, "succesfulCorruption");

  FinishExits();
  WorldLeader* next = L("FOXTROT");
  EXPECT_EQ(next->data->state, PS::CORRUPTED);
  EXPECT_EQ(next->data->lastname, "Grimm");  // the evil pool
  EXPECT_EQ(next->data->rank, WorldLeaderService::GetWorldLeaderStartLevel(foxtrot, PS::CORRUPTED));
  // A single event for the whole purchase, recorded after FinishExits. It goes from LOST straight
  // to CORRUPTED, with no step between.
  ASSERT_EQ(probe.seen.size(), 1u);
  EXPECT_EQ(probe.seen[0].event, (StateChangeEvent{"FOXTROT", PS::CORRUPTED, PS::LOST}));
  EXPECT_EQ(probe.seen[0].smokes, 1u);
}

TEST_F(SuccessionTest, TheHQCountryIsNeverLost) {
  SetHomeland("CHARLIE");
  Make("CHARLIE", PS::CORRUPTED);
  engine::LogCapture log;
  CountryService::LeaveCorruptedFor(C("CHARLIE"), PS::LOST);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Blocked LOST transition for HQ country: CHARLIE"), 1u);
  // A blocked request leaves the leader untouched: he has not started an exit that would end
  // without a successor.
  EXPECT_TRUE(L("CHARLIE")->IsInPower());
  CountryService::LeaveCorruptedFor(C("CHARLIE"), PS::DEMOCRATIC);  // carried out
  EXPECT_FALSE(L("CHARLIE")->IsInPower());
  FinishExits();
  EXPECT_EQ(L("CHARLIE")->data->state, PS::DEMOCRATIC);

  // Asked for a LOST successor anyway: corrupted when the leaver was, else democratic.
  StateChangeProbe probe;
  for (PS before : {PS::CORRUPTED, PS::DEMOCRATIC}) {
    Make("CHARLIE", before);
    // Sets the successor directly and starts the exit by hand, which goes round the check in
    // LeaveCorruptedFor. The block must therefore hold a second time, when the successor is made.
    L("CHARLIE")->data->successorState = PS::LOST;
    L("CHARLIE")->ExitAnimate(true);
    FinishExits();
    EXPECT_EQ(L("CHARLIE")->data->state, before);
    // The Make call in this loop raises events too, so the last one recorded is the one to
    // compare. The leaver's state is also the successor's, hence the same value twice.
    EXPECT_EQ(probe.seen.back().event, (StateChangeEvent{"CHARLIE", before, before}));
  }
  // One warning for each of the two rounds, counted in the probe's own log, which was opened after
  // the first block above.
  EXPECT_EQ(probe.log.Count(LogLevel::Warning, "Blocked LOST successor for HQ country: CHARLIE"), 2u);
}

// The exit state picked by the room around the piece; the probe sits beside the piece at
// the top of its collider.
TEST_F(SuccessionTest, ExitStateByFreeSpace) {
  WorldLeader* leader = L("ECHO");
  auto* own = leader->gameObject()->GetComponent<engine::Collider>();
  const engine::Aabb b = own->bounds();
  const float r = b.extents().x;
  // Puts a sphere as wide as the piece next to it. With its centre 2r away and radius r, it fills
  // the space from r to 3r and just touches the piece's side. The height is the top of the
  // collider measured from the piece's position: for a piece at 0 with bounds from 0 to 2, that is
  // 1 + 1 - 0 = 2.
  auto block = [&](glm::vec3 dir) {
    auto* blocker = engine::GameObject::Create("Blocker");
    blocker->transform().SetPosition(leader->transform().position() + dir * (2 * r) +
                                     glm::vec3(0, b.center().y + b.extents().y - leader->transform().position().y, 0));
    blocker->AddComponent<engine::SphereCollider>()->radius = r;
    return blocker;
  };
  // With nothing in the way all three exits are possible, so the refusals below come from the
  // blockers.
  EXPECT_TRUE(leader->CanAnimateDeath1() && leader->CanAnimateDeath2() && leader->CanAnimateDeath3());
  auto* west = block({-1, 0, 0});
  auto* east = block({1, 0, 0});
  auto* south = block({0, 0, -1});
  EXPECT_FALSE(leader->CanAnimateDeath1());
  EXPECT_FALSE(leader->CanAnimateDeath2());
  // The side towards +z is the one still open, and it is what death3 needs.
  EXPECT_TRUE(leader->CanAnimateDeath3());
  // The pick is random, so it is repeated: with one exit left, each try must give the same state.
  for (int i = 0; i < 5; ++i) {
    leader->TryPlayRandomDeathAnimation();
    EXPECT_EQ(leader->GetModelAnimator()->currentStateName(), "death3");
  }
  // Closes the last side. None of the three exits fits now, and the one that needs no room is
  // played instead.
  block({0, 0, 1});
  leader->TryPlayRandomDeathAnimation();
  EXPECT_EQ(leader->GetModelAnimator()->currentStateName(), "deathnospace");
  (void)west, (void)east, (void)south;
}

// The exit runs on game time: nothing while paused, the successor once the clip has ended.
TEST_F(SuccessionTest, ExitAnimationEndsOnGameTime) {
  engine::Handle<WorldLeader> old(L("GOLF"));
  C("GOLF")->ReplaceLeader(PS::DEMOCRATIC);
  // Thirty frames of 1/30 make a full second of real time, yet the leader must still be there,
  // because game time stands still.
  for (int i = 0; i < 30; ++i) engine::FrameLoop::RunFrame(1.0 / 30);  // paused
  EXPECT_TRUE(old);
  engine::Time::SetTimeScale(1);
  // At most 40 frames, about 1.3 seconds of game time, and the loop ends as soon as the old leader
  // is gone. If the exit never finished, the check below would fail instead of the test hanging.
  for (int i = 0; i < 40 && old; ++i) engine::FrameLoop::RunFrame(1.0 / 30);
  engine::Time::SetTimeScale(0);
  EXPECT_FALSE(old);
  EXPECT_TRUE(L("GOLF")->IsInPower());
}

// A country without a leader piece at that moment: logged and skipped.
TEST_F(SuccessionTest, OperationsWithoutALeaderPieceAreSkipped) {
  Country* hotel = C("HOTEL");
  hotel->WipeMyWorldLeader();
  // Lets the removal take effect, so that the country really has no piece for the calls below.
  engine::FrameLoop::RunFrame(1.0 / 60);
  ASSERT_EQ(hotel->GetMyWorldLeader(), nullptr);
  engine::LogCapture log;
  // A missing leader is not an error for these three queries: the state, the wipe and the payment
  // still give a usable answer, with an empty string for wiping nothing.
  EXPECT_EQ(hotel->GetMyState(), PS::DEMOCRATIC);
  EXPECT_EQ(hotel->WipeMyWorldLeader(), "");
  EXPECT_GT(hotel->GetPayment(), 0);
  hotel->ReplaceLeader(PS::CORRUPTED);
  CountryService::LeaveCorruptedFor(hotel, PS::LOST);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Country 'HOTEL' has no leader to replace."), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Country 'HOTEL' has no leader to send out."), 1u);
  // Nothing so far has logged a missing leader. The lookup by name on the next line does, so this
  // check has to come before it.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Missing leader for HOTEL"), 0u);
  EXPECT_EQ(WorldLeaderService::GetWorldLeader("HOTEL"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Missing leader for HOTEL"), 1u);
}

TEST_F(SuccessionTest, LostCountryTurnsDemocraticThroughConversion) {
  Make("GOLF", PS::LOST);
  Country* golf = C("GOLF");
  // Starts below 30 so that the conversion has something to raise; the second half of the test
  // starts above it.
  golf->data->discipline = 12;
  golf->data->statuses = {CountryStatuses::LOW_DISCIPLINE, CountryStatuses::HAS_MINERALS};
  StateChangeProbe probe;
  auto task = golf->ConvertToDemocracy();
  // Runs the scheduler until the task is done, with a limit, so a conversion that never ends fails
  // the test and does not hang it.
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task, 10));
  EXPECT_EQ(golf->GetMyWorldLeader()->data->state, PS::DEMOCRATIC);
  EXPECT_EQ(golf->data->discipline, 30);
  // The low discipline status leaves with its cause, while the minerals stay.
  EXPECT_EQ(golf->data->statuses, std::vector<CountryStatuses>{CountryStatuses::HAS_MINERALS});
  ASSERT_EQ(probe.seen.size(), 1u);
  EXPECT_EQ(probe.seen[0].event, (StateChangeEvent{"GOLF", PS::DEMOCRATIC, PS::LOST}));
  golf->data->discipline = 45;
  auto again = golf->ConvertToDemocracy();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(again, 10));
  // Conversion raises discipline to at least 30 and does not set it: 12 became 30, but 45 is left
  // alone.
  EXPECT_EQ(golf->data->discipline, 45);
}

}  // namespace
}  // namespace graft::testing

namespace graft::testing {
namespace {

// The police search as many countries as the failed murder's country is developed: 1 below
// level 2, else 2 up to the level.
TEST_F(SuccessionTest, FailedMurderSearchDependsOnDevelopment) {
  WorldLeader* leader = L("DELTA");
  // Covers the three cases: 1 is below the limit, 2 leaves a range of one value, and 5 gives a
  // real range from 2 to 5.
  for (int development : {1, 2, 5}) {
    C("DELTA")->data->developmentLevel = development;
    // Each seed gives one sample of the random length. Setting the seed before every call makes a
    // failing sample repeatable.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      engine::Random::InitState(seed);
      auto task = leader->StartInvestigation();
      ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task, 100));
      // The newest alert (the first chopper's tutorial memo may follow it).
      const auto& all = PlayerService::GetPlayerHistoryData()->recentNotifications;
      // Searches from the end, because the list also holds the alerts of earlier rounds.
      auto found = std::find_if(all.rbegin(), all.rend(),
                                [](const auto& n) { return n->NotificationGUID == "assassinationFailed"; });
      ASSERT_NE(found, all.rend());
      const auto& note = *found;
      EXPECT_EQ(note->TitleText(), "World leader survived murder!");
      const std::string& text = note->MessageText();
      const auto at = text.find("will go through ");
      ASSERT_NE(at, std::string::npos);
      // The phrase searched for is 16 characters long, so the number starts at + 16, and stoi
      // stops at the first character that is not a digit. The check above matters: adding 16 to
      // npos would wrap round to a small index.
      const int steps = std::stoi(text.substr(at + 16));
      if (development < 2) {
        EXPECT_EQ(steps, 1);
      } else {
        // For level 2 both limits meet, so the search must take exactly 2 steps.
        EXPECT_GE(steps, 2);
        EXPECT_LE(steps, development);
      }
    }
  }
}

}  // namespace
}  // namespace graft::testing
