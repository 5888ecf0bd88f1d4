// Six game years on the built-in map, driven by the calendar: countries change state by the
// rules (discipline collapses, elections, influence, lost countries recovering), and what
// the rules keep in the records stays consistent month after month.
#include <map>
#include <set>

#include "core/Phases.h"
#include "WorldFixture.h"
#include "core/EventManager.h"
#include "world/AllianceService.h"
#include "world/ContinentService.h"
#include "world/CountryService.h"
#include "world/World.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Plays one seeded game for 72 months on the built-in map and tests it in two ways. A listener
// counts state changes by their old and new state while the timer advances, and the record checks
// run after each month. Once the run ends, the counts, the message history and the unlocked phases
// must show that the expected rules fired at least once.
class WorldYearsTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    BuildBuiltInWorld();
    NewGame(20260417);
    // The callback captures this, so the subscription is kept in a field and reset in TearDown
    // before the base fixture is torn down.
    years_ = EventManager::StartListening<StateChangeEvent>(GameEvents::StateChange, &owner_, "years",
                                                   [this](StateChangeEvent e) {
                                                     // Events that leave the state as it was are ignored,
                                                     // so each count stands for a real transition.
                                                     if (e.newState != e.oldState) ++changes_[{e.oldState, e.newState}];
                                                   });
  }
  void TearDown() override {
    years_.Reset();
    WorldFixture::TearDown();
  }
  // A failed ASSERT returns from this function only, so the caller has to test HasFatalFailure to
  // end the run.
  static void CheckRecords(int month) {
    SCOPED_TRACE(::testing::Message() << "month " << month);
    const WorldData& world = *WorldService::GetWorld()->data;
    // An alliance is either empty or has at least two members.
    EXPECT_NE(world.alliance.size(), 1u);
    // The set drops repeats, so equal sizes prove that no country is listed twice.
    const std::set<std::string> members(world.alliance.begin(), world.alliance.end());
    EXPECT_EQ(members.size(), world.alliance.size());
    for (Country* c : WorldService::GetCountries()) {
      SCOPED_TRACE(c->data->formatName);
      // Fatal because the leader is dereferenced further down.
      ASSERT_NE(c->GetMyWorldLeader(), nullptr);
      EXPECT_GE(c->data->discipline, 0);
      EXPECT_LE(c->data->discipline, 100);
      const auto& s = c->data->statuses;
      EXPECT_EQ(std::set<CountryStatuses>(s.begin(), s.end()).size(), s.size());
      // Checked in both directions: a listed country must report membership, and an unlisted one
      // must not.
      EXPECT_EQ(c->IsAlliance(), members.count(c->data->formatName) == 1);
      if (c->IsAlliance()) {
        EXPECT_EQ(c->GetMyState(), PS::DEMOCRATIC);
      }
      const auto& l = c->GetMyWorldLeader()->data->statuses;
      EXPECT_EQ(std::set<LeaderStatuses>(l.begin(), l.end()).size(), l.size());
    }
    EXPECT_LE(CountryService::CountStatus(CountryStatuses::HAS_MINERALS), 4);
    // A taken continent may not contain a country whose leader isn't corrupt.
    for (ContinentNames taken : PlayerService::GetPlayerData()->takenContinents)
      for (const auto& country : ContinentService::GetContinent(taken)->Countries)
        EXPECT_TRUE(country->HasCorruptLeader()) << country->data->formatName;
  }
  // Direction matters: CORRUPTED to LOST and LOST to CORRUPTED are separate keys. A pair never
  // seen gives 0.
  int Changes(PS from, PS to) const {
    auto it = changes_.find({from, to});
    return it == changes_.end() ? 0 : it->second;
  }
  // Whether a message of that key was queued in the run (the history keeps only the newest).
  static bool Told(const std::string& key) {
    return PlayerService::GetPlayerHistoryData()->GetNotificationCount(key) > 0;
  }

  int owner_ = 0;
  EventManager::Subscription years_;
  std::map<std::pair<PS, PS>, int> changes_;
};

TEST_F(WorldYearsTest, SixYearsOfRules) {
  // A third of the world corrupted, and aggression high enough for alliances.
  auto countries = WorldService::GetCountries();
  // Picks indices 0, 3, 6 and so on, skipping leaders already corrupt.
  for (std::size_t i = 0; i < countries.size(); i += 3)
    if (!countries[i]->HasCorruptLeader()) countries[i]->GetMyWorldLeader()->ChangePoliticalState(PS::CORRUPTED);
  WorldService::GetWorld()->data->worldAggression = 70;
  // Discards what setup has counted so far.
  changes_.clear();
  int promotions = 0;
  std::map<std::string, int> ranks;
  // Baseline ranks for the first month's comparison.
  for (WorldLeader* l : WorldLeaderService::GetAll()) ranks[l->data->countryFormatName] = l->data->rank;

  for (int month = 1; month <= 72; ++month) {
    // 36 steps of 0.25 advance the timer by 9 per month.
    for (int i = 0; i < 36; ++i) TimeService::GetWorldTimer()->Advance(0.25);
    FinishExits();
    FinishExits();
    CheckRecords(month);
    if (::testing::Test::HasFatalFailure()) return;
    for (WorldLeader* l : WorldLeaderService::GetAll()) {
      // A reference into the map, so the assignment below stores this month's rank for the next
      // comparison. A rise from 2 to 4 within one month counts once.
      int& before = ranks[l->data->countryFormatName];
      if (l->data->state == PS::CORRUPTED && l->data->rank > before) ++promotions;
      before = l->data->rank;
    }
  }
  EXPECT_TRUE(Told("DemocraticReplacedThroughElection"));
  EXPECT_TRUE(Told("lostBecauseOfDiscipline"));
  EXPECT_GT(promotions, 0);
  EXPECT_GT(Changes(PS::CORRUPTED, PS::LOST), 0);
  EXPECT_GT(Changes(PS::LOST, PS::DEMOCRATIC), 0);
  EXPECT_TRUE(PhaseService::IsUnlocked(Phases::ALLIANCES));
  // An alliance may have formed and broken up before the end, so a dissolved one also counts.
  EXPECT_TRUE(AllianceService::AllianceExists() || !WorldService::GetWorld()->data->dissolvedAlliances.empty());
  EXPECT_TRUE(PhaseService::IsUnlocked(Phases::MINERALS));
}

}  // namespace
}  // namespace graft::testing
