// Assassins: names, titles and chances; the hire (spawn beside the HQ, then pay), the
// walk to the target and the hit with its two chains; the 20 s life on game time; leaving;
// the saved record and its return; taps and the modal.
#include <algorithm>
#include <set>

#include "CovertFixture.h"
#include "core/EventManager.h"
#include "core/GUIService.h"
#include "core/records/AssassinConfig.h"
#include "engine/assets/Assets.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/data/Record.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "leaders/StatusService.h"
#include "narration/BossBoss.h"
#include "operations/Assassin.h"
#include "operations/AssassinInteract.h"
#include "operations/AssassinModal.h"
#include "operations/AssassinPrefab.h"
#include "operations/AssassinService.h"
#include "presentation/BubbleService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;
using State = AssassinData::State;

// Follows a hired assassin from price and chance through spawn, walk and hit to its departure, and
// then through saving and the tap that opens its modal. Tests call AssassinService or the Assassin
// itself and step the frame loop in 1/60 s frames, where the time scale decides how much game time
// passes. SetUp places the HQ in DELTA, which makes DELTA both the origin of a hire and the
// country that gets suspected. Hire events collect in hired_. Random seed, game mode and time
// scale are shared by the whole process, so a test sets the seed right before the roll it wants to
// steer, and TearDown puts mode and scale back.
class AssassinTest : public CovertFixture {
 protected:
  void SetUp() override {
    CovertFixture::SetUp();
    MakeAll(PS::DEMOCRATIC);
    Make("DELTA", PS::CORRUPTED);
    FinishExits();
    // DELTA is corrupted and its exits are finished before the HQ moves there. Later checks rely
    // on the move: originName and the suspicion entries both read "DELTA".
    auto move = HQService::MoveHQToNewCountry("DELTA");
    ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(move, 100));
    move.Result();
    // Zero aggression and discipline give the chance formula a known start. The histories are
    // emptied so that a count of "DELTA" in them comes from the test's own hits.
    for (Country* c : WorldService::GetCountries()) {
      c->data->aggression = 0;
      c->data->discipline = 0;
      c->GetMyWorldLeader()->data->suspectedCountriesHistory.clear();
    }
    engine::Time::SetTimeScale(1);  // the calendar's first frame paused the game
    // The subscription is kept in a member because the listener has to last for the whole test.
    // The lambda writes to hired_ through this, so it must not outlive the fixture.
    hiredListener_ = EventManager::StartListening<AssassinHiredEvent>(
        GameEvents::AssassinHired, this, "test", [this](AssassinHiredEvent e) { hired_.push_back(e); });
  }
  // The listener goes first, while the fixture it points to still exists. Mode and time scale are
  // static and would carry over into the next test if they were not put back.
  void TearDown() override {
    hiredListener_.Reset();
    AssassinConfig::SetGameMode(GameMode::Normal);
    engine::Time::SetTimeScale(1);
    CovertFixture::TearDown();
  }

  // Null is an expected result here and means that the hire was refused. The check is an EXPECT
  // because a fatal assertion can't be used in a function that returns a value.
  static engine::GameObject* Hire(int price, int percent, const std::string& target) {
    auto task = AssassinService::HireAssassin(price, percent, target);
    EXPECT_TRUE(engine::TaskScheduler::RunUntilDone(task, 100));
    return task.Result();
  }
  // Hired, and through its first frame (where it finds its agent).
  static Assassin* HireOn(const std::string& target, int percent = 100, int price = 1000) {
    engine::GameObject* o = Hire(price, percent, target);
    if (!o) return nullptr;
    engine::FrameLoop::RunFrame(1.0 / 60);
    return o->GetComponent<Assassin>();
  }
  // Spawns without going through a hire, so no target is named. Names and places can be tested
  // this way as often as needed.
  static engine::GameObject* Create(int percent) {
    auto task = AssassinService::CreateAssassin(0, percent);
    EXPECT_TRUE(engine::TaskScheduler::RunUntilDone(task, 100));
    return task.Result();
  }
  // Game seconds at the present time scale, in 1/60 s frames of real time.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  }
  // Adding 0.5 rounds to the nearest frame, so 0.2 gives 12 frames even if the product falls just
  // under 12. The argument equals game seconds at time scale 1; at scale 4, 4.8 gives 288 frames
  // and 19.2 game seconds.
  static void GameSeconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Gives an empty string when there is no bubble, no "BubbleText" below it or no text component
  // on that, so a missing bubble shows up as a failed comparison and not as a crash.
  static std::string SpeechOver(engine::GameObject* target) {
    engine::GameObject* bubble = BubbleService::GetTargetSpeechBubble(target);
    if (!bubble) return {};
    auto* text = bubble->FindDescendant("BubbleText");
    return text && text->GetComponent<engine::ui::Text>() ? text->GetComponent<engine::ui::Text>()->text() : "";
  }
  // A seed whose first draw is at least `value`, so a roll against a small chance misses.
  static void NextRollAtLeast(float value) {
    // The search draws from the generator itself, so the seed it found is set once more to make
    // that draw the next one. Call this right before the roll: a draw in between would use it up.
    engine::Random::InitState(SeedWhere([value] { return engine::Random::Value() >= value; }));
  }

  std::vector<AssassinHiredEvent> hired_;
  EventManager::Subscription hiredListener_;
};

