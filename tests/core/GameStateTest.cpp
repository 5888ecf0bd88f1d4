/*
 * Tests what a saved game state must meet to be read, played and saved, and the order of steps in
 * the set-up and the reset of a game. The first tests call static functions on plain GameState
 * values; those that mark a session terminal or install country definitions call
 * engine::ResetStatics at both ends, because that state outlives a test. The SetupTest cases run
 * on the scene of CoreFixture, where RunSetup drives the set-up task to its end. Two of them
 * register an observer that hears each step's name and judges from the live objects at that moment
 * whether the order held. The last goes full circle, from set-up to SnapState.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "SessionSupport.h"
#include "core/GameEngine.h"
#include "core/GameStateService.h"
#include "core/Player.h"
#include "core/Specifications.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "narration/BossBoss.h"
#include "presentation/Music.h"
#include "world/World.h"
#include "world/WorldService.h"

using namespace graft;
using namespace graft::testing;
using engine::LogCapture;

// Numbers a save may hold that later sums would overflow: refused when read, naming where.
TEST(GameStateRead, OutOfRangeNumbersAreRefusedNamingTheirKey) {
  // Each pair is a JSON text and the whole error expected for it: the place, then the key, the
  // value and its range. The place is "top level" for the root, the field's name for a nested
  // record, and that name with a quoted key or an index for an element. The range of the day
  // depends on year and month: 1961 is no leap year, so 29 February is outside 1..28, while day 0
  // without a month is measured against 31.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"year": 2147483647})", "top level: year 2147483647 is outside 1960..9999"},
      {R"({"year": 1959})", "top level: year 1959 is outside 1960..9999"},
      {R"({"month": 13})", "top level: month 13 is outside 1..12"},
      {R"({"year": 1961, "month": 2, "day": 29})", "top level: day 29 is outside 1..28"},
      {R"({"day": 0})", "top level: day 0 is outside 1..31"},
      {R"({"playerData": {"startAge": 2147483647}})", "playerData: startAge 2147483647 is outside 0..150"},
      {R"({"worldLeaderList": {"CUBA": {"monthsInPower": 2147483647}}})",
       "worldLeaderList[\"CUBA\"]: monthsInPower 2147483647 is outside 0..1000000"},
      {R"({"worldLeaderList": {"CUBA": {"rank": 2147483647}}})",
       "worldLeaderList[\"CUBA\"]: rank 2147483647 is outside 0..20"},
      {R"({"countryDataList": [{"formatName": "CUBA", "militaryLevel": 1, "economyLevel": 1, "developmentLevel": 1,
                               "bonusPayment": 3.4e38}]})",
       "countryDataList[0]: bonusPayment 3.4e+38 is outside 0..100"},
  };
  for (const auto& [text, error] : cases) {
    // A new state for each text, so that a year or month read in one case cannot shift the day
    // range of the next.
    GameState state;
    const engine::ReadResult result = engine::FromJsonText(text, state);
    EXPECT_FALSE(result) << text;
    EXPECT_EQ(result.error, error) << text;
  }
  // 1960 is a leap year, so the 29 February that is refused for 1961 reads here, and startAge 40
  // lies inside 0..150.
  GameState leap;
  EXPECT_TRUE(engine::FromJsonText(R"({"year": 1960, "month": 2, "day": 29, "playerData": {"startAge": 40}})", leap));
}

TEST(GameStateIdentity, SessionIdsHaveTheGamesFormAndOnlyThoseAreValid) {
  const std::string id = GameStateService::GenerateSessionId();
  EXPECT_TRUE(std::regex_match(id, std::regex("\\d{17}_[0-9a-f]{6}"))) << id;
  EXPECT_TRUE(GameStateService::IsValidSessionId(id));
  // The hex part starts at index 18, after 17 digits and the underscore. Comparing from there
  // keeps differing digits in front from hiding a repeated suffix.
  EXPECT_NE(GameStateService::GenerateSessionId().substr(18), id.substr(18));
  // Several of these have the right length of 24 and fail on their form alone: a capital suffix, a
  // hyphen for the underscore, 16 digits before seven hex characters, a path, and a letter O in
  // place of a zero.
  for (const char* bad : {"", "20240101120000000_ABCDEF", "20240101120000000-abcdef", "2024010112000000_abcdef0",
                          "20240101120000000_abcde", "../../20240101120000_abc", "20240101120000000_abcdef/",
                          "2024O101120000000_abcdef"})
    EXPECT_FALSE(GameStateService::IsValidSessionId(bad)) << bad;
}

TEST(GameStateIdentity, SeedIsTheHashOfTheIdAndNeverZeroOrOne) {
  // Texts whose FNV-1a over UTF-16 units is exactly 0 and 1.
  ASSERT_EQ(engine::Fnv1a32Utf8("IwPSdT"), 0u);
  ASSERT_EQ(engine::Fnv1a32Utf8("s21Oo"), 1u);
  // A hash of 0 is raised to 1, because set-up takes a seed of 0 as not chosen yet. A hash that is
  // already 1 stays 1, so these two ids share a seed.
  EXPECT_EQ(GameStateService::GenerateSeed("IwPSdT"), 1);
  EXPECT_EQ(GameStateService::GenerateSeed("s21Oo"), 1);
  // The hash is unsigned and the seed is an int, so a hash above 2147483647 turns negative in this
  // cast; the expected value has to go through the same cast.
  EXPECT_EQ(GameStateService::GenerateSeed(kSessionA), static_cast<int>(engine::Fnv1a32Utf8(kSessionA)));
  EXPECT_EQ(GameStateService::GenerateSeed(kSessionA), GameStateService::GenerateSeed(kSessionA));
  // A blank id hashes a fresh one each time.
  EXPECT_NE(GameStateService::GenerateSeed(""), GameStateService::GenerateSeed(" "));
}

TEST(GameStateIdentity, PlayableNeedsWelcomeAndAHomelandAndSavableAlsoALiveSession) {
  // Each change breaks one thing in an otherwise complete state, so a failing row points at the
  // one condition that was not honoured.
  struct Case {
    const char* what;
    std::function<void(GameState&)> change;
    bool playable;
  };
  const Case cases[] = {
      {"complete", [](GameState&) {}, true},
      {"welcome not completed", [](GameState& s) { s.playerData->completedPhases = {Phases::POLICE}; }, false},
      {"blank homeland", [](GameState& s) { s.hqData->homelandFormatName = " \t"; }, false},
      {"no player data", [](GameState& s) { s.playerData.reset(); }, false},
      {"no HQ data", [](GameState& s) { s.hqData.reset(); }, false},
  };
  engine::ResetStatics();
  for (const auto& c : cases) {
    auto state = PlayableState(kSessionA);
    c.change(*state);
    EXPECT_EQ(GameStateService::IsPlayable(state.get()), c.playable) << c.what;
    // No session is marked terminal during this loop, so savable must agree with playable in each
    // row.
    EXPECT_EQ(GameStateService::IsSavable(state.get()), c.playable) << c.what;
  }
  EXPECT_FALSE(GameStateService::IsPlayable(nullptr));
  auto state = PlayableState(kSessionA);
  // The mark is kept in static state under the session's id, not in the GameState. The untouched
  // state therefore stops being savable, and is savable again once the mark is cleared.
  GameStateService::MarkSessionTerminal(kSessionA);
  EXPECT_FALSE(GameStateService::IsSavable(state.get()));
  // An empty id does not count as terminal, even while another session is marked.
  EXPECT_FALSE(GameStateService::IsTerminalSession(""));
  GameStateService::ClearTerminalSession(kSessionA);
  EXPECT_TRUE(GameStateService::IsSavable(state.get()));
  engine::ResetStatics();
}

// A save's country list and homeland, as the resume and the load judge them.
TEST(GameStateIdentity, ASaveWithNoCountriesOrAnUndefinedHomelandIsUnplayable) {
  engine::ResetStatics();
  struct Case {
    const char* what;
    std::function<void(GameState&)> change;
    const char* problem;  // empty: playable
  };
  // A list holding nothing but a null record counts as empty. An unknown homeland is quoted in the
  // message exactly as the save holds it, path characters included.
  const Case cases[] = {
      {"complete", [](GameState&) {}, ""},
      {"no countries", [](GameState& s) { s.countryDataList.clear(); }, "it lists no countries"},
      {"only empty records", [](GameState& s) { s.countryDataList = {nullptr}; }, "it lists no countries"},
      {"a homeland that is no country", [](GameState& s) { s.hqData->homelandFormatName = "ATLANTIS"; },
       "its homeland \"ATLANTIS\" is not a country of this game"},
      {"a homeland that is a path", [](GameState& s) { s.hqData->homelandFormatName = "../../x"; },
       "its homeland \"../../x\" is not a country of this game"},
  };
  // Before the definitions are loaded only the list can be judged.
  auto atlantis = SavedPlayableState(kSessionA);
  atlantis->hqData->homelandFormatName = "ATLANTIS";
  // With no country definitions installed an unknown homeland passes; the same change is reported
  // in the table below, once PERU and CUBA are defined.
  EXPECT_EQ(GameStateService::SavedGameProblem(atlantis.get()), "");
  auto definitions = std::make_shared<GameInitData>();
  definitions->countrySpecifications.resize(2);
  definitions->countrySpecifications[0].formatName = "PERU";
  definitions->countrySpecifications[1].formatName = "CUBA";
  DataManagerService::UseGameInitData(definitions);
  for (const auto& c : cases) {
    auto state = SavedPlayableState(kSessionA);
    c.change(*state);
    EXPECT_EQ(GameStateService::SavedGameProblem(state.get()), c.problem) << c.what;
  }
  engine::ResetStatics();
}

namespace {
class SetupTest : public CoreFixture {
 protected:
  // Setup returns a task, so the scheduler has to run until it is done; Result then rethrows what
  // the set-up threw. The ASSERT leaves only this helper, so the calling test goes on after a
  // failure here. The state is shared: a caller that keeps its own pointer can inspect it
  // afterwards.
  void RunSetup(std::shared_ptr<GameState> state) {
    auto task = GameStateService::Setup(std::move(state));
    ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task));
    task.Result();
  }
};
}  // namespace

// Each step finds what the steps before it did, and nothing of the steps after it.
TEST_F(SetupTest, EachStepFindsTheEffectsOfTheStepsBeforeIt) {
  auto state = PlayableState(kSessionA);
  // Without an id the first step has one to make, and the seed then has to be derived from it.
  state->sessionId.reset();
  auto* hq = engine::Scene::Find("Actors/HQ");
  auto* music = engine::Scene::Find("Music")->GetComponent<Music>();
  auto* world = engine::Scene::Find("World")->GetComponent<graft::World>();
  auto* boss = hq->GetComponent<BossBoss>();
  std::vector<std::string> told;
  std::map<std::string, bool> held;
  // A step is announced before it runs: at "SessionId" the id is still missing, at "Seed" the id
  // is there but the seed is still 0. Each check pairs what earlier steps left behind with, where
  // it can, what this step has yet to do.
  GameStateService::SetSetupObserver([&](std::string_view step) {
    const std::string name(step);
    told.push_back(name);
    if (name == "SessionId") held[name] = !state->sessionId;
    if (name == "Seed") held[name] = state->sessionId && GameStateService::IsValidSessionId(*state->sessionId) &&
                                     state->seed == 0;
    if (name == "SeedRandom") held[name] = state->seed == GameStateService::GenerateSeed(*state->sessionId);
    if (name == "World")
      held[name] = hq->GetComponent<Player>()->data == state->playerData && hq->GetComponent<HQ>()->data == state->hqData &&
                   world->data != state->worldData;
    if (name == "Music") held[name] = world->data == state->worldData && music->data != state->musicData;
    if (name == "BossBoss") held[name] = music->data == state->musicData && boss->data != state->bossBossData;
    if (name == "CovertActors") held[name] = boss->data == state->bossBossData;
  });
  RunSetup(state);
  // Indexing the map creates a false entry for an absent name, so a step that was not announced
  // fails here too.
  for (const char* name : {"SessionId", "Seed", "SeedRandom", "World", "Music", "BossBoss", "CovertActors"})
    EXPECT_TRUE(held[name]) << name;
  // Comparing the whole sequence also catches a step that is repeated, skipped or missing from the
  // published list.
  EXPECT_EQ(told, std::vector<std::string>(GameStateService::SetupStepNames().begin(),
                                           GameStateService::SetupStepNames().end()));
  EXPECT_EQ(music->data, state->musicData);
}

// The reset's steps in their order: the world's countries come back fresh in the world
// step, not before it, and the game-over latch is down before the sounds stop.
TEST_F(SetupTest, EachResetStepFindsTheEffectsOfTheStepsBeforeIt) {
  RunSetup(PlayableState(kSessionA));
  // A copy, so the reset cannot change it: the list is compared with it in the World step and its
  // first entry again in the GUI step.
  const auto before = WorldService::GetCountryDataList();
  ASSERT_FALSE(before.empty());
  std::vector<std::string> told;
  std::map<std::string, bool> held;
  GameEngineService::SetResetObserver([&](std::string_view step) {
    const std::string name(step);
    told.push_back(name);
    if (name == "StopSounds") held[name] = !GameEngineService::IsGameOverTriggered();
    if (name == "World") held[name] = WorldService::GetCountryDataList() == before;
    if (name == "GUI") held[name] = WorldService::GetCountryDataList().front() != before.front();
  });
  auto reset = GameEngineService::ResetGame();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(reset));
  reset.Result();
  for (const char* name : {"StopSounds", "World", "GUI"}) EXPECT_TRUE(held[name]) << name;
  EXPECT_EQ(told, std::vector<std::string>(GameEngineService::ResetStepNames().begin(),
                                           GameEngineService::ResetStepNames().end()));
}

TEST_F(SetupTest, AMissingOrForeignIdIsReplacedAndTheSeedFollowsIt) {
  auto fresh = std::make_shared<GameState>();
  RunSetup(fresh);
  ASSERT_TRUE(fresh->sessionId);
  EXPECT_TRUE(GameStateService::IsValidSessionId(*fresh->sessionId));
  EXPECT_EQ(fresh->seed, GameStateService::GenerateSeed(*fresh->sessionId));

  auto foreign = PlayableState("../../../tmp/evil");
  // A seed other than 0 counts as chosen: 77 survives although the id is replaced, whereas the
  // fresh state above got the hash of its new id.
  foreign->seed = 77;
  LogCapture log;
  RunSetup(foreign);
  EXPECT_TRUE(GameStateService::IsValidSessionId(*foreign->sessionId));
  EXPECT_TRUE(log.Contains("Session id \"../../../tmp/evil\" is not of the form the game makes"));
  EXPECT_EQ(foreign->seed, 77);  // a chosen seed stays

  // The generator restarts from the seed at every set-up (given the same state: the first
  // set-up placed the HQ, which had no position yet).
  const int first = engine::Random::Range(0, 1 << 30);
  foreign->hqData->position.reset();
  RunSetup(foreign);
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), first);

  // An id holding a NUL is logged whole, the NUL shown.
  auto nul = PlayableState(std::string("20240101120000000\0_abc123", 25));
  // Drops the earlier refusal, so the message found below belongs to this set-up. The id above is
  // built with an explicit length of 25, which is 17 digits, the NUL and the seven characters of
  // _abc123; without it the string would end at the NUL.
  log.Clear();
  RunSetup(nul);
  EXPECT_TRUE(log.Contains("Session id \"20240101120000000\\u0000_abc123\" is not of the form")) << log.Entries().back().message;
}

// The failure is kept in the task: RunUntilDone still returns true, because a task that ended with
// an exception is done, and the exception appears only when Result is called.
TEST_F(SetupTest, AMissingOwnerFailsTheSetup) {
  engine::Scene::DestroyImmediate(engine::Scene::Find("World"));
  auto task = GameStateService::Setup(PlayableState(kSessionA));
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task));
  EXPECT_THROW(task.Result(), std::runtime_error);
}

// Actors whose services are not built yet still come back in the next save as they were
// resumed: a save never loses an assassin or a chopper of the run.
TEST_F(SetupTest, ResumedAssassinsAndChoppersComeBackInTheSnapshot) {
  auto state = PlayableState(kSessionA);
  auto assassin = std::make_shared<AssassinData>();
  assassin->name = "Jackal";
  assassin->countryTargetName = "ALPHA";
  assassin->price = 1234;
  auto chopper = std::make_shared<PoliceData>();
  chopper->name = "Officer Freedomson";
  chopper->originName = "BRAVO";
  chopper->tier = 2;
  chopper->maxSteps = 3;
  chopper->currentState = PoliceData::State::Idling;
  auto stray = std::make_shared<PoliceData>();  // no origin: not resumed
  stray->name = "Nobody";
  state->assassinDataList = {assassin};
  state->worldPoliceDataList = {chopper, stray};
  // Taken before the set-up, which is handed this same object: a change made to it there would
  // otherwise show on both sides of the comparison and go unnoticed.
  const std::string savedAssassin = engine::ToJsonText(*assassin);
  RunSetup(state);

  GameState next;
  // The target starts empty, so the actors it lists come from the live game and not from the
  // resumed state. Of the two police records that went in, only the one with an origin comes out.
  GameStateService::SnapState(next);
  ASSERT_EQ(next.assassinDataList.size(), 1u);
  ASSERT_EQ(next.worldPoliceDataList.size(), 1u);
  EXPECT_EQ(engine::ToJsonText(*next.assassinDataList[0]), savedAssassin);
  const PoliceData& back = *next.worldPoliceDataList[0];
  EXPECT_EQ(back.name, "Officer Freedomson");
  EXPECT_EQ(back.originName, "BRAVO");
  EXPECT_EQ(back.tier, 2);
  EXPECT_EQ(back.maxSteps, 3);
  EXPECT_EQ(back.currentState, PoliceData::State::Idling);
}
