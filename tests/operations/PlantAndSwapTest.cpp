// Planted leaders and leader swaps: the chance table, the candidates, a plant's election
// won and lost on both paths (the month's election and a succession), and the swap's
// price and effects.
#include "CovertFixture.h"
#include "core/EventManager.h"
#include "engine/assets/Assets.h"
#include "engine/async/Scheduler.h"
#include "leaders/WorldLeaderPrefab.h"
#include "operations/MoveLeaderService.h"
#include "operations/PlantLeaderService.h"
#include "world/ElectionService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

class PlantTest : public CovertFixture {
 protected:
  void SetUp() override {
    CovertFixture::SetUp();
    MakeAll(PS::DEMOCRATIC);
    FinishExits();
    for (const char* f : {"ALPHA", "DELTA", "ECHO"}) Make(f, PS::CORRUPTED);
    FinishExits();
    L("ALPHA")->data->rank = 10;
    L("ECHO")->data->rank = 3;
    L("DELTA")->data->rank = 2;
    listening_ = EventManager::StartListening<StateChangeEvent>(GameEvents::StateChange, &events_, "plant",
                                                                [this](StateChangeEvent e) { events_.push_back(e); });
  }
  void TearDown() override {
    listening_.Reset();
    CovertFixture::TearDown();
  }
  template <class T>
  static T Await(engine::Task<T> task) {
    EXPECT_TRUE(engine::TaskScheduler::RunUntilDone(task, 600));
    return task.Result();
  }
  static void Await(engine::Task<void> task) {
    EXPECT_TRUE(engine::TaskScheduler::RunUntilDone(task, 600));
    task.Result();
  }
  // ALPHA's rank-10 leader planted in BRAVO; his home gets its successor.
  WorldLeaderData PlantAlphaInBravo() {
    WorldLeaderData plant = *L("ALPHA")->data;
    PlantLeaderService::PlantExistingLeader(L("ALPHA"), C("BRAVO"));
    FinishExits();
    events_.clear();
    return plant;
  }
  // Seeds the generator so that the next plant roll (an int in 0..99) wins or loses, and a
  // lost plant is imprisoned (a float below 0.3) or sent back.
  static void NextRoll(bool win, bool imprison = false) {
    const std::uint32_t seed = SeedWhere([&] {
      const int roll = engine::Random::Range(0, 100);
      if (win) return roll < 20;
      return roll >= 95 && (engine::Random::Range(0.0f, 1.0f) < 0.3f) == imprison;
    });
    engine::Random::InitState(seed);
  }
  static long long Stat(StatNames s) { return PlayerLogService::GetStat(s); }
  std::vector<StateChangeEvent> events_;
  EventManager::Subscription listening_;
};

TEST(PlantChance, BaseByMonthsPlusTwicetheRankUpTo95) {
  struct Row {
    int months, rank, chance;
  };
  for (const Row& r : {Row{0, 0, 45}, Row{5, 8, 61}, Row{6, 0, 55}, Row{11, 8, 71}, Row{12, 0, 75},
                       Row{12, 10, 95}, Row{12, 20, 95}, Row{3, -30, 0}})
    EXPECT_EQ(PlantLeaderService::GetElectionChance(r.months, r.rank), r.chance) << r.months << " " << r.rank;
}

TEST_F(PlantTest, CandidatesAreSuperCorruptedLeadersInOffice) {
  L("ECHO")->data->rank = 8;
  L("DELTA")->data->rank = 7;
  EXPECT_EQ(PlantLeaderService::GetPlantCandidates(), (std::vector<WorldLeader*>{L("ALPHA"), L("ECHO")}));
  // One on his way out of office would start a second succession at home.
  L("ECHO")->data->alive = false;
  EXPECT_EQ(PlantLeaderService::GetPlantCandidates(), (std::vector<WorldLeader*>{L("ALPHA")}));
}

TEST_F(PlantTest, PlantingRecordsThePlantAndReplacesHimAtHome) {
  const int waitBefore = ElectionService::GetMonthsUntilNextElection(C("BRAVO"));
  const WorldLeaderData plant = PlantAlphaInBravo();
  const CountryData& bravo = *C("BRAVO")->data;
  ASSERT_TRUE(bravo.plantedLeader);
  EXPECT_EQ(bravo.plantedLeader->firstname + bravo.plantedLeader->lastname, plant.firstname + plant.lastname);
  EXPECT_EQ(bravo.plantedMonths, 0);
  EXPECT_TRUE(C("BRAVO")->HasStatus(CountryStatuses::PLANTED_LEADER));
  // The election comes sooner, within the six months a plant may wait at most.
  EXPECT_LE(ElectionService::GetMonthsUntilNextElection(C("BRAVO")),
            std::min(waitBefore, ElectionService::MaximumMonthsUntilElectionAfterPlanting));
  EXPECT_EQ(C("ALPHA")->GetMyState(), PS::CORRUPTED);
  EXPECT_NE(L("ALPHA")->GetFullName(), plant.firstname + " " + plant.lastname);
  PlantLeaderService::AddPlantedLeader(nullptr, C("CHARLIE"));
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "PlantLeaderService: Tried to take null world leader."), 1u);
}