TEST_F(AssassinTest, NamePoolsAndTitlesFollowThePercent) {
  EXPECT_EQ(AssassinConfig::eliteAssassinNames().size(), 22u);
  EXPECT_EQ(AssassinConfig::skilledAssassinNames().size(), 21u);
  EXPECT_EQ(AssassinConfig::lowTierAssassinNames().size(), 20u);
  EXPECT_EQ(AssassinConfig::disasterAssassinNames().size(), 18u);
  // The rows hold both sides of each border: 80 and 79, 55 and 54, 25 and 24, with 100 and 0 as
  // the ends.
  const std::pair<int, const std::vector<std::string>*> pools[] = {
      {100, &AssassinConfig::eliteAssassinNames()},   {80, &AssassinConfig::eliteAssassinNames()},
      {79, &AssassinConfig::skilledAssassinNames()},  {55, &AssassinConfig::skilledAssassinNames()},
      {54, &AssassinConfig::lowTierAssassinNames()},  {25, &AssassinConfig::lowTierAssassinNames()},
      {24, &AssassinConfig::disasterAssassinNames()}, {0, &AssassinConfig::disasterAssassinNames()}};
  // Addresses are compared, not contents, so GetAssassinNamePool has to return a reference to the
  // config's own list. A copy with the same names would fail.
  for (auto [percent, pool] : pools) EXPECT_EQ(&AssassinService::GetAssassinNamePool(percent), pool) << percent;
  // Titles change at 66, 44 and 15, not at the borders of the name pools. An assassin at 70
  // therefore has a skilled name but the title "Professional", and one at 60 has a skilled name
  // and is a "Used Murderer".
  const std::pair<int, const char*> titles[] = {{66, "Professional"},  {65, "Used Murderer"}, {44, "Used Murderer"},
                                                {43, "Amateur"},       {15, "Amateur"},       {14, "Village idiot"}};
  for (auto [percent, title] : titles) EXPECT_EQ(AssassinService::GetAssassinTitle(percent), title) << percent;
}

TEST_F(AssassinTest, ChanceInBothModesWithPenaltiesAndItsFloor) {
  WorldLeader* bravo = L("BRAVO");
  // The chance grows in a straight line to 0.6 at 100 percent, so 50 gives 0.3. At 0 the floor of
  // 0.05 applies, and 150 counts as 100.
  EXPECT_FLOAT_EQ(AssassinService::GetAssassinationChance(bravo, 100), 0.6f);
  EXPECT_FLOAT_EQ(AssassinService::GetAssassinationChance(bravo, 50), 0.3f);
  EXPECT_FLOAT_EQ(AssassinService::GetAssassinationChance(bravo, 0), 0.05f);
  EXPECT_FLOAT_EQ(AssassinService::GetAssassinationChance(bravo, 150), 0.6f);
  // An allied democracy at full discipline: 0.2 less, never under 0.05.
  StatusService::AddStatus(C("BRAVO"), CountryStatuses::HAS_ALLIANCE);
  // With the penalty of 0.2, 100 percent gives 0.6 - 0.2 = 0.4. At 20 percent it would be 0.12 -
  // 0.2, below zero, so the floor of 0.05 holds. An extra 0.5 lifts 0.4 to 0.9, and without a
  // leader there is no penalty.
  C("BRAVO")->data->discipline = 100;
  EXPECT_FLOAT_EQ(AssassinService::GetAssassinationDefensePenalty(bravo), 0.2f);
  EXPECT_FLOAT_EQ(AssassinService::GetAssassinationChance(bravo, 100), 0.4f);
  EXPECT_FLOAT_EQ(AssassinService::GetAssassinationChance(bravo, 20), 0.05f);
  EXPECT_FLOAT_EQ(AssassinService::GetAssassinationChance(bravo, 100, 0.5f), 0.9f);
  EXPECT_FLOAT_EQ(AssassinService::GetAssassinationChance(nullptr, 100), 0.6f);

  // Read before the mode changes, because the range depends on it. In NGPlus both ends are
  // multiplied by 1.25 and rounded up: 1001 would become 1251.25 and then 1252.
  const auto normalPrice = AssassinService::GetAssassinPriceRange(C("ALPHA")->data.get());
  AssassinConfig::SetGameMode(GameMode::NGPlus);
  // Asked for ALPHA because BRAVO now carries its alliance and discipline. Where BRAVO started at
  // 0.6 in normal mode, this mode gives 0.51.
  EXPECT_FLOAT_EQ(AssassinService::GetAssassinationChance(L("ALPHA"), 100), 0.51f);
  EXPECT_EQ(AssassinConfig::MoodChangeFailedAssassinate(), -32);
  EXPECT_EQ(AssassinConfig::AggressionIncreaseFailedAssassinate(), 3);
  const auto plusPrice = AssassinService::GetAssassinPriceRange(C("ALPHA")->data.get());
  EXPECT_EQ(plusPrice.first, static_cast<int>(std::ceil(normalPrice.first * 1.25)));
  EXPECT_EQ(plusPrice.second, static_cast<int>(std::ceil(normalPrice.second * 1.25)));
}

