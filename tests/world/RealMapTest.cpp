// The world built from the built-in map and definitions, as the game starts.
#include <algorithm>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/data/Record.h"
#include "world/CountryService.h"
#include "world/WorldConfig.h"

namespace graft::testing {
namespace {

using engine::LogLevel;

// Builds the world from the built-in map and definitions and checks that the two fit together,
// then plays it through a new game, a save, a reset and a resume. The first test compares every
// definition with the country built for it and reads the log for mismatches. The second compares
// the text of all records before the reset and after the resume, which must be identical.
TEST_F(WorldFixture, BuiltInMapBuildsEveryDefinedCountry) {
  // Capturing starts before the build, because the checks at the end count what the build itself
  // logs.
  engine::LogCapture log;
  BuildBuiltInWorld();
  auto definitions = CountryDefinitions::LoadAsync();
  ASSERT_TRUE(definitions.IsDone());
  const auto& defs = *definitions.Result();
  ASSERT_GE(defs.size(), 45u);
  EXPECT_EQ(WorldService::GetNumberOfCountries(), static_cast<int>(defs.size()));
  for (const auto& d : defs) {
    SCOPED_TRACE(d->formatName);
    Country* country = WorldService::GetCountry(d->formatName);
    ASSERT_NE(country, nullptr);
    ASSERT_TRUE(country->data);
    EXPECT_FALSE(country->GetMyCountryPieces().empty());
    EXPECT_GT(CountryService::CalculateCountrySize(country), 0.0f);
    for (auto* child : country->gameObject()->children()) {
      const std::string& n = child->name();
      EXPECT_TRUE(n == "CountryPiece" || n == "BORDER" || n.starts_with("BORDER-") || n.starts_with("CONNECTION-"))
          << n;
      // Before a game starts there is no connected country, so every pipe must be inactive.
      if (n.starts_with("CONNECTION-")) {
        EXPECT_FALSE(child->activeSelf()) << n;
      }
    }
  }
  for (const char* f : {"CUBA", "MIDDLEEAST"}) EXPECT_NE(WorldService::GetCountry(f), nullptr) << f;
  // Everything of the map found its country, and the definitions agree with each other.
  EXPECT_EQ(engine::Scene::Find("World/Countries")->childCount(), defs.size());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  // Warnings are matched by their text, so other warnings do not fail the test, whereas a single
  // error of any kind does.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Neighbour '"), 0u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "belongs to no defined country"), 0u);
  // Name order, ignoring case.
  auto countries = WorldService::GetCountries();
  EXPECT_TRUE(std::is_sorted(countries.begin(), countries.end(), [](Country* a, Country* b) {
    return engine::CompareIgnoreCase(a->name(), b->name()) < 0;
  }));
}

TEST_F(WorldFixture, BuiltInMapNewGameAndRoundTrip) {
  BuildBuiltInWorld();
  // The fixed number seeds the new game, so its draws can be repeated.
  NewGame(20260101);
  int lost = 0;
  for (Country* country : WorldService::GetCountries()) {
    SCOPED_TRACE(country->name());
    WorldLeader* leader = country->GetMyWorldLeader();
    ASSERT_NE(leader, nullptr);
    lost += leader->data->state == PoliticalState::LOST;
    // Within the ground bounds of its country's pieces.
    auto lo = CountryService::GetPositionIn(country, 0, 0), hi = CountryService::GetPositionIn(country, 1, 1);
    // Only x and z are compared with the two corners; height is ignored, and 1e-3 allows for
    // rounding.
    const glm::vec3 at = leader->transform().position();
    EXPECT_TRUE(at.x >= lo.x - 1e-3f && at.x <= hi.x + 1e-3f && at.z >= lo.z - 1e-3f && at.z <= hi.z + 1e-3f);
  }
  EXPECT_LE(lost, WorldConfig::MaxLostCountriesAtStart());
  EXPECT_EQ(WorldLeaderService::GetWorldLeaderCount(), WorldService::GetNumberOfCountries());

  std::string saved;
  auto state = std::make_shared<GameState>();
  for (const auto& c : WorldService::GetCountryDataList()) {
    saved += engine::ToJsonText(*c);
    auto copy = std::make_shared<CountryData>();
    // Each record goes through its saved text into a new object, so the state shares nothing with
    // the live records that the reset replaces.
    ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(*c), *copy));
    state->countryDataList.push_back(copy);
  }
  for (const auto& [f, l] : WorldService::GetWorldLeaderDataList()) {
    saved += engine::ToJsonText(*l);
    auto copy = std::make_shared<WorldLeaderData>();
    ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(*l), *copy));
    state->worldLeaderList[f] = copy;
  }
  auto reset = WorldService::ResetWorld();
  // The reset is a task and needs the scheduler to run it to its end; the leader count is read one
  // frame later.
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(reset, 10));
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(WorldLeaderService::GetWorldLeaderCount(), 0);
  Resume(state);
  std::string resumed;
  // Countries first, then leaders, as when saving: the texts are joined, so a changed order would
  // fail the comparison just like a changed value.
  for (const auto& c : WorldService::GetCountryDataList()) resumed += engine::ToJsonText(*c);
  for (const auto& [f, l] : WorldService::GetWorldLeaderDataList()) resumed += engine::ToJsonText(*l);
  EXPECT_EQ(resumed, saved);
}

}  // namespace
}  // namespace graft::testing
