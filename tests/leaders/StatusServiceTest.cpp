// The status service: statuses held once, rows refreshed on change, and the registries of
// what the player reads about each status.
#include "../world/RulesFixture.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeaderStatuses.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

class StatusServiceTest : public RulesFixture {};

// Takes a list of country or of leader definitions, as both hold pointers with a displayName. The
// order is kept as it comes, since order is what the tests compare.
template <class List>
std::vector<std::string> Names(const List& list) {
  std::vector<std::string> out;
  for (const auto* d : list) out.push_back(d->displayName);
  return out;
}

TEST_F(StatusServiceTest, AStatusIsHeldOnceAndItsChangeRefreshesTheRow) {
  WorldLeader* leader = L("ALPHA");
  auto* row = leader->Statuses();
  ASSERT_NE(row, nullptr);
  // Cleared directly in the data, so the row is not refreshed and the version read next is a clean
  // starting point.
  leader->data->statuses.clear();
  const auto before = row->refreshVersion();
  EXPECT_TRUE(StatusService::AddStatus(leader, LeaderStatuses::SUSPICIOUS));
  // Checks that the version moved, not by how much, so the test does not depend on how many steps
  // one refresh takes.
  EXPECT_NE(row->refreshVersion(), before);
  const auto after = row->refreshVersion();
  EXPECT_FALSE(StatusService::AddStatus(leader, LeaderStatuses::SUSPICIOUS));
  // A duplicate is refused and must not cost a rebuild of the row either.
  EXPECT_EQ(row->refreshVersion(), after);
  EXPECT_EQ(leader->data->statuses, std::vector<LeaderStatuses>{LeaderStatuses::SUSPICIOUS});
  EXPECT_FALSE(StatusService::RemoveStatus(leader, LeaderStatuses::WANTED));
  EXPECT_TRUE(StatusService::RemoveStatus(leader, LeaderStatuses::SUSPICIOUS));
  // The cast picks the leader form of the call. A null leader is answered with false, like a
  // status that was already held.
  EXPECT_FALSE(StatusService::AddStatus(static_cast<WorldLeader*>(nullptr), LeaderStatuses::WANTED));

  // A country without a leader keeps the status; nothing is refreshed.
  C("BRAVO")->RemoveMyWorldLeader();
  EXPECT_TRUE(StatusService::AddStatus(C("BRAVO"), CountryStatuses::HAS_MINERALS));
  EXPECT_TRUE(C("BRAVO")->HasStatus(CountryStatuses::HAS_MINERALS));

  // A leader out of office keeps his row as it was.
  C("CHARLIE")->ReplaceLeader(PS::DEMOCRATIC);
  // No frame has run since the replacement, so the lookup still finds the leaving leader and his
  // row.
  auto* leaving = L("CHARLIE")->Statuses();
  const auto version = leaving->refreshVersion();
  StatusService::AddStatus(L("CHARLIE"), LeaderStatuses::WANTED);
  EXPECT_EQ(leaving->refreshVersion(), version);
}

TEST_F(StatusServiceTest, DefinitionsComeInRegistryOrder) {
  EXPECT_EQ(Names(StatusService::GetAllCountryStatuses()),
            (std::vector<std::string>{"Alliance", "Discipline missing", "Population gone", "Low discipline",
                                      "Minerals", "Planted Leader", "Super Democracy"}));
  // These four and the seven above make eleven statuses, one more than the icon templates: the
  // alliance has none.
  EXPECT_EQ(Names(StatusService::GetAllWorldLeaderStatuses()),
            (std::vector<std::string>{"Assassinating", "Super Corrupted", "Suspicious", "Wanted"}));
  // Index 1 is Super Corrupted, by the order checked just above.
  EXPECT_EQ(StatusService::GetAllWorldLeaderStatusDefinitions()[1]->description,
            "The world leader is super corrupted at rank <b>8</b> or higher, stopping monthly discipline loss and "
            "democratic influence.");

  WorldLeader* leader = L("ALPHA");
  leader->data->statuses = {LeaderStatuses::WANTED, LeaderStatuses::SUSPICIOUS};
  // The data lists Wanted first, yet Suspicious comes out first: the result follows the registry,
  // not the order in which statuses were added.
  EXPECT_EQ(Names(StatusService::GetWorldLeaderStatuses(leader)), (std::vector<std::string>{"Suspicious", "Wanted"}));
  C("ALPHA")->data->statuses = {CountryStatuses::SUPER_DEMOCRATIC, CountryStatuses::HAS_ALLIANCE};
  EXPECT_EQ(Names(StatusService::GetCountryStatuses(C("ALPHA"))),
            (std::vector<std::string>{"Alliance", "Super Democracy"}));
  C("ALPHA")->data->statuses.clear();
  EXPECT_TRUE(StatusService::GetCountryStatuses(C("ALPHA")).empty());
  // A null country gives an empty list, the same answer as a country without statuses.
  EXPECT_TRUE(StatusService::GetCountryStatuses(nullptr).empty());

  // Forgetting the registries builds equal ones.
  StatusService::InvalidateCaches();
  // The size is asserted first because front() on an empty list is undefined behaviour.
  ASSERT_EQ(StatusService::GetAllCountryStatuses().size(), 7u);
  EXPECT_EQ(StatusService::GetAllCountryStatuses().front()->description,
            "The country is in an alliance, making it stronger and more dangerous.");
}

}  // namespace
}  // namespace graft::testing