TEST_F(AssassinTest, AUsedUpPoolGivesNumberedNames) {
  std::set<std::string> names;
  // A set drops duplicates, so 22 entries after 22 spawns prove that no name was given twice while
  // the pool still had free ones.
  for (std::size_t i = 0; i < AssassinConfig::eliteAssassinNames().size(); ++i) names.insert(Create(90)->name());
  EXPECT_EQ(names.size(), 22u);
  const std::string next = Create(90)->name();
  // Fatal on purpose: size() is unsigned, and with a shorter name the subtraction below would wrap
  // around.
  ASSERT_GT(next.size(), 2u);
  EXPECT_EQ(next.substr(next.size() - 2), " 2");
  EXPECT_TRUE(names.count(next.substr(0, next.size() - 2))) << next;
  // A further spawn from the used-up pool must differ from the numbered name just given. The final
  // count of 24 shows that the earlier assassins were all still there.
  EXPECT_NE(Create(90)->name(), next);
  EXPECT_EQ(AssassinService::GetAssassins().size(), 24u);
}

TEST_F(AssassinTest, TheSpawnTakesTheFirstFreePlaceBesideTheHQ) {
  HQ* hq = HQService::GetHQ();
  const glm::vec3 p = hq->transform().position();
  const engine::Aabb b = hq->gameObject()->GetComponent<engine::Collider>()->bounds();
  // Half the width of the HQ's collider plus a tenth, so the spawn lands just outside it. A width
  // of 2 gives 1.1.
  const float r = 1.1f * (b.max.x - b.min.x) * 0.5f;
  // Puts a small box at the HQ's own height, while spawns are expected at height 0. The search for
  // a free place must still count the box as an obstacle.
  auto block = [&](glm::vec3 at) {
    auto* o = engine::GameObject::Create("Blocker");
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.1f);
  };
  // The assassin is destroyed and a frame is run so that its removal takes effect. Otherwise it
  // could occupy the very place the next call is asking about.
  auto spawn = [&] {
    engine::GameObject* o = Create(50);
    const glm::vec3 at = o->transform().position();
    engine::Scene::Destroy(o);
    engine::FrameLoop::RunFrame(1.0 / 60);
    return at;
  };
  auto near = [](glm::vec3 u, glm::vec3 v) { return std::abs(u.x - v.x) < 1e-3f && std::abs(u.z - v.z) < 1e-3f; };
  EXPECT_TRUE(near(spawn(), {p.x + r, 0, p.z}));
  // With both places along x taken, the next spawn goes to +z. Once the z places are blocked too,
  // a spawn still happens, at -z, and the hire doesn't fail for lack of room.
  block({p.x + r, p.y, p.z});
  block({p.x - r, p.y, p.z});
  EXPECT_TRUE(near(spawn(), {p.x, 0, p.z + r}));
  block({p.x, p.y, p.z + r});
  block({p.x, p.y, p.z - r});
  EXPECT_TRUE(near(spawn(), {p.x, 0, p.z - r}));  // all taken: the last one
}

TEST_F(AssassinTest, AHireSpawnsThenPaysMarksTheTargetAndTellsThePolice) {
  const long long before = Money();
  engine::GameObject* o = Hire(1234, 70, "BRAVO");
  ASSERT_NE(o, nullptr);
  auto* a = o->GetComponent<Assassin>();
  EXPECT_EQ(Money(), before - 1234);
  EXPECT_EQ(a->data->price, 1234);
  EXPECT_EQ(a->data->tier, 70);
  EXPECT_EQ(a->data->title, "Professional");
  // The origin is the HQ's country at the time of the hire, which is why SetUp moves the HQ first.
  EXPECT_EQ(a->data->originName, "DELTA");
  EXPECT_EQ(a->data->countryTargetName, "BRAVO");
  EXPECT_EQ(a->state(), State::Moving);
  EXPECT_TRUE(L("BRAVO")->HasStatus(LeaderStatuses::ASSASSINATING));
  ASSERT_EQ(hired_.size(), 1u);
  EXPECT_EQ(hired_[0].assassinName, o->name());
  EXPECT_EQ(hired_[0].targetName, "BRAVO");
  EXPECT_EQ(hired_[0].price, 1234);
  EXPECT_EQ(hired_[0].tierPercent, 70);
  // The target is tracked by name for as long as the assassin is after it. The lookup by target
  // gives the Assassin component, while the lookup by name gives its game object.
  EXPECT_TRUE(AssassinService::IsAssassinTarget("BRAVO"));
  EXPECT_EQ(AssassinService::GetByCountryTargetName("BRAVO"), a);
  EXPECT_EQ(AssassinService::GetByFormatName(o->name()), o);

  // A second hire on the same target is refused before anything is paid.
  EXPECT_EQ(Hire(99, 50, "BRAVO"), nullptr);
  // The automatic hire obeys the same rule of one assassin to a target but reports the refusal as
  // false, not as null. Money, events and the list must be as they were after the first hire.
  auto automatic = AssassinService::HireAssassinAutomatic(L("BRAVO"));
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(automatic, 100));
  EXPECT_FALSE(automatic.Result());
  EXPECT_EQ(Money(), before - 1234);
  EXPECT_EQ(hired_.size(), 1u);
  EXPECT_EQ(AssassinService::GetAssassins().size(), 1u);
}

