// The police tuning and the dispatch: caps, counts, tiers, behaviours, prices, placing,
// idle spots, approach slots and the return of saved choppers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "PoliceFixture.h"
#include "core/Phases.h"
#include "core/records/PoliceConfig.h"
#include "engine/core/Random.h"
#include "engine/data/Record.h"
#include "engine/scene/Scene.h"
#include "leaders/WorldLeader.h"
#include "world/WorldConfig.h"

namespace graft::testing {
namespace {

// Checks the static calls that decide how many police choppers a country sends, with which tier
// and behaviour, at what bribe price and to which place. The tests write straight into the shared
// state those calls read, such as country and world data, the game timer and the random seed, then
// ask the service and compare. Dispatching goes through the fixture's Spawn, which runs the
// creation task to its end. Registered choppers use up the cap, idle spots and approach slots, so
// some tests destroy theirs before going on.
class PoliceDispatchTest : public PoliceFixture {};

TEST(PoliceTuningTest, GettersAndTables) {
  // This test has no fixture, so it resets the statics itself instead of relying on what an
  // earlier test left behind.
  engine::ResetStatics();
  EXPECT_FLOAT_EQ(PoliceConfig::BaseSpeed(), 5.3f);
  EXPECT_EQ(PoliceConfig::PriceBribeCountryPoliceModifier(), 7200);
  EXPECT_EQ(PoliceConfig::CountryPoliceMusicThreshold(), 5);
  EXPECT_EQ(PoliceConfig::AggressionThresholdWorldPolice(), 15);
  EXPECT_FLOAT_EQ(PoliceConfig::AllianceChanceToSpawnPolice(), 0.0022f);
  EXPECT_FLOAT_EQ(PoliceConfig::SuspicionChanceToSpawnPolice(), 0.5f);
  EXPECT_FLOAT_EQ(PoliceConfig::PoliceSpawnHeight(), 2.5f);
  EXPECT_EQ(PoliceConfig::MonthsUntilTierTwoPolice(), 50);
  EXPECT_EQ(PoliceConfig::PartsTakenOverUntilTierTwoPolice(), 30);
  EXPECT_EQ(PoliceConfig::MonthsUntilTierThreePolice(), 80);
  EXPECT_EQ(PoliceConfig::PartsTakenOverUntilTierThreePolice(), 50);
  EXPECT_EQ(PoliceConfig::AggressionThresholdGuardian(), 25);
  EXPECT_EQ(PoliceConfig::AggressionThresholdProtector(), 40);
  EXPECT_EQ(PoliceConfig::AggressionThresholdWorldSavior(), 65);
  EXPECT_EQ(PoliceConfig::LowProfileDevelopmentThreshold(), 3);
  EXPECT_FLOAT_EQ(PoliceConfig::LowProfileInvestigationChance(), 0.5f);
  EXPECT_EQ(PoliceConfig::GunMinTier(), 3);
  EXPECT_FLOAT_EQ(PoliceConfig::PoliceGunChanceToFindBuilding(), 0.25f);
  EXPECT_EQ(PoliceConfig::minTierCaptureWorldLeader, 2);
  EXPECT_EQ(PoliceConfig::gameMode(), GameMode::Normal);
  // The second mode's record is there, unused.
  EXPECT_FLOAT_EQ(PoliceConfig::modeConfigs().at(GameMode::NGPlus).baseSpeedMultiplier, 1.3f);
  EXPECT_FLOAT_EQ(PoliceConfig::modeConfigs().at(GameMode::NGPlus).policeTypeAggressionThresholdMultiplier, 0.85f);

  // Two different argument pairs must land on the same 1.95, while 1 and 0 leave the speed
  // unscaled.
  EXPECT_FLOAT_EQ(PoliceConfig::GetSpeedMultiplier(5, 15), 1.95f);
  EXPECT_FLOAT_EQ(PoliceConfig::GetSpeedMultiplier(3, 10), 1.95f);
  EXPECT_FLOAT_EQ(PoliceConfig::GetSpeedMultiplier(1, 0), 1.0f);

  const auto& pools = PoliceConfig::worldPoliceNames();
  EXPECT_EQ(pools.at("firstnames").size(), 20u);
  EXPECT_EQ(pools.at("surnames").size(), 11u);
  EXPECT_EQ(pools.at("topfirstnames").size(), 22u);
  // "Freedomson" stands in this pool twice, at 7 and 17, and the size of 20 counts both. Removing
  // the duplicate would shift the later entries and change the odds of a draw by index.
  const auto& top = pools.at("topsurnames");
  ASSERT_EQ(top.size(), 20u);
  EXPECT_EQ(top[7], "Freedomson");
  EXPECT_EQ(top[17], "Freedomson");
  // The accented names are compared byte by byte, so the table and this source must share one text
  // encoding.
  EXPECT_EQ(pools.at("firstnames")[0], "Günther");
  EXPECT_EQ(pools.at("topfirstnames")[8], "Åke");
}

TEST_F(PoliceDispatchTest, TheCapFollowsTheGameYear) {
  // Most steps of the cap are probed by their first month, and the early ones also by the month
  // before: 12 still gives 2, 13 gives 3. The last step goes from 10 to 12, so 11 is not a cap to
  // expect.
  for (auto [monthsSinceStart, cap] : std::map<int, int>{{1, 2},   {12, 2},  {13, 3},  {48, 3},  {49, 4},  {72, 4},
                                                          {73, 5},  {121, 6}, {169, 7}, {229, 8}, {289, 9}, {349, 10},
                                                          {588, 10}, {589, 12}}) {
    auto* timer = TimeService::GetWorldTimer();
    // The fixed distance between the timer's own month count and the months since the start. It is
    // worked out from the current timer, so the test needs no knowledge of the starting date.
    const int start = TimeService::GetMonthsSinceStart() - ((timer->year * 12 + timer->month));
    const int target = monthsSinceStart - start;
    // Months run from 1 to 12, hence the shift by one before dividing. A target of 24 gives year 1
    // and month 12, and 1 * 12 + 12 is 24 again; a plain division would give year 2 and month 0.
    timer->year = (target - 1) / 12;
    timer->month = (target - 1) % 12 + 1;
    // Proves the conversion first, so that a wrong cap below can't come from a wrongly set timer.
    ASSERT_EQ(TimeService::GetMonthsSinceStart(), monthsSinceStart);
    EXPECT_EQ(PoliceService::GetMaxPolices(), cap) << monthsSinceStart;
  }
}

TEST_F(PoliceDispatchTest, AFullCapLeavesNoSlotForTheAlert) {
  ASSERT_EQ(PoliceService::GetMaxPolices(), 2);
  ASSERT_TRUE(Spawn("ALPHA", 1, 3));
  EXPECT_EQ(PoliceService::GetAvailablePoliceSlots(), 1);
  ASSERT_TRUE(Spawn("BRAVO", 1, 3));
  EXPECT_EQ(PoliceService::GetAvailablePoliceSlots(), 0);
  EXPECT_TRUE(PoliceService::IsMaxAmountPoliceOut());
  // The smaller of the two numbers decides: however many choppers the country would like to send,
  // zero free slots leave zero.
  EXPECT_EQ(std::min(PoliceService::GetNumberOfPolices(C("ECHO")), PoliceService::GetAvailablePoliceSlots()), 0);
}

TEST_F(PoliceDispatchTest, ACalmCountrySendsTwoWhenItsRollPasses) {
  // One value on each side of the limit of 5 below which a passed roll gives exactly two.
  for (int aggression : {3, 30}) {
    C("ECHO")->data->aggression = aggression;
    WorldService::GetWorld()->data->worldAggression = 0;
    // Military and economy levels together, over 20: levels 4 and 6 would give a chance of 0.5.
    const float chance = static_cast<float>(C("ECHO")->data->militaryLevel + C("ECHO")->data->economyLevel) / 20.0f;
    std::map<int, int> seen;
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
      // Peeks at the first random value of this seed, then sets the same seed again so that the
      // service draws that very value. This holds only while the chance roll is the first draw in
      // GetNumberOfPolices.
      engine::Random::InitState(seed);
      const bool passes = engine::Random::Value() <= chance;
      engine::Random::InitState(seed);
      const int n = PoliceService::GetNumberOfPolices(C("ECHO"));
      ++seen[n];
      if (!passes) {
        EXPECT_EQ(n, 1);
      } else if (aggression < 5) {
        EXPECT_EQ(n, 2);
      }
    }
    // Over the 199 seeds at least one roll must have passed, or the exact checks above would have
    // proved little. At aggression 30 a passed roll has no exact count here, only the tallies.
    EXPECT_GT(seen[2], 0);
    if (aggression >= 5) {
      EXPECT_GT(seen[1], 0);
    }
  }
}

TEST_F(PoliceDispatchTest, TiersByPhaseMilitaryAndWeights) {
  // Without a country the answer depends on the unlocked phases alone, and none is unlocked yet.
  EXPECT_EQ(PoliceService::GetAvailableMaxTier(), 1);
  PhaseService::Unlock(Phases::POLICE_TIER_THREE);
  // With tier three unlocked the country's military level is the limit: tier two starts at 4 and
  // tier three at 6.
  for (auto [military, tier] : std::map<int, int>{{3, 1}, {4, 2}, {5, 2}, {6, 3}}) {
    C("ALPHA")->data->militaryLevel = military;
    EXPECT_EQ(PoliceService::GetAvailableMaxTier(C("ALPHA")), tier) << military;
  }
  C("ECHO")->data->economyLevel = C("ECHO")->data->militaryLevel = 10;
  // Indexed directly by the highest tier allowed, so element 0 stays empty.
  std::map<int, int> drawn[4];
  for (int i = 0; i < 9000; ++i)
    for (int maxTier : {1, 2, 3}) ++drawn[maxTier][PoliceService::GetRandomTier(C("ECHO"), maxTier)];
  EXPECT_EQ(drawn[1][1], 9000);
  // A lower maximum must shut out the higher tier completely, not just make it rare.
  EXPECT_EQ(drawn[2][3], 0);
  // Weights 1, 3 and 5 at economy and military 10.
  EXPECT_NEAR(drawn[3][1] / 9000.0, 1 / 9.0, 0.02);
  // The weights add up to 9, so 9000 draws should give about 1000, 3000 and 5000. The tolerance of
  // 0.02 is 180 draws, close to four standard deviations for the widest of the three.
  EXPECT_NEAR(drawn[3][2] / 9000.0, 3 / 9.0, 0.02);
  EXPECT_NEAR(drawn[3][3] / 9000.0, 5 / 9.0, 0.02);
}

TEST_F(PoliceDispatchTest, BehaviourByWorldAggressionAndSuspicion) {
  auto& world = *WorldService::GetWorld()->data;
  auto& history = L("ALPHA")->data->suspectedCountriesHistory;
  struct Case {
    int aggression, suspectLevel;
    PoliceBehaviours expected;
  };
  // Three suspicions lift a world at 64 to the top behaviour, which aggression alone reaches at
  // 65; two suspicions only give the behaviour below it. The other cases sit on or just under the
  // limits 40 and 25.
  for (Case c : {Case{64, 3, PoliceBehaviours::WORLDSAVIOR}, Case{64, 2, PoliceBehaviours::PROTECTOR},
                 Case{65, 0, PoliceBehaviours::WORLDSAVIOR}, Case{39, 0, PoliceBehaviours::GUARDIAN},
                 Case{25, 0, PoliceBehaviours::GUARDIAN}, Case{24, 0, PoliceBehaviours::BODYGUARD}}) {
    world.worldAggression = c.aggression;
    // The suspicion level is the number of history entries for the homeland. Assigning replaces
    // the entries of the previous case, and a level of 0 empties the list.
    history.assign(static_cast<std::size_t>(c.suspectLevel), Homeland());
    EXPECT_EQ(PoliceService::GetPoliceBehaviour(C("ALPHA")), c.expected) << c.aggression << " " << c.suspectLevel;
  }
}

TEST_F(PoliceDispatchTest, BribePricesInWholeThousands) {
  WorldService::GetWorld()->data->worldAggression = 0;
  struct Case {
    int economy, military, tier, aggression, price;
  };
  // x = ((e - 1) * 0.25 + 0.5) * m * 7200 * ((t - 1) * 0.5 + 1) * (1 + w / 100)
  for (Case c : {Case{1, 1, 1, 0, 3000}, Case{1, 0, 1, 0, 1000}, Case{5, 4, 3, 0, 86000},
                 Case{3, 2, 2, 50, 32000}, Case{10, 10, 3, 100, 792000}}) {
    // The military level is handed over at dispatch, while economy and world aggression are set
    // afterwards, so the price must use their values at the time of asking.
    Police* p = Spawn("ALPHA", c.tier, 3, 0, "", PoliceBehaviours::GUARDIAN, c.military);
    ASSERT_TRUE(p);
    C("ALPHA")->data->economyLevel = c.economy;
    WorldService::GetWorld()->data->worldAggression = c.aggression;
    EXPECT_EQ(PoliceService::GetBribePrice(p), c.price) << c.economy << " " << c.military << " " << c.tier;
    engine::Scene::DestroyImmediate(p->gameObject());
  }
}

TEST_F(PoliceDispatchTest, OneDispatchStandsInRowsOfThree) {
  PoliceService::GetMaxPolices();
  auto* timer = TimeService::GetWorldTimer();
  timer->year += 60;  // room for five
  const glm::vec3 leader = L("ECHO")->transform().position();
  // Three to a row, 1.5 apart: x is (order % 3) * 1.5 and z is (order / 3) * 1.5, so order 4 lands
  // on 1.5 and 1.5. The second number of each pair is the world's z.
  const glm::vec2 offsets[] = {{0, 0}, {1.5f, 0}, {3, 0}, {0, 1.5f}, {1.5f, 1.5f}};
  for (int order = 0; order < 5; ++order) {
    // No first frame is run, so the position is read before the chopper can fly off.
    Police* p = Spawn("ECHO", 1, 3, order, "", PoliceBehaviours::GUARDIAN, -1, false);
    ASSERT_TRUE(p);
    const glm::vec3 at = p->transform().position();
    EXPECT_NEAR(at.x - leader.x, offsets[order].x, 1e-4) << order;
    EXPECT_NEAR(at.z - leader.z, offsets[order].y, 1e-4) << order;
    EXPECT_FLOAT_EQ(at.y, 2.5f);
    EXPECT_EQ(p->gameObject()->parent(), engine::Scene::Find("Actors/Police"));
    EXPECT_NE(p->gameObject()->FindDescendant("PoliceHolder_Tier1(Clone)"), nullptr);
    // The chopper's own country is on its ignore list from the start.
    EXPECT_EQ(p->data->ignoreCountries, std::vector<std::string>{"ECHO"});
  }
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::PoliceDispatched), 5);
}

