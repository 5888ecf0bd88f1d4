// A new game's starting states and leaders, and the leader piece as the template builds it.
#include <algorithm>
#include <set>

#include "../world/WorldFixture.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "leaders/WorldLeaderIdle.h"
#include "leaders/WorldLeaderInteract.h"
#include "leaders/WorldLeaderPrefab.h"
#include "leaders/WorldLeaderStatuses.h"
#include "leaders/WorldLeaderTimeChange.h"
#include "world/CountryService.h"
#include "world/MapShapes.h"
#include "world/WorldConfig.h"
#include "presentation/ColorService.h"

namespace graft::testing {
namespace {

// Checks what a new game sets up and the rules behind it, using a world of eight countries built
// by the fixture. This first test starts a whole game from a seed and walks the countries,
// matching each leader's record with its piece, model, position and colours. The others take
// single steps: the democracy roll, the cap on lost countries, the piece template, the leader's
// answers, and names and start ranks. Random results are predicted by seeding the shared
// generator, drawing the numbers in the test, then seeding it again before the service draws the
// same ones. BuildWorld() comes first throughout, and NewGame() follows where a leader is needed.
TEST_F(WorldFixture, NewGameGivesEveryCountryALeader) {
  BuildWorld();
  NewGame(1234);
  auto* holder = engine::Scene::Find("Actors/WorldLeaders");
  ASSERT_EQ(holder->childCount(), 8u);
  EXPECT_EQ(WorldLeaderService::GetWorldLeaderCount(), 8);
  std::vector<std::string> names;
  for (auto* piece : holder->children()) names.push_back(piece->name());
  // The pieces stand in the holder in name order, and a piece's name begins with its country's
  // display name.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  int lost = 0;
  for (Country* country : WorldService::GetCountries()) {
    SCOPED_TRACE(country->name());
    WorldLeader* leader = country->GetMyWorldLeader();
    ASSERT_NE(leader, nullptr);
    ASSERT_TRUE(leader->data);
    const auto& d = *leader->data;
    EXPECT_EQ(WorldLeaderService::GetWorldLeader(country->name()), leader);
    EXPECT_EQ(d.countryFormatName, country->name());
    EXPECT_EQ(leader->gameObject()->name(), country->data->name + " - " + d.firstname + " " + d.lastname);
    EXPECT_TRUE(d.state == PoliticalState::DEMOCRATIC || d.state == PoliticalState::LOST);
    if (d.state == PoliticalState::LOST) ++lost;
    EXPECT_TRUE(d.alive);
    EXPECT_EQ(d.successorState, PoliticalState::NONE);
    EXPECT_TRUE(d.gender == Gender::male || d.gender == Gender::female);
    EXPECT_GE(d.monthsInPower, 0);
    // Time in power is below half a term, by whole division: a term of 48 months allows 0 to 23. A
    // term of 0 or 1 halves to 0, and max() then leaves 0 as the one allowed value.
    EXPECT_LT(d.monthsInPower, std::max(1, country->data->monthsBetweenElection / 2));
    EXPECT_EQ(d.rank, WorldLeaderService::GetWorldLeaderStartLevel(country, d.state));
    EXPECT_TRUE(d.portraitData.has_value());
    EXPECT_TRUE(leader->gameObject()->activeSelf());
    EXPECT_EQ(country->data->monthsWithState, 0);
    // The model follows the gender; the figure stands inside its country.
    auto* visual = leader->Visual();
    EXPECT_EQ(visual->childCount(), 1u);
    EXPECT_NE(visual->FindChild(d.gender == Gender::female ? "WorldLeaderFemale" : "WorldLeaderMale"), nullptr);
    const glm::vec3 at = leader->transform().position();
    // The two opposite corners of the country's area make a box, so this tests the bounds, not the
    // exact outline. The height must be exactly 0.
    const glm::vec3 lo = CountryService::GetPositionIn(country, 0, 0), hi = CountryService::GetPositionIn(country, 1, 1);
    EXPECT_TRUE(at.x >= lo.x && at.x <= hi.x && at.z >= lo.z && at.z <= hi.z && at.y == 0) << at.x << "," << at.z;
    // Colours: the piece by its state, the country by its leader's.
    auto* body = leader->gameObject()->FindDescendant("Body");
    ASSERT_TRUE(MapShapes::GetBaseColor(body).has_value());
    if (d.state == PoliticalState::DEMOCRATIC)
      EXPECT_EQ(*MapShapes::GetBaseColor(body), ColorService::DemocraticBaseColor);
    else
      EXPECT_EQ(MapShapes::GetBaseColor(body)->r, MapShapes::GetBaseColor(body)->g);  // a grey
    // Colours are kept per map piece, so a country of several pieces is right only if each of them
    // has the leader's colour.
    auto* colors = CountryService::GetColorState(country->name());
    ASSERT_NE(colors, nullptr);
    for (auto* piece : country->GetMyCountryPieces()) {
      if (d.state == PoliticalState::DEMOCRATIC)
        EXPECT_EQ(colors->CurrentColors.at(piece), colors->BaseDemocraticColors.at(piece));
      else
        EXPECT_NE(colors->CurrentColors.at(piece), colors->BaseDemocraticColors.at(piece));
    }
  }
  // Development 8 and 9 always start democratic.
  EXPECT_EQ(C("ALPHA")->GetMyState(), PoliticalState::DEMOCRATIC);
  EXPECT_EQ(C("ECHO")->GetMyState(), PoliticalState::DEMOCRATIC);
  // The seed decides how many countries are lost, so only the upper limit is checked here; which
  // ones are lost is settled by the test of the cap.
  EXPECT_LE(lost, WorldConfig::MaxLostCountriesAtStart());
}

TEST_F(WorldFixture, DemocracyRollByDevelopment) {
  BuildWorld();
  struct Case {
    int development;
    int threshold;  // democratic when the draw 0..99 is below; -1: no draw at all
  };
  // The rows probe both sides of each step: 8 and up is always democratic, 7 and 6 use 95, 5 and 3
  // use 65, 2 and 0 use 25, and a negative level is never democratic. The threshold is compared
  // only where a draw is made, so the values 100 and 0 are there for reading.
  for (Case c : {Case{10, 100}, Case{9, 100}, Case{8, 100}, Case{7, 95}, Case{6, 95}, Case{5, 65}, Case{3, 65},
                 Case{2, 25}, Case{0, 25}, Case{-1, 0}}) {
    // A new seed must give two different first draws. The last check recognises a consumed draw by
    // the next number differing from the first, so a seed that repeats its number would fail it
    // without any error in the service.
    for (std::uint32_t seed : {1u, 7u, 99u, 2024u}) {
      SCOPED_TRACE(::testing::Message() << "development " << c.development << " seed " << seed);
      CountryData data;
      data.developmentLevel = c.development;
      // Draws the number first to learn what the service will see, then the same seed is set again
      // below so that it gets that very number. At development 7 a draw of 94 is democratic and 95
      // is not.
      engine::Random::InitState(seed);
      const int draw = engine::Random::Range(0, 100);
      const bool drawsNothing = c.development >= 8 || c.development < 0;
      engine::Random::InitState(seed);
      EXPECT_EQ(WorldService::IsDemocraticRandomly(data), drawsNothing ? c.development >= 8 : draw < c.threshold);
      // No draw means the sequence is untouched.
      EXPECT_EQ(engine::Random::Range(0, 100) == draw, drawsNothing);
    }
  }
}

// The countries met first in order take the LOST places, only those whose roll failed, and
// never more than the cap.
TEST_F(WorldFixture, LostCapTakesTheFirstFailedRolls) {
  BuildWorld();
  auto countries = WorldService::GetCountries();
  // Level 1 gives each country the 25 in 100 chance that the prediction below uses, so failed
  // rolls are frequent enough to reach the cap of 3.
  for (Country* c : countries) c->data->developmentLevel = 1;
  for (std::uint32_t seed : {3u, 11u, 500u}) {
    engine::Random::InitState(seed);
    std::vector<PoliticalState> expected;
    int lost = 0;
    // With rolls 40, 10, 80, 30, 90 the result is LOST, DEMOCRATIC, LOST, LOST, DEMOCRATIC: the
    // last roll fails too, but three places are taken. The draw comes before the cap is looked at,
    // so the numbers line up with the countries.
    for (std::size_t i = 0; i < countries.size(); ++i) {
      const bool democratic = engine::Random::Range(0, 100) < 25;
      if (democratic || lost >= 3) {
        expected.push_back(PoliticalState::DEMOCRATIC);
      } else {
        ++lost;
        expected.push_back(PoliticalState::LOST);
      }
    }
    engine::Random::InitState(seed);
    // The running count is kept by the caller and raised by the service for each LOST it gives. It
    // must start at 0 for each seed, or the cap would be reached early.
    int created = 0;
    std::vector<PoliticalState> got;
    for (Country* c : countries) got.push_back(WorldService::DecideInitialPoliticalState(c, created, 3));
    EXPECT_EQ(got, expected) << "seed " << seed;
    EXPECT_EQ(created, lost);
  }
}

TEST_F(WorldFixture, LeaderPieceTemplate) {
  BuildWorld();
  NewGame(5);
  WorldLeader* leader = L("BRAVO");
  auto* root = leader->gameObject();
  // WorldLeader first among the piece's ModelBase components: the exit relay reaches it.
  EXPECT_EQ(root->GetComponent<ModelBase>(), leader);
  EXPECT_NE(root->GetComponent<WorldLeaderInteract>(), nullptr);
  EXPECT_NE(root->GetComponent<WorldLeaderTimeChange>(), nullptr);
  EXPECT_NE(root->GetComponent<WorldLeaderIdle>(), nullptr);
  EXPECT_EQ(leader->Statuses(), root->GetComponent<WorldLeaderStatuses>());
  EXPECT_NE(root->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_NE(root->FindChild("StatusHolder"), nullptr);
  EXPECT_NE(root->GetComponentInChildren<engine::NavMeshObstacle>(), nullptr);
  EXPECT_NE(root->FindDescendant("Body"), nullptr);
  EXPECT_NE(root->FindDescendant("Hat"), nullptr);
  auto* animator = leader->GetModelAnimator();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->currentStateName(), "idle");
  EXPECT_NE(animator->gameObject()->GetComponent<AnimationHelper>(), nullptr);
  // States are looked up by the hash of their name, so a renamed animation state fails here
  // instead of silently not playing.
  for (const char* state : {"idle", "shake", "dance", "death", "death2", "death3", "deathnospace", "lookaroundleft",
                            "lookaroundright"})
    EXPECT_TRUE(animator->HasState(0, engine::Animator::StringToHash(state))) << state;
  leader->ShakeAnimation();
  EXPECT_EQ(animator->currentStateName(), "shake");
  // One second is enough to carry the shake past its end, after which the machine returns to idle
  // by itself, with no call from the leader.
  animator->Step(1.0f);
  EXPECT_EQ(animator->currentStateName(), "idle");
  leader->DanceAnimation();
  EXPECT_EQ(animator->currentStateName(), "dance");

  // A change of gender swaps the model for the other template's.
  const bool wasFemale = leader->data->gender == Gender::female;
  // Changing the record alone does not touch the figure; SetModelAfterGender() has to follow it.
  leader->data->gender = wasFemale ? Gender::male : Gender::female;
  leader->SetModelAfterGender();
  // The old animator serves only as an address to compare with. Its model is on the way out, so it
  // must not be used after the swap.
  EXPECT_NE(leader->GetModelAnimator(), animator);
  EXPECT_NE(leader->Visual()->FindChild(wasFemale ? "WorldLeaderMale" : "WorldLeaderFemale"), nullptr);
  // The new model is there at once, but the old one leaves only as the frame runs. Counting the
  // children before this frame could find two.
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(leader->Visual()->childCount(), 1u);

  // Scale: the country's size factor, then half of it at every zoom.
  EXPECT_FLOAT_EQ(leader->originalScale.x,
                  leader->baseScale.x * WorldService::GetScaleFactorComparedToOtherCountries("BRAVO"));
  // The half is taken of originalScale, which already holds the country's factor. With a baseScale
  // of 1 and a factor of 0.8, the piece stands at 0.4.
  EXPECT_FLOAT_EQ(root->transform().localScale().x, 0.5f * leader->originalScale.x);
}

TEST_F(WorldFixture, LeaderQuestions) {
  BuildWorld();
  NewGame(8);
  WorldLeader* leader = L("GOLF");
  // A reference to the leader's own record, so each edit below is seen by the next question
  // without an update call.
  auto& d = *leader->data;
  d.firstname = "Ana";
  d.lastname = "Lind";
  d.gender = Gender::female;
  EXPECT_EQ(leader->GetFullName(), "Ana Lind");
  EXPECT_EQ(leader->GetFancyName(), "Ms. Lind");
  EXPECT_EQ(leader->GetHeShe(), "she");
  d.gender = Gender::male;
  EXPECT_EQ(leader->GetFancyName(), "Mr. Lind");
  // Titles exist for ranks 1 to 20. The ranks just outside, 0 and 21, give "Unknown" instead of
  // failing on the missing entry.
  for (auto [rank, title] : std::vector<std::pair<int, std::string>>{{0, "Unknown"}, {1, "Sycophant"},
                                                                        {8, "Count"}, {20, "Dark Overlord"},
                                                                        {21, "Unknown"}}) {
    d.rank = rank;
    EXPECT_EQ(leader->GetTitle(), title);
  }
  // Both edges of Neutral belong to it: 0 and 50 are Neutral, 51 is Happy and -1 is Angry. Mood
  // has no lower limit, so -200 is simply Angry.
  for (auto [mood, cls] : std::vector<std::pair<int, WorldLeaderMoods>>{{51, WorldLeaderMoods::Happy},
                                                                         {50, WorldLeaderMoods::Neutral},
                                                                         {0, WorldLeaderMoods::Neutral},
                                                                         {-1, WorldLeaderMoods::Angry},
                                                                         {-200, WorldLeaderMoods::Angry}}) {
    d.mood = mood;
    EXPECT_EQ(leader->GetMyMood(), cls) << mood;
  }
  engine::LogCapture log;
  // A mood change is logged only when the class changes. 49 + 1 is 50, still Neutral and silent;
  // one more makes 51, which is Happy. Then 51 - 100 is -49, a jump straight to Angry that logs
  // one line and does not mention Neutral.
  d.mood = 49;
  leader->ChangeMood(1);
  EXPECT_TRUE(log.Entries().empty());
  leader->ChangeMood(1);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "[Mood] Ana Lind changed mood from Neutral to Happy"), 1u);
  leader->ChangeMood(-100);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "[Mood] Ana Lind changed mood from Happy to Angry"), 1u);

  // StopSuspecting() removes each entry of the named country, here both of ALPHA's, and the
  // SUSPICIOUS status with them. The status goes even though BRAVO is still in the history, and
  // WANTED is left alone.
  d.suspectedCountriesHistory = {"ALPHA", "BRAVO", "ALPHA"};
  d.statuses = {LeaderStatuses::SUSPICIOUS, LeaderStatuses::WANTED};
  leader->StopSuspecting("ALPHA");
  EXPECT_EQ(d.suspectedCountriesHistory, std::vector<std::string>{"BRAVO"});
  EXPECT_EQ(d.statuses, std::vector<LeaderStatuses>{LeaderStatuses::WANTED});
  EXPECT_TRUE(leader->IsWanted());
}