TEST_F(AssassinTest, ARefusedPaymentTakesTheSpawnAwayAndAMissingTemplateCostsNothing) {
  // Less than the price, so the payment fails after the assassin has already been spawned. That
  // spawn has to be undone.
  PlayerService::GetPlayerData()->money = 100;
  EXPECT_EQ(Hire(500, 70, "BRAVO"), nullptr);
  // The removal needs a frame before the parent's child count can show it. Both the service's list
  // and the scene must end up empty.
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(Money(), 100);
  EXPECT_TRUE(AssassinService::GetAssassins().empty());
  EXPECT_EQ(engine::Scene::Find("Actors/Assassins")->childCount(), 0u);
  EXPECT_FALSE(L("BRAVO")->HasStatus(LeaderStatuses::ASSASSINATING));
  EXPECT_TRUE(hired_.empty());
  // The target is free again for a hire that can be paid.
  PlayerService::GetPlayerData()->money = 10'000;
  EXPECT_NE(Hire(500, 70, "BRAVO"), nullptr);
  EXPECT_EQ(Money(), 9'500);

  // The real template is registered first and then overridden under the same key by a factory that
  // returns null. The other way round, the prefab's registration could replace the broken one.
  AssassinPrefab::EnsureRegistered();
  engine::Assets::RegisterTemplate(AssassinService::kTemplateKey, {AssassinService::kTemplateKey},
                                   [](engine::GameObject*) -> engine::GameObject* { return nullptr; });
  // Earlier messages are cleared so that the error counted below belongs to this hire. As the
  // spawn fails before the payment step, the money stays at 9,500.
  log_.Clear();
  EXPECT_EQ(Hire(500, 70, "CHARLIE"), nullptr);
  EXPECT_EQ(Money(), 9'500);
  EXPECT_FALSE(L("CHARLIE")->HasStatus(LeaderStatuses::ASSASSINATING));
  EXPECT_EQ(hired_.size(), 1u);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Nothing was paid"), 1u);
  EXPECT_FALSE(AssassinService::IsAssassinTarget("CHARLIE"));
}

TEST_F(AssassinTest, TheAutomaticHireNeedsTheTopPriceAndHiresAtFull) {
  const auto [low, high] = AssassinService::GetAssassinPriceRange(C("ALPHA")->data.get());
  // With low below high, high - 1 would still pay for a cheap assassin. The refusal thus shows
  // that the top of the range is what counts.
  ASSERT_LT(low, high);
  PlayerService::GetPlayerData()->money = high - 1;
  auto refused = AssassinService::HireAssassinAutomatic(L("ALPHA"));
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(refused, 100));
  EXPECT_FALSE(refused.Result());
  EXPECT_TRUE(hired_.empty());
  // Exactly the top price is enough, and it is taken in full, which leaves 0.
  PlayerService::GetPlayerData()->money = high;
  auto taken = AssassinService::HireAssassinAutomatic(L("ALPHA"));
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(taken, 100));
  EXPECT_TRUE(taken.Result());
  ASSERT_EQ(hired_.size(), 1u);
  EXPECT_EQ(hired_[0].price, high);
  EXPECT_EQ(hired_[0].tierPercent, 100);
  EXPECT_EQ(Money(), 0);
}

TEST_F(AssassinTest, SpeedFollowsTheTier) {
  Assassin* a = HireOn("BRAVO", 49);
  ASSERT_NE(a, nullptr);
  // Below 50 the speed is 3, from 50 to 99 it is 4, and at 100 it is 5. The tier is written
  // straight into the record, so CalculateSpeed has to read it afresh at the call.
  const std::pair<int, float> rows[] = {{0, 3}, {49, 3}, {50, 4}, {99, 4}, {100, 5}};
  for (auto [tier, speed] : rows) {
    a->data->tier = tier;
    EXPECT_FLOAT_EQ(a->CalculateSpeed(), speed) << tier;
  }
  // The hire was at 49, so the agent began at 3. Finding 4 after a few frames shows that the speed
  // is passed on while walking and not just at the spawn.
  a->data->tier = 50;
  GameSeconds(0.1);
  EXPECT_FLOAT_EQ(a->agent->speed, 4.0f);
}