TEST_F(PoliceDispatchTest, AnOriginWithoutLeaderMakesNoHalfChopper) {
  C("GOLF")->RemoveMyWorldLeader();
  engine::FrameLoop::RunFrame(1.0 / 60);
  // The creation task still has to finish; it hands back null and registers nothing, so both slots
  // stay free.
  EXPECT_EQ(Spawn("GOLF"), nullptr);
  EXPECT_TRUE(PoliceService::GetPolices().empty());
  EXPECT_EQ(PoliceService::GetAvailablePoliceSlots(), 2);
  EXPECT_TRUE(log_.Contains("No police chopper from GOLF"));
}

TEST_F(PoliceDispatchTest, FreeSpotsAndApproachSlots) {
  std::vector<engine::GameObject*> made;
  // Every idle spot of the list that lies over water, taken one after the other.
  glm::vec3 previous(1e9f);
  for (int i = 0; i < 17; ++i) {
    const glm::vec3 spot = PoliceService::GetFreeSpot();
    // A zero vector is the answer for "no spot left", and 17 rounds are one more than the 16 spots
    // allowed below.
    if (glm::dot(spot, spot) < 1e-10f) break;
    EXPECT_NE(spot, previous);
    previous = spot;
    auto* o = engine::GameObject::Create("Idler");
    auto* p = o->AddComponent<Police>();
    // A spot counts as taken through the idle target of a registered chopper, so both steps are
    // needed before the next round asks.
    p->data->idleTarget = SerializableVector3(spot);
    PoliceService::Register(p);
    made.push_back(o);
  }
  EXPECT_LE(made.size(), 16u);
  EXPECT_EQ(PoliceService::GetFreeSpot(), glm::vec3(0.0f));
  for (auto* o : made) engine::Scene::DestroyImmediate(o);

  Police* first = Spawn("ALPHA", 1, 3, 0, Homeland());
  Police* second = Spawn("BRAVO", 1, 3, 0, Homeland());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->data->hqApproachSlot, 0);
  EXPECT_EQ(second->data->hqApproachSlot, 1);
  // The question leaves out the asking chopper itself; here the second one makes it true.
  EXPECT_TRUE(PoliceService::IsOtherPoliceHeadingForHQ(first, Homeland()));
  first->SetCountryTarget("ECHO");
  // A new target gives the approach slot back, with -1 standing for none.
  EXPECT_EQ(first->data->hqApproachSlot, -1);
  auto* third = engine::GameObject::Create("Third")->AddComponent<Police>();
  PoliceService::Register(third);
  // The lowest free number is handed out, so slot 0 is used again although slot 1 is still held.
  EXPECT_EQ(PoliceService::GetAvailableHQApproachSlot(third, Homeland()), 0);
}