TEST_F(WorldFixture, LeaderNamesPoolsAndStartRanks) {
  BuildWorld();
  // The pools are deliberately incomplete: there is an evil male first name but no evil last name,
  // and no female names at all, so each fallback is met once.
  CountrySpecification spec;
  spec.firstnameMale = {"Tom"};
  spec.firstnameMaleEvil = {"Vlad"};
  spec.lastname = {"Good"};
  WorldLeaderData data;
  data.gender = Gender::male;
  data.state = PoliticalState::CORRUPTED;
  WorldLeaderService::GenerateLeaderName(&spec, data);
  EXPECT_EQ(data.firstname + " " + data.lastname, "Vlad Good");  // no evil last names: the plain ones
  data.state = PoliticalState::DEMOCRATIC;
  WorldLeaderService::GenerateLeaderName(&spec, data);
  EXPECT_EQ(data.firstname, "Tom");
  // An empty pool falls back for that part of the name only: the first name becomes "Nameless"
  // while the last name still comes from the specification. Without a specification both parts
  // fall back.
  data.gender = Gender::female;
  WorldLeaderService::GenerateLeaderName(&spec, data);
  EXPECT_EQ(data.firstname + " " + data.lastname, "Nameless Good");
  WorldLeaderService::GenerateLeaderName(nullptr, data);
  EXPECT_EQ(data.firstname + " " + data.lastname, "Nameless Entity");
  EXPECT_EQ(WorldLeaderService::GenerateLeaderEthnicity(nullptr), Ethnicities::Caucasian);

  Country* country = C("HOTEL");
  struct Case {
    int development, economy;
    PoliticalState state;
    int rank;
  };
  // For democrats the rank rises with development and economy, for corrupted leaders it falls:
  // 10/10 gives 6 and 1, 1/1 gives 1 and 6. In the middle, at 5/5, the three states all start at
  // 3.
  for (Case c : {Case{5, 5, PoliticalState::DEMOCRATIC, 3}, Case{5, 5, PoliticalState::LOST, 3},
                 Case{5, 5, PoliticalState::CORRUPTED, 3}, Case{10, 10, PoliticalState::DEMOCRATIC, 6},
                 Case{10, 10, PoliticalState::CORRUPTED, 1}, Case{1, 1, PoliticalState::DEMOCRATIC, 1},
                 Case{1, 1, PoliticalState::CORRUPTED, 6}, Case{7, 6, PoliticalState::DEMOCRATIC, 4}}) {
    country->data->developmentLevel = c.development;
    country->data->economyLevel = c.economy;
    EXPECT_EQ(WorldLeaderService::GetWorldLeaderStartLevel(country, c.state), c.rank)
        << c.development << "/" << c.economy << " " << engine::EnumName(c.state);
  }
  // Without a country the answer is the lowest rank that has a title, not 0.
  EXPECT_EQ(WorldLeaderService::GetWorldLeaderStartLevel(nullptr, PoliticalState::DEMOCRATIC), 1);
}

}  // namespace
}  // namespace graft::testing