TEST_F(AssassinTest, TheAssassinWalksToItsTargetAndTriesTheHitOnArrival) {
  Assassin* a = HireOn("BRAVO", 100);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->agent->hasPath());
  const glm::vec3 start = a->transform().position();
  GameSeconds(0.5);
  EXPECT_GT(glm::length(a->transform().position() - start), 0.5f);
  // Written each fixed step; the agent walks on in the frame after it.
  EXPECT_LT(glm::length(a->data->currentPosition.ToVector3() - a->transform().position()), 0.1f);
  // Stops as soon as the state changes, with a limit of 600 frames in case the target is not
  // reached.
  for (int i = 0; i < 60 * 10 && a->state() == State::Moving; ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_TRUE(a->data->targetReached);
  EXPECT_NE(a->state(), State::Moving);
  // Even at tier 100 the chance is not certain, so the test accepts either result and checks the
  // sum: one arrival makes one try.
  const long long tries = PlayerLogService::GetStat(StatNames::AssassinateSuccesFul) +
                          PlayerLogService::GetStat(StatNames::AssassinateFailed);
  EXPECT_EQ(tries, 1);
  // Whichever way it went, the target's mark and the assassin are gone soon after.
  GameSeconds(2.0);
  EXPECT_TRUE(AssassinService::GetAssassins().empty());
  EXPECT_FALSE(L("BRAVO")->HasStatus(LeaderStatuses::ASSASSINATING));
}

TEST_F(AssassinTest, TheLifetimeIsTwentySecondsOfGameTime) {
  Assassin* a = HireOn("BRAVO", 0);
  ASSERT_NE(a, nullptr);
  a->baseSpeed = 0.01f;  // never gets there
  // A handle turns false once its object is destroyed, whereas the raw pointer would be left
  // dangling.
  engine::Handle<Assassin> alive(a);
  engine::Time::SetTimeScale(0);
  GameSeconds(30);  // paused: no time passes for it
  EXPECT_TRUE(alive);
  engine::Time::SetTimeScale(4);  // speed 4: 5 real seconds
  // At scale 4 this is 19.2 game seconds, just short of the 20. The next 0.4 brings it to 20.8,
  // and the assassin must have expired, taking its mark off the target.
  GameSeconds(4.8);
  EXPECT_TRUE(alive);
  GameSeconds(0.4);
  EXPECT_FALSE(alive);
  EXPECT_TRUE(log_.Contains("Assassin expired. Cleaning up."));
  EXPECT_FALSE(L("BRAVO")->HasStatus(LeaderStatuses::ASSASSINATING));
}

TEST_F(AssassinTest, TheHelpingHandWinsTheFirstMurderOnAnEasyContinentOnly) {
  EXPECT_TRUE(AssassinService::HelpingHand(L("ECHO")));    // Africa is easy
  EXPECT_FALSE(AssassinService::HelpingHand(L("ALPHA")));  // Europe is not
  EXPECT_FALSE(AssassinService::HelpingHand(nullptr));
  AssassinConfig::SetGameMode(GameMode::NGPlus);  // the HQ tuning's mode decides, and it stays Normal
  EXPECT_TRUE(AssassinService::HelpingHand(L("ECHO")));

  // At 0 percent the chance is the floor of 0.05, and the seed makes the next draw at least 0.5.
  // The roll would miss, so the success can only come from the helping hand.
  Assassin* a = HireOn("ECHO", 0);
  NextRollAtLeast(0.5f);
  EXPECT_TRUE(AssassinService::TryAssassinate(L("ECHO"), a));
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::AssassinateSuccesFul), 1);
  EXPECT_FALSE(AssassinService::HelpingHand(L("FOXTROT")));
  // The seed is set again right before the second try. With a success on record the hand is
  // refused for FOXTROT, so the missed roll now counts.
  NextRollAtLeast(0.5f);
  EXPECT_FALSE(AssassinService::TryAssassinate(L("FOXTROT"), a));
}

TEST_F(AssassinTest, ASuccessRunsItsChainAndClaimsTheBounty) {
  HQService::GetBossBoss()->data->bounties = {{"BRAVO", 700}};
  Assassin* a = HireOn("BRAVO", 90);
  // Read after the hire, so the price is already paid and the difference at the end is the bounty
  // alone.
  const long long money = Money();
  const int world = WorldAggression();
  // The outcome is called directly, without a roll. That keeps the chain of effects apart from
  // chance.
  AssassinService::HandleAssassinationSuccess(L("BRAVO"), a);
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::AssassinateSuccesFul), 1);
  // The history holds entries of several kinds through a base pointer. The cast gives null if the
  // last one is not an assassination, and the assertion after it stops the test before it is used.
  auto* entry = dynamic_cast<AssassinationLogEntry*>(PlayerService::GetPlayerHistoryData()->log.back().get());
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->success);
  EXPECT_GT(WorldAggression(), world);
  EXPECT_EQ(L("BRAVO")->data->successorState, PS::LOST);
  EXPECT_FALSE(L("BRAVO")->data->alive);
  auto news = Message("AssassinationSuccess");
  ASSERT_TRUE(news);
  EXPECT_EQ(news->TitleText(), L("BRAVO")->GetFullName() + " has been assassinated!");
  EXPECT_TRUE(HQService::GetBossBoss()->data->bounties.empty());
  EXPECT_EQ(Money(), money + 700);
  // Tier 90 and a success: one step of suspicion, the dead leader passed over.
  auto entries = [](const char* f) {
    const auto& h = L(f)->data->suspectedCountriesHistory;
    return std::count(h.begin(), h.end(), "DELTA");
  };
  EXPECT_EQ(entries("ALPHA"), 1);
  EXPECT_EQ(entries("CHARLIE"), 1);
  EXPECT_EQ(entries("ECHO"), 0);
}

