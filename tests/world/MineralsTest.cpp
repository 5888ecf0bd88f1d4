// Minerals: the phase from month 42, the monthly roll under the cap of four countries, and
// who can receive a finding.
#include "core/Phases.h"
#include "RulesFixture.h"
#include "world/CountryService.h"
#include "world/MineralsService.h"
#include "leaders/StatusService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Fifteen small countries (never candidates) and five large ones of which the poor can be.
std::vector<FixtureCountry> TwentyCountries() {
  using C = ContinentNames;
  std::vector<FixtureCountry> countries;
  const struct {
    const char* f;
    int development, economy;
  } large[] = {{"LARGEA", 3, 3}, {"LARGEB", 5, 2}, {"LARGEC", 2, 5}, {"LARGED", 4, 4}, {"LARGEE", 1, 1}};
  for (int i = 0; i < 5; ++i) {
    std::string name = std::string("Large") + static_cast<char>('a' + i);
    countries.push_back({large[i].f, name, C::EUROPE, {-20.0f + 8.0f * i, 10}, {5, 5}, large[i].development,
                         large[i].economy, 5, {}});
  }
  for (int i = 0; i < 15; ++i) {
    std::string f = std::string("SMALL") + static_cast<char>('A' + i);
    std::string name = std::string("Small") + static_cast<char>('a' + i);
    countries.push_back({f, name, C::AFRICA, {-20.0f + 3.0f * i, -10}, {1, 1}, 1, 1, 1, {}});
  }
  return countries;
}

class MineralsTest : public RulesFixture {
 protected:
  std::vector<FixtureCountry> Countries() override { return TwentyCountries(); }
  void SetUp() override {
    RulesFixture::SetUp();
    MakeAll(PS::DEMOCRATIC);
  }
  static std::vector<std::string> Candidates() {
    std::vector<std::string> out;
    for (Country* c : MineralsService::GetMineralCandidates()) out.push_back(c->data->formatName);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(MineralsTest, SmallRichCorruptedAlliedAndSuperDemocraticCountriesNeverGetThem) {
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"LARGEA", "LARGED", "LARGEE"}));
  Make("LARGEA", PS::CORRUPTED);
  StatusService::AddStatus(C("LARGED"), CountryStatuses::HAS_ALLIANCE);
  StatusService::AddStatus(C("LARGEE"), CountryStatuses::SUPER_DEMOCRATIC);
  EXPECT_TRUE(Candidates().empty());
  EXPECT_EQ(MineralsService::CreateMineralFinding(), nullptr);

  // A lost country of low economy and development can; one that has minerals stays a candidate.
  Make("LARGEA", PS::LOST);
  StatusService::AddStatus(C("LARGEA"), CountryStatuses::HAS_MINERALS);
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"LARGEA"}));
}

TEST_F(MineralsTest, FirstFindingUnlocksTheMineLaterOnesAreNews) {
  Make("LARGED", PS::CORRUPTED);
  Make("LARGEE", PS::CORRUPTED);
  auto* player = PlayerService::GetPlayer();
  ASSERT_FALSE(player->HasUnlockedBuilding(BuildingNames::MINERAL_MINE));
  EXPECT_EQ(MineralsService::CreateMineralFinding(), C("LARGEA"));
  EXPECT_TRUE(C("LARGEA")->HasStatus(CountryStatuses::HAS_MINERALS));
  EXPECT_TRUE(player->HasUnlockedBuilding(BuildingNames::MINERAL_MINE));
  EXPECT_FALSE(Message("mineralDiscovery"));

  // The same country again: nothing added, the news still told.
  EXPECT_EQ(MineralsService::CreateMineralFinding(), C("LARGEA"));
  EXPECT_EQ(std::count(C("LARGEA")->data->statuses.begin(), C("LARGEA")->data->statuses.end(),
                       CountryStatuses::HAS_MINERALS),
            1);
  auto news = Message("mineralDiscovery");
  ASSERT_TRUE(news);
  EXPECT_EQ(news->TitleText(), "Rare mineral resources discovered");
  EXPECT_EQ(news->MessageText(),
            "Significant rare mineral resources have been discovered in <b>Largea</b>. This could greatly boost their "
            "economy and ensure independence. It also puts the country in the attention span of democratic "
            "superpowers and greedy corrupt leaders.");
  EXPECT_EQ(news->PortraitCountryFormatName, std::optional<std::string>("LARGEA"));
}

TEST_F(MineralsTest, TheRollAndTheCapOfFour) {
  const auto lucky = SeedWhere([] { return engine::Random::Value() <= 0.12f; });
  const auto unlucky = SeedWhere([] { return engine::Random::Value() > 0.12f; });
  engine::Random::InitState(unlucky);
  EXPECT_FALSE(MineralsService::ShouldCreateMineralFinding());
  engine::Random::InitState(lucky);
  EXPECT_TRUE(MineralsService::ShouldCreateMineralFinding());
  for (const char* f : {"SMALLA", "SMALLB", "SMALLC", "SMALLD"})
    StatusService::AddStatus(C(f), CountryStatuses::HAS_MINERALS);
  engine::Random::InitState(lucky);
  EXPECT_FALSE(MineralsService::ShouldCreateMineralFinding());
}

// On the calendar: nothing before month 42, the phase opens on its month change, and years
// of monthly rolls never give more than four countries minerals.
TEST_F(MineralsTest, FromMonth42OnTheCalendar) {
  RunMonths(40);  // May 1963, month 41
  EXPECT_EQ(TimeService::GetMonthsSinceStart(), 41);
  EXPECT_FALSE(PhaseService::IsUnlocked(Phases::MINERALS));
  EXPECT_EQ(CountryService::CountStatus(CountryStatuses::HAS_MINERALS), 0);
  RunMonths(1);
  EXPECT_TRUE(PhaseService::IsUnlocked(Phases::MINERALS));
  // All five large countries kept poor (democracies grow richer over the years), so the
  // cap, not the candidates, is what stops the findings.
  int most = 0;
  for (int month = 0; month < 120; ++month) {
    for (const char* f : {"LARGEA", "LARGEB", "LARGEC", "LARGED", "LARGEE"})
      C(f)->data->developmentLevel = C(f)->data->economyLevel = 1;
    RunMonths(1);
    most = std::max(most, CountryService::CountStatus(CountryStatuses::HAS_MINERALS));
  }
  EXPECT_EQ(most, 4);
}

}  // namespace
}  // namespace graft::testing