TEST_F(PoliceDispatchTest, SavedChoppersComeBackRepaired) {
  auto state = std::make_shared<GameState>();
  auto make = [](const std::string& origin, const std::string& name) {
    auto d = std::make_shared<PoliceData>();
    d->originName = origin;
    d->name = name;
    d->tier = 1;
    d->maxSteps = 3;
    d->currentPosition = SerializableVector3(glm::vec3(1, 2.5f, 1));
    return d;
  };
  auto good = make("ALPHA", "Rock Justice");
  // A record without an origin has no country to belong to and is skipped, so three records give
  // two choppers.
  auto stray = make("", "Nobody");
  auto broken = make("ECHO", "Bill Nosey");
  // Five fields are out of range, and each must be repaired with a warning of its own.
  broken->tier = 7;
  broken->hqApproachSlot = 900;
  broken->maxSteps = -2;
  broken->currentState = static_cast<PoliceData::State>(42);
  broken->type = static_cast<PoliceBehaviours>(9);
  state->worldPoliceDataList = {good, stray, broken};
  auto task = PoliceService::ResumeWorldPolices(*state);
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task, 100));
  const auto polices = PoliceService::GetPolices();
  ASSERT_EQ(polices.size(), 2u);
  EXPECT_EQ(polices[0]->gameObject()->name(), "Rock Justice");
  EXPECT_EQ(polices[0]->transform().position(), glm::vec3(1, 2.5f, 1));
  // The repair is written into the saved record itself, which is why it shows through this
  // pointer. Tier 7 drops to 3, the highest there is.
  EXPECT_EQ(broken->tier, 3);
  EXPECT_EQ(broken->hqApproachSlot, -1);
  EXPECT_EQ(broken->maxSteps, 0);
  EXPECT_EQ(broken->currentState, PoliceData::State::None);
  EXPECT_EQ(broken->type, PoliceBehaviours::GUARDIAN);
  // The tier 3 model shows that the repair comes before the chopper is built.
  EXPECT_NE(polices[1]->gameObject()->FindDescendant("PoliceHolder_Tier3(Clone)"), nullptr);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "Saved police chopper 'Bill Nosey'"), 5u);
  // The records the registry hands out are the ones it was given.
  EXPECT_EQ(PoliceService::GetPolicesData()[0], good);
}

}  // namespace
}  // namespace graft::testing