TEST_F(AssassinTest, AFailureBeforeThePoliceShowsThePortraitNewsAndAfterItStartsTheSearch) {
  Assassin* a = HireOn("BRAVO", 10);
  // At 99 the increase for a failed attempt would go past 100, which makes the upper limit
  // visible.
  C("BRAVO")->data->aggression = 99;
  L("BRAVO")->data->mood = 20;
  AssassinService::HandleAssassinationFailed(L("BRAVO"), a);
  EXPECT_EQ(C("BRAVO")->data->aggression, 100);  // kept in 0..100
  EXPECT_LE(L("BRAVO")->data->mood, -5);  // -25, and the suspicion it raised may cost more
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::AssassinateFailed), 1);
  EXPECT_TRUE(L("BRAVO")->data->alive);
  auto news = Message("failedAssassinateWithoutWorldPolice");
  ASSERT_TRUE(news);
  EXPECT_EQ(news->PortraitCountryFormatName, std::optional<std::string>("BRAVO"));
  EXPECT_FALSE(Message("assassinationFailed"));
  const auto& h = L("BRAVO")->data->suspectedCountriesHistory;
  EXPECT_EQ(std::count(h.begin(), h.end(), "DELTA"), 1);  // the survivor suspects too

  PhaseService::Unlock(Phases::POLICE);
  // The same failure is handled a second time to compare the news before and after the phase. This
  // works because the handler leaves the assassin itself in place.
  AssassinService::HandleAssassinationFailed(L("BRAVO"), a);
  EXPECT_EQ(C("BRAVO")->data->aggression, 100);
  EXPECT_TRUE(Message("assassinationFailed"));
  // Still one: the second failure brought the search news and did not repeat the portrait news
  // from the first.
  EXPECT_EQ(std::count_if(History().begin(), History().end(),
                          [](const auto& n) { return n->NotificationGUID == "failedAssassinateWithoutWorldPolice"; }),
            1);
}

TEST_F(AssassinTest, AFailedHitSaysSoAndLeavesAfterItsAnimation) {
  Assassin* a = HireOn("BRAVO", 0);
  engine::Handle<Assassin> alive(a);
  // The chance at 0 percent is 0.05, so a draw of at least 0.5 is a sure miss for BRAVO. It is
  // seeded after the hire, since the hire may draw numbers too.
  NextRollAtLeast(0.5f);
  a->AttemptAssassinate();
  // The line is picked from a list, so the test checks membership and not one fixed text.
  static const std::set<std::string> lines = {"Oops.", "Uh-oh.", "Oh nohs!", "Yikes!", "My bad.", "Welp.", "Oh shoot."};
  EXPECT_TRUE(lines.count(SpeechOver(a->gameObject()))) << SpeechOver(a->gameObject());
  EXPECT_EQ(a->state(), State::Assassinating);
  // The target is released the moment the hit fails, while the assassin is still on screen. The
  // country is not blocked during the farewell animation.
  EXPECT_EQ(a->data->countryTargetName, "");
  EXPECT_FALSE(L("BRAVO")->HasStatus(LeaderStatuses::ASSASSINATING));
  // Brackets the switch: not yet "disappear" after 0.9 s, but there after 1.1 s. The object then
  // lasts for the length of that animation, with 0.1 s of margin in the last wait.
  GameSeconds(0.9);
  EXPECT_NE(a->gameObject()->GetComponentInChildren<engine::Animator>(true)->currentStateName(), "disappear");
  GameSeconds(0.2);
  EXPECT_EQ(a->gameObject()->GetComponentInChildren<engine::Animator>(true)->currentStateName(), "disappear");
  GameSeconds(AssassinPrefab::kDisappearSeconds + 0.1);
  EXPECT_FALSE(alive);
}

