// The lines of the game core, the world and the leaders that the covert operations and the
// HQ call, checked against what those operations rely on.
#include <algorithm>

#include "CovertFixture.h"
#include "core/EventManager.h"
#include "leaders/WorldLeaderService.h"
#include "operations/SuspectService.h"
#include "world/NeighbourService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Pins down the behaviour of payment, logging, world aggression, suspicion, state changes and
// succession that the covert operations build on. Unlike in the bribe tests, the homeland DELTA is
// democratic here too, so suspicion can reach it. SetUp zeroes world aggression and clears the
// histories after the states are set, and Entries counts how often a leader's history names DELTA.
// The tests drive the services directly and compare with small worked tables.
class NeighbourContractTest : public CovertFixture {
 protected:
  void SetUp() override {
    CovertFixture::SetUp();
    MakeAll(PS::DEMOCRATIC);
    WorldService::GetWorld()->data->worldAggression = 0;
    for (Country* c : WorldService::GetCountries()) c->GetMyWorldLeader()->data->suspectedCountriesHistory.clear();
  }
  static int Entries(const std::string& f) {
    const auto& h = L(f)->data->suspectedCountriesHistory;
    return static_cast<int>(std::count(h.begin(), h.end(), "DELTA"));
  }
};

TEST_F(NeighbourContractTest, PayTakesTheMoneyOnlyWhenAffordable) {
  PlayerService::GetPlayerData()->money = 100;
  // A price one above the balance is refused as a whole: no partial payment is taken and the
  // spending statistic stays at 0. A price equal to the balance is still affordable and leaves 0.
  EXPECT_FALSE(EconomyService::Pay(101, CostCategories::MOVE));
  EXPECT_EQ(Money(), 100);
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::MoneySpentTotal), 0);
  EXPECT_TRUE(EconomyService::Pay(100, CostCategories::MOVE));
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::MoneySpentTotal), 100);
}

TEST_F(NeighbourContractTest, LoggingStampsTheEntryAndARefusalRaisesWorldAggression) {
  PlayerLogService::LogEvent(std::make_shared<BribeLogEntry>("ECHO", "Someone", true));
  // A successful bribe leaves world aggression at 0, so the rise checked below comes from the
  // refusal alone.
  EXPECT_EQ(WorldAggression(), 0);
  PlayerLogService::LogEvent(std::make_shared<BribeLogEntry>("ECHO", "Someone", false));
  EXPECT_EQ(WorldAggression(), WorldService::GetCountryScaledAggressionIncrease(C("ECHO"), 1));
  EXPECT_EQ(WorldAggression(), 2);  // development 9 doubles, rounded half to even
  const auto& entry = PlayerService::GetPlayerHistoryData()->log.back();
  // The entry was built without a homeland or a year; LogEvent fills them in. The event kind
  // follows from the success flag, false giving BribeFailed.
  EXPECT_EQ(entry->homelandFormatName, "DELTA");
  EXPECT_EQ(entry->year, TimeService::GetCurrentYear());
  EXPECT_EQ(entry->gameEvent, GameEvents::BribeFailed);
}

TEST_F(NeighbourContractTest, WorldAggressionRisesByTheCountryScaledIncrease) {
  struct Row {
    const char* country;
    int development, suspectLevel, base, rise;
  };
  // Development and suspicion both enlarge the base: for base 1, development 1 gives 1 and
  // development 10 gives 2. A base of zero or below gives no rise at all, so a negative base
  // cannot be used to calm the world.
  const Row rows[] = {
      {"ALPHA", 1, 0, 1, 1},   {"ALPHA", 10, 0, 1, 2}, {"ALPHA", 10, 4, 2, 7},
      {"ALPHA", 5, 1, 3, 5},   {"ALPHA", 10, 4, 0, 0}, {"ALPHA", 10, 4, -3, 0},
  };
  for (const Row& r : rows) {
    WorldService::GetWorld()->data->worldAggression = 0;
    C(r.country)->data->developmentLevel = r.development;
    // The suspicion level is the number of history entries, so assigning n copies sets it to n.
    L(r.country)->data->suspectedCountriesHistory.assign(r.suspectLevel, "DELTA");
    WorldService::IncreaseWorldAggression(C(r.country), r.base);
    EXPECT_EQ(WorldAggression(), r.rise) << r.development << " " << r.suspectLevel << " " << r.base;
  }
  // World aggression is capped: 98 plus a rise of at least 5 ends at 100.
  WorldService::GetWorld()->data->worldAggression = 98;
  WorldService::IncreaseWorldAggression(C("ALPHA"), 5);
  EXPECT_EQ(WorldAggression(), 100);
}