TEST_F(PlantTest, AWonElectionInstallsThePlant) {
  const WorldLeaderData plant = PlantAlphaInBravo();
  NextRoll(true);
  EXPECT_TRUE(Await(PlantLeaderService::ProcessIfPlantedLeader(C("BRAVO"), true)));
  EXPECT_EQ(C("BRAVO")->GetMyState(), PS::CORRUPTED);
  EXPECT_EQ(L("BRAVO")->GetFullName(), plant.firstname + " " + plant.lastname);
  EXPECT_EQ(L("BRAVO")->data->rank, 10);
  EXPECT_EQ(L("BRAVO")->data->countryFormatName, "BRAVO");
  EXPECT_FALSE(C("BRAVO")->data->plantedLeader);
  EXPECT_FALSE(C("BRAVO")->HasStatus(CountryStatuses::PLANTED_LEADER));
  EXPECT_EQ(Stat(StatNames::PlantSuccess), 1);
  EXPECT_EQ(events_, (std::vector<StateChangeEvent>{{"BRAVO", PS::CORRUPTED, PS::DEMOCRATIC}}));
  EXPECT_TRUE(MessageTitled(plant.firstname + " " + plant.lastname + " has taken power!"));
}

// The roll is a whole number 0..99: 95 % loses on 95 to 99. A lost plant is imprisoned in
// the target, goes home when his home is still his to lead, else to the weakest corrupted
// country he outranks, else to prison after all.
TEST_F(PlantTest, ALostElectionImprisonsOrSendsHome) {
  struct Case {
    const char* what;
    bool imprison;
    std::function<void()> arrange;
    const char* ledBack;  // where he leads afterwards, or null for the prison
  };
  const Case cases[] = {
      {"imprisoned", true, [] {}, nullptr},
      {"home", false, [] {}, "ALPHA"},
      {"home outranks him: the weakest other", false, [] { L("ALPHA")->data->rank = 12; }, "DELTA"},
      {"nowhere to go", false,
       [] {
         for (const char* f : {"ALPHA", "DELTA", "ECHO"}) L(f)->data->rank = 15;
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WorldLeaderData plant = PlantAlphaInBravo();
    C("BRAVO")->data->plantedLeader->rank = 10;
    C("BRAVO")->data->plantedMonths = 12;
    const std::string democrat = L("BRAVO")->GetFullName();
    c.arrange();
    NextRoll(false, c.imprison);
    const long long failed = Stat(StatNames::PlantFailed);
    EXPECT_FALSE(Await(PlantLeaderService::ProcessIfPlantedLeader(C("BRAVO"), true)));
    EXPECT_EQ(Stat(StatNames::PlantFailed), failed + 1);
    EXPECT_FALSE(C("BRAVO")->data->plantedLeader);
    EXPECT_EQ(L("BRAVO")->GetFullName(), democrat);
    EXPECT_TRUE(events_.empty());
    const std::string name = plant.firstname + " " + plant.lastname;
    if (c.ledBack) {
      EXPECT_EQ(L(c.ledBack)->GetFullName(), name);
      EXPECT_TRUE(MessageTitled("Plant Failed: Bravo"));
    } else {
      ASSERT_FALSE(C("BRAVO")->data->prisoners.empty());
      EXPECT_EQ(C("BRAVO")->data->prisoners.back().lastname, plant.lastname);
      auto m = MessageTitled("Planted leader imprisoned in Bravo!");
      ASSERT_TRUE(m);
      EXPECT_NE(m->MessageText().find("-- " + democrat + ", "), std::string::npos);
    }
    // The next case plants ALPHA's leader again.
    for (const char* f : {"ALPHA", "DELTA", "ECHO"})
      if (C(f)->GetMyState() != PS::CORRUPTED) Make(f, PS::CORRUPTED);
    FinishExits();
    L("ALPHA")->data->rank = 10;
    L("DELTA")->data->rank = 2;
    L("ECHO")->data->rank = 3;
    PlayerService::GetPlayerHistoryData()->recentNotifications.clear();
  }
}

// Mend: with no leader piece to be had the plant neither wins nor counts; it keeps waiting
// and the caller makes its ordinary successor.
TEST_F(PlantTest, APlantWithoutAPieceKeepsWaiting) {
  PlantAlphaInBravo();
  WorldLeaderPrefab::EnsureRegistered();
  engine::Assets::RegisterTemplate(std::string(WorldLeaderPrefab::kTemplateKey),
                                   {std::string(WorldLeaderPrefab::kTemplateKey)},
                                   [](engine::GameObject*) -> engine::GameObject* { return nullptr; });
  NextRoll(true);
  EXPECT_FALSE(Await(PlantLeaderService::ProcessIfPlantedLeader(C("BRAVO"), true)));
  EXPECT_TRUE(C("BRAVO")->data->plantedLeader);
  EXPECT_TRUE(C("BRAVO")->HasStatus(CountryStatuses::PLANTED_LEADER));
  EXPECT_EQ(Stat(StatNames::PlantSuccess), 0);
  EXPECT_EQ(Stat(StatNames::PlantFailed), 0);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(C("BRAVO")->GetMyState(), PS::DEMOCRATIC);
}

// Mends on the succession path: a plant who wins when the old leader leaves is announced
// as the corruption it is; one who loses and is imprisoned still leaves a successor.
TEST_F(PlantTest, SuccessionWonIsAnnouncedCorruptedLostStillLeavesASuccessor) {
  const WorldLeaderData plant = PlantAlphaInBravo();
  C("BRAVO")->ReplaceLeader(PS::DEMOCRATIC);
  NextRoll(true);
  FinishExits();
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(L("BRAVO")->GetFullName(), plant.firstname + " " + plant.lastname);
  EXPECT_EQ(events_, (std::vector<StateChangeEvent>{{"BRAVO", PS::CORRUPTED, PS::DEMOCRATIC}}));

  events_.clear();
  PlantLeaderService::PlantExistingLeader(L("ECHO"), C("CHARLIE"));
  FinishExits();
  events_.clear();
  const std::string leaving = L("CHARLIE")->GetFullName();
  C("CHARLIE")->data->plantedLeader->rank = 0;
  C("CHARLIE")->ReplaceLeader(PS::DEMOCRATIC);
  NextRoll(false, true);
  FinishExits();
  // The prisoner's portrait flies first (seconds of real time).
  for (int i = 0; i < 600 && !L("CHARLIE"); ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  ASSERT_TRUE(L("CHARLIE"));
  EXPECT_EQ(C("CHARLIE")->GetMyState(), PS::DEMOCRATIC);
  EXPECT_NE(L("CHARLIE")->GetFullName(), leaving);
  EXPECT_EQ(C("CHARLIE")->data->prisoners.size(), 1u);
  EXPECT_EQ(events_, (std::vector<StateChangeEvent>{{"CHARLIE", PS::DEMOCRATIC, PS::DEMOCRATIC}}));
  auto m = MessageTitled("Planted leader imprisoned in Charlie!");
  ASSERT_TRUE(m);
  EXPECT_NE(m->MessageText().find("-- " + leaving + ", "), std::string::npos);
}

TEST_F(PlantTest, SwapPriceUsesTheHigherPaymentAndRank) {
  const int payA = C("ALPHA")->GetPayment(), payE = C("ECHO")->GetPayment();
  const int expected = std::max(payA, payE) / 10 + 10 * WorldLeaderConfig::MovementCostPerRank();
  EXPECT_EQ(MoveLeaderService::GetSwapPrice(C("ALPHA"), C("ECHO")), expected);
  EXPECT_EQ(MoveLeaderService::GetSwapPrice(C("ECHO"), C("ALPHA")), expected);
  EXPECT_EQ(MoveLeaderService::GetSwapPrice(C("ALPHA"), nullptr), 0);
  C("ECHO")->RemoveMyWorldLeader();
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(MoveLeaderService::GetSwapPrice(C("ALPHA"), C("ECHO")), 0);
  Await(MoveLeaderService::SwapCountries(C("ALPHA"), C("ECHO")));  // nothing to swap
  EXPECT_EQ(L("ALPHA")->data->countryFormatName, "ALPHA");
}

TEST_F(PlantTest, SwapMovesBothLeadersAndRaisesNothing) {
  Make("BRAVO", PS::LOST);
  FinishExits();
  events_.clear();
  WorldLeader* a = L("ALPHA");
  WorldLeader* b = L("BRAVO");
  const glm::vec3 whereA = a->transform().position(), whereB = b->transform().position();
  Await(MoveLeaderService::SwapCountries(C("ALPHA"), C("BRAVO")));
  EXPECT_EQ(L("ALPHA"), b);
  EXPECT_EQ(L("BRAVO"), a);
  EXPECT_EQ(a->data->countryFormatName, "BRAVO");
  EXPECT_EQ(b->data->countryFormatName, "ALPHA");
  EXPECT_EQ(a->gameObject()->name(), "Bravo - " + a->GetFullName());
  EXPECT_NEAR(glm::distance(a->transform().position(), whereB), 0, 2.0f);
  EXPECT_NEAR(glm::distance(b->transform().position(), whereA), 0, 2.0f);
  EXPECT_EQ(C("ALPHA")->GetMyState(), PS::LOST);
  EXPECT_EQ(C("BRAVO")->GetMyState(), PS::CORRUPTED);
  EXPECT_TRUE(events_.empty());
}

}  // namespace
}  // namespace graft::testing