TEST_F(AssassinTest, AbortAndGiveUpLeaveOnTime) {
  Assassin* a = HireOn("BRAVO", 60);
  engine::Handle<Assassin> first(a);
  // Aborting frees the target at once, but the object stays for about a second to say goodbye:
  // still there after 0.9 s, gone after 1.1 s.
  a->AbortMission();
  EXPECT_EQ(SpeechOver(a->gameObject()), "Bye!");
  EXPECT_EQ(a->state(), State::GivingUp);
  EXPECT_FALSE(AssassinService::IsAssassinTarget("BRAVO"));
  EXPECT_FALSE(L("BRAVO")->HasStatus(LeaderStatuses::ASSASSINATING));
  GameSeconds(0.9);
  EXPECT_TRUE(first);
  GameSeconds(0.2);
  EXPECT_FALSE(first);

  Assassin* b = HireOn("CHARLIE", 60);
  engine::Handle<Assassin> second(b);
  EXPECT_TRUE(b->IsCaptureAble());
  // Giving up returns the assassin's origin and ends its being capturable. It leaves sooner than
  // after an abort, between 0.4 and 0.6 s.
  EXPECT_EQ(b->GiveUp(), "DELTA");
  EXPECT_FALSE(b->IsCaptureAble());
  GameSeconds(0.4);
  EXPECT_TRUE(second);
  GameSeconds(0.2);
  EXPECT_FALSE(second);

  // A target that died on the way: the assassin says goodbye at its next step.
  Assassin* c = HireOn("ALPHA", 60);
  engine::Handle<Assassin> third(c);
  // Set directly on the record, so no death chain runs and no one tells the assassin. It has to
  // notice by itself while walking.
  L("ALPHA")->data->alive = false;
  GameSeconds(0.05);
  EXPECT_TRUE(log_.Contains("Target is no longer valid. Aborting mission."));
  EXPECT_EQ(SpeechOver(c->gameObject()), "Bye!");
  GameSeconds(1.1);
  EXPECT_FALSE(third);
}

TEST_F(AssassinTest, ASavedAssassinComesBackWhereItWasWithItsTarget) {
  // Unusual values for tier and price, so finding them again after loading proves that they came
  // from the record and not from defaults.
  Assassin* a = HireOn("BRAVO", 77, 4321);
  GameSeconds(0.3);
  const std::string name = a->gameObject()->name();
  // Taken from the record and not from the transform, because the record is what gets saved, and
  // the walking agent can be slightly ahead of it.
  const glm::vec3 at = a->data->currentPosition.ToVector3();
  const std::string saved = engine::ToJsonText(*AssassinService::GetAssassinDataList().at(0));
  // Clears the running assassins as a load would, including the mark on the target. The frame
  // after it carries out the removal, so the object found later must be a new one.
  AssassinService::ResetAssassins();
  engine::FrameLoop::RunFrame(1.0 / 60);
  ASSERT_TRUE(AssassinService::GetAssassins().empty());
  EXPECT_FALSE(L("BRAVO")->HasStatus(LeaderStatuses::ASSASSINATING));

  GameState state;
  auto record = std::make_shared<AssassinData>();
  ASSERT_TRUE(engine::FromJsonText(saved, *record));
  state.assassinDataList.push_back(record);
  auto broken = std::make_shared<AssassinData>();
  broken->name = "Broken";
  // A state outside the enum, as a damaged save might hold. The record must not be dropped: it
  // comes back with state None and one warning, and the good record beside it is unaffected.
  broken->currentState = static_cast<State>(9);
  state.assassinDataList.push_back(broken);
  auto resume = AssassinService::ResumeAssassins(state);
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(resume, 100));
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "Broken"), 1u);
  engine::GameObject* back = AssassinService::GetByFormatName(name);
  ASSERT_NE(back, nullptr);
  Assassin* b = back->GetComponent<Assassin>();
  EXPECT_LT(glm::length(b->transform().position() - at), 1e-3f);
  EXPECT_EQ(b->data->tier, 77);
  EXPECT_EQ(b->data->price, 4321);
  EXPECT_EQ(b->data->countryTargetName, "BRAVO");
  EXPECT_EQ(AssassinService::GetByFormatName("Broken")->GetComponent<Assassin>()->state(), State::None);
  // The record holds the target's name and no pointer, so the leader has to be looked up again
  // once the assassin is running.
  engine::FrameLoop::RunFrame(1.0 / 60);
  GameSeconds(0.1);  // the target is found again at its first steps
  EXPECT_EQ(b->targetWorldLeader.get(), L("BRAVO"));
  EXPECT_EQ(b->state(), State::Moving);
}

// Places a nearly motionless assassin with target ALPHA on the map, sends pointer events to its
// AssassinInteract and watches the outline and the modal. The slow speed keeps it from arriving
// and changing state during a test.
class AssassinTapTest : public AssassinTest {
 protected:
  void SetUp() override {
    AssassinTest::SetUp();
    GameEngineService::GetGameGUI()->ToggleGameMenu(false);
    a_ = HireOn("ALPHA", 60);
    ASSERT_NE(a_, nullptr);
    a_->baseSpeed = 0.01f;
    interact_ = a_->gameObject()->GetComponent<AssassinInteract>();
    modal_ = engine::Scene::Find("GameGUI/GameModals/AssassinModal")->GetComponent<AssassinModal>();
    outline_ = a_->gameObject()->GetComponentInChildren<engine::OutlineHighlight>(true);
    ASSERT_TRUE(interact_ && modal_ && outline_);
  }
  // Sends the complete gesture of press, drag and release. The drag event is sent even for a
  // distance of 0, and move is the distance in pixels along x.
  void Tap(float move = 0) {
    engine::PointerEvent e;
    e.position = {200, 200};
    interact_->OnPointerDown(e);
    e.position = {200 + move, 200};
    interact_->OnDrag(e);
    interact_->OnPointerUp(e);
  }
  // Runs frames with game time stopped, so what happens during them depends on real time. The
  // former scale is put back because later waits in the same test count game seconds.
  static void RealSeconds(double s) {
    const float scale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);  // real time only: the assassin stands still
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine::FrameLoop::RunFrame(1.0 / 60);
    engine::Time::SetTimeScale(scale);
  }
  Assassin* a_ = nullptr;
  AssassinInteract* interact_ = nullptr;
  AssassinModal* modal_ = nullptr;
  engine::OutlineHighlight* outline_ = nullptr;
};