TEST_F(NeighbourContractTest, SuspicionSpreadsBreadthFirstAndStopsAtLostOrCorrupted) {
  // From ALPHA: BRAVO and ECHO at 1, CHARLIE and FOXTROT at 2, DELTA and GOLF at 3.
  Make("CHARLIE", PS::CORRUPTED);
  Make("FOXTROT", PS::LOST);
  // Arguments are the starting country, the culprit, the number of steps, the entries added per
  // country, and whether corrupted countries are passed through. The start receives its entries as
  // well.
  NeighbourService::SpreadSuspicionToNeighbours("ALPHA", "DELTA", 3, 2, false);
  for (const char* f : {"ALPHA", "BRAVO", "ECHO"}) EXPECT_EQ(Entries(f), 2) << f;
  for (const char* f : {"CHARLIE", "FOXTROT", "DELTA", "GOLF", "HOTEL"}) EXPECT_EQ(Entries(f), 0) << f;
  // Piercing corrupted countries reaches past CHARLIE, still not past the lost FOXTROT.
  NeighbourService::SpreadSuspicionToNeighbours("ALPHA", "DELTA", 3, 1, true);
  // With piercing on, the third step from ALPHA passes CHARLIE and arrives at DELTA, which then
  // holds an entry naming itself. GOLF can be reached in three steps only through FOXTROT and
  // stays empty.
  EXPECT_EQ(Entries("DELTA"), 1);
  EXPECT_EQ(Entries("GOLF"), 0);
  // Nothing for no steps or unknown names.
  NeighbourService::SpreadSuspicionToNeighbours("ALPHA", "DELTA", 0, 1, false);
  NeighbourService::SpreadSuspicionToNeighbours("NOWHERE", "DELTA", 3, 1, false);
  NeighbourService::SpreadSuspicionToNeighbours("ALPHA", "NOWHERE", 3, 1, false);
  // Two entries from the first call and one from the piercing call; the three calls after them
  // added none.
  EXPECT_EQ(Entries("ALPHA"), 3);
}

TEST_F(NeighbourContractTest, ChangeOfStateDropsSuspicionAndRaisesStateChange) {
  L("BRAVO")->data->statuses = {LeaderStatuses::SUSPICIOUS};
  std::vector<StateChangeEvent> seen;
  int owner = 0;
  auto listening = EventManager::StartListening<StateChangeEvent>(GameEvents::StateChange, &owner, "contract",
                                                 [&](StateChangeEvent e) { seen.push_back(e); });
  L("BRAVO")->ChangePoliticalState(PS::CORRUPTED);
  EventManager::StopListeningKey(GameEvents::StateChange, &owner, "contract");
  EXPECT_FALSE(L("BRAVO")->HasStatus(LeaderStatuses::SUSPICIOUS));
  ASSERT_EQ(seen.size(), 1u);
  // The event carries the country, then the new state, then the state it left.
  EXPECT_EQ(seen[0], (StateChangeEvent{"BRAVO", PS::CORRUPTED, PS::DEMOCRATIC}));
}

TEST_F(NeighbourContractTest, LeaderLookupFallsBackWithItsLogLine) {
  EXPECT_EQ(WorldLeaderService::GetWorldLeader("ALPHA"), L("ALPHA"));
  EXPECT_EQ(WorldLeaderService::GetWorldLeader("NOWHERE"), nullptr);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "Missing leader for NOWHERE"), 1u);
}

TEST_F(NeighbourContractTest, AReelectedDemocratInheritsAboutHalfTheSuspicion) {
  struct Row {
    int n, k;
  };
  // The successor keeps half the entries, rounded up: 3 leaves 2, 5 leaves 3 and 20 leaves 10. A
  // single entry is therefore never lost.
  for (const Row& r : {Row{1, 1}, Row{2, 1}, Row{3, 2}, Row{5, 3}, Row{20, 10}}) {
    WorldLeader* old = L("ECHO");
    // From the second row on, the old leader is the successor made in the row before and still
    // holds inherited entries, which would spoil the count.
    old->data->suspectedCountriesHistory.clear();
    // Only the last entry names DELTA. Finding it at the back of the new history proves that the
    // newest part was kept and not the oldest.
    for (int i = 0; i < r.n; ++i) old->data->suspectedCountriesHistory.push_back(i + 1 == r.n ? "DELTA" : "ALPHA");
    old->data->successorState = PS::DEMOCRATIC;
    old->ExitAnimate(false);
    // The successor takes office only once the exit has finished, so the leader is looked up again
    // after this.
    FinishExits();
    WorldLeader* next = L("ECHO");
    ASSERT_NE(next, old);
    const auto& h = next->data->suspectedCountriesHistory;
    EXPECT_EQ(static_cast<int>(h.size()), r.k) << r.n;
    EXPECT_EQ(h.back(), "DELTA");  // the newest entries
    EXPECT_TRUE(next->HasStatus(LeaderStatuses::SUSPICIOUS));  // refreshed from the inherited entry
  }
}

}  // namespace
}  // namespace graft::testing