TEST_F(AssassinTapTest, ATapOpensTheModalAfterTheDoubleTapWaitInRealTime) {
  Tap();
  EXPECT_TRUE(outline_->isOn());
  // The wait for a possible second tap is between 0.3 and 0.35 s. The outline stays on through it
  // and goes off when the modal opens.
  RealSeconds(0.3);
  EXPECT_FALSE(modal_->IsShown());
  RealSeconds(0.05);
  EXPECT_TRUE(modal_->IsShown());
  EXPECT_FALSE(outline_->isOn());
  EXPECT_EQ(modal_->TitleText(), "Assassin " + a_->gameObject()->name());
  // Tier 60 lies in the range from 44 to 65, hence "Used Murderer".
  EXPECT_EQ(modal_->DescriptionText(), a_->gameObject()->name() + " (<b>Used Murderer</b>) is hired to kill a "
                                                                   "worldleader of <b>Alpha</b>.");
  EXPECT_EQ(GUIService::BlockingModalCount(), 1);
  // Abort closes at once; the assassin says goodbye and goes one game second later.
  engine::Handle<Assassin> alive(a_);
  // The button's handler is called directly. The modal has to give back its blocking count at
  // once, while the assassin itself stays for its goodbye.
  modal_->AbortMissionClicked();
  EXPECT_FALSE(modal_->IsShown());
  EXPECT_EQ(GUIService::BlockingModalCount(), 0);
  EXPECT_EQ(SpeechOver(a_->gameObject()), "Bye!");
  GameSeconds(1.1);
  EXPECT_FALSE(alive);
}

// Shown again while open (a second assassin's tap), one close still frees the game.
TEST_F(AssassinTapTest, ShowingTwiceCountsTheModalOnce) {
  modal_->Show(a_->gameObject());
  modal_->Show(a_->gameObject());
  EXPECT_EQ(GUIService::BlockingModalCount(), 1);
  modal_->Close();
  // A second close on a modal already closed must not lower the count again, or it would fall
  // below 0 and upset other modals.
  modal_->Close();
  EXPECT_EQ(GUIService::BlockingModalCount(), 0);
}

TEST_F(AssassinTapTest, DoubleTapsDragsOverlaysAndBusyAssassinsOpenNothing) {
  Tap();
  // Short enough for the second tap to fall inside the wait. It cancels the opening that the first
  // tap had started, and the later half second shows that nothing opens late.
  RealSeconds(0.1);
  Tap();
  EXPECT_FALSE(outline_->isOn());
  RealSeconds(0.5);
  EXPECT_FALSE(modal_->IsShown());

  Tap(16);  // past the 15-pixel threshold: a drag
  RealSeconds(0.5);
  EXPECT_FALSE(modal_->IsShown());
  Tap(15);  // within it: still a tap
  RealSeconds(0.5);
  EXPECT_TRUE(modal_->IsShown());
  modal_->Close();

  // Another modal is reported open, so the tap must neither light the outline nor open anything.
  // The matching ModalClosed below restores the count for the next step.
  GUIService::ModalOpened("CountryModal");
  Tap();
  RealSeconds(0.5);
  EXPECT_FALSE(modal_->IsShown());
  EXPECT_FALSE(outline_->isOn());
  GUIService::ModalClosed("CountryModal");

  // The state is set by hand to one in which the assassin is busy. The outline is switched on
  // beforehand so that finding it off proves that the tap cleared it.
  a_->data->currentState = State::Assassinating;
  outline_->SetOn(true);
  Tap();
  EXPECT_FALSE(outline_->isOn());
  RealSeconds(0.5);
  EXPECT_FALSE(modal_->IsShown());
}

TEST_F(AssassinTapTest, AnAssassinWithoutTargetIsDescribedAsWaiting) {
  // Drops the target first, then sets the state to None by hand. With no target left, the
  // description must leave out the country and say that the assassin is waiting.
  a_->CancelTarget();
  a_->data->currentState = State::None;
  modal_->Show(a_->gameObject());
  EXPECT_EQ(modal_->DescriptionText(), a_->gameObject()->name() + " (<b>Used Murderer</b>) is waiting for a target.");
  modal_->Close();
}

}  // namespace
}  // namespace graft::testing
