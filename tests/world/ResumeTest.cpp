// The world reset before a game, and a saved game's countries and leaders brought back.
#include "WorldFixture.h"
#include "core/EventManager.h"
#include "engine/core/Log.h"
#include "engine/data/Record.h"

namespace graft::testing {
namespace {

using engine::LogLevel;
using PS = PoliticalState;

template <class T>
std::shared_ptr<T> Copy(const T& record) {
  auto copy = std::make_shared<T>();
  EXPECT_TRUE(engine::FromJsonText(engine::ToJsonText(record), *copy));
  return copy;
}

class ResumeTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    BuildWorld();
    NewGame(31);
  }
  void ResetWorld() {
    auto task = WorldService::ResetWorld();
    ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task, 10));
    task.Result();
    engine::FrameLoop::RunFrame(1.0 / 60);
  }
  // A saved game holding copies (read back from their saved form) of the live records.
  static std::shared_ptr<GameState> Snapshot() {
    auto state = std::make_shared<GameState>();
    for (const auto& c : WorldService::GetCountryDataList()) state->countryDataList.push_back(Copy(*c));
    for (const auto& [f, l] : WorldService::GetWorldLeaderDataList()) state->worldLeaderList[f] = Copy(*l);
    return state;
  }
  static std::string Saved() {
    std::string text;
    for (const auto& c : WorldService::GetCountryDataList()) text += engine::ToJsonText(*c);
    for (const auto& [f, l] : WorldService::GetWorldLeaderDataList()) text += f + engine::ToJsonText(*l);
    return text;
  }
};

TEST_F(ResumeTest, ResetThenResumeGivesTheSameRecords) {
  L("ALPHA")->ChangePoliticalState(PS::CORRUPTED);
  L("ALPHA")->data->rank = 9;  // super corrupted once set up again
  L("ALPHA")->data->statuses = {LeaderStatuses::SUPER_CORRUPTED};
  L("BRAVO")->data->suspectedCountriesHistory = {"ALPHA", "ALPHA"};
  L("BRAVO")->data->mood = -30;
  C("CHARLIE")->data->aggression = 17;
  C("CHARLIE")->data->statuses = {CountryStatuses::HAS_MINERALS};
  C("DELTA")->data->populationThousands = 1234;
  for (Country* c : WorldService::GetCountries()) c->data->monthsWithState = 0;  // restarted by every set-up
  const std::string before = Saved();
  auto state = Snapshot();
  std::vector<std::string> pieceNames;
  for (auto* piece : engine::Scene::Find("Actors/WorldLeaders")->children()) pieceNames.push_back(piece->name());

  ResetWorld();
  EXPECT_EQ(WorldLeaderService::GetWorldLeaderCount(), 0);
  EXPECT_EQ(C("CHARLIE")->data->aggression, 0);  // fresh from the definition
  EXPECT_EQ(C("CHARLIE")->GetMyState(), PS::DEMOCRATIC);
  EXPECT_EQ(WorldService::GetCorruptedCountriesPercent(true), 0);

  Resume(state);
  EXPECT_EQ(Saved(), before);
  std::vector<std::string> after;
  for (auto* piece : engine::Scene::Find("Actors/WorldLeaders")->children()) after.push_back(piece->name());
  EXPECT_EQ(after, pieceNames);
  EXPECT_EQ(C("ALPHA")->GetMyState(), PS::CORRUPTED);
  EXPECT_NE(Saved().find("\"x\": 0.0"), std::string::npos);
}

TEST_F(ResumeTest, LeadersSavedLeavingOrMissingAreMadeAgain) {
  auto state = Snapshot();
  auto& leaders = state->worldLeaderList;
  leaders["ALPHA"]->alive = false;
  leaders["ALPHA"]->successorState = PS::LOST;
  leaders.erase("BRAVO");
  leaders["CHARLIE"]->state = PS::NONE;  // no state a country can have
  leaders["DELTA"]->alive = false;
  leaders["DELTA"]->successorState = PS::NONE;
  const std::string echoName = leaders["ECHO"]->firstname;
  for (auto& record : state->countryDataList)
    if (record->formatName == "HOTEL") record->formatName = "ZULU";
  engine::LogCapture log;
  ResetWorld();
  Resume(state);
  EXPECT_EQ(L("ALPHA")->data->state, PS::LOST);
  EXPECT_TRUE(L("ALPHA")->IsInPower());
  EXPECT_EQ(L("BRAVO")->data->state, PS::DEMOCRATIC);
  EXPECT_EQ(L("CHARLIE")->data->state, PS::DEMOCRATIC);
  EXPECT_EQ(L("DELTA")->data->state, PS::DEMOCRATIC);
  EXPECT_EQ(L("ECHO")->data->firstname, echoName);  // loaded as saved
  EXPECT_EQ(log.Count(LogLevel::Error, "Country object not found: ZULU"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Leader of 'CHARLIE' was saved in no political state"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Leader of 'DELTA' was saved leaving office without a successor state"), 1u);
  // The country the save does not list keeps the reset's fresh record and gets a leader.
  ASSERT_NE(C("HOTEL")->GetMyWorldLeader(), nullptr);
  EXPECT_EQ(L("HOTEL")->data->state, PS::DEMOCRATIC);
  EXPECT_EQ(log.Count(LogLevel::Warning, "The save holds no record of country 'HOTEL'"), 1u);
  EXPECT_EQ(WorldLeaderService::GetWorldLeaderCount(), 8);
}

// A record listed twice is dropped, and a leader saved under one country's key but naming
// another leads the country of its key: one record and one leader per country.
TEST_F(ResumeTest, TheSavedCountryListGivesEachCountryOneRecordAndOneLeader) {
  auto state = Snapshot();
  auto twice = Copy(*state->countryDataList[2]);
  twice->aggression = 99;
  state->countryDataList.push_back(twice);
  state->worldLeaderList["BRAVO"]->countryFormatName = "ALPHA";
  const std::string bravo = state->worldLeaderList["BRAVO"]->firstname;
  engine::LogCapture log;
  ResetWorld();
  Resume(state);
  EXPECT_EQ(WorldLeaderService::GetWorldLeaderCount(), 8);
  EXPECT_EQ(WorldService::GetCountryDataList().size(), 8u);
  EXPECT_NE(C(twice->formatName)->data->aggression, 99);
  EXPECT_EQ(log.Count(LogLevel::Warning, "The save lists country '" + twice->formatName + "' twice"), 1u);
  EXPECT_EQ(L("BRAVO")->data->firstname, bravo);
  EXPECT_EQ(L("BRAVO")->data->countryFormatName, "BRAVO");
}

// A leader saved while leaving office leaves the alliance when the game resumes; its
// partner's saved record must lose the status too, whichever comes first in the save.
TEST_F(ResumeTest, ALeaderSavedLeavingOfficeLeavesNoPhantomAllianceMember) {
  for (const bool leavingFirst : {true, false}) {
    auto state = Snapshot();
    state->worldData->alliance = {"ALPHA", "BRAVO"};
    state->worldData->allianceName = "NATTO";
    auto& list = state->countryDataList;
    for (auto& record : list)
      if (record->formatName == "ALPHA" || record->formatName == "BRAVO")
        record->statuses = {CountryStatuses::HAS_ALLIANCE};
    std::stable_partition(list.begin(), list.end(), [&](const auto& r) {
      return r->formatName == (leavingFirst ? "ALPHA" : "BRAVO");
    });
    state->worldLeaderList["ALPHA"]->alive = false;
    state->worldLeaderList["ALPHA"]->successorState = PS::LOST;
    ResetWorld();
    Resume(state);
    FinishExits();
    const auto& alliance = WorldService::GetWorld()->data->alliance;
    for (Country* country : WorldService::GetCountries()) {
      const auto& s = country->data->statuses;
      const bool member = std::find(alliance.begin(), alliance.end(), country->data->formatName) != alliance.end();
      const bool marked = std::find(s.begin(), s.end(), CountryStatuses::HAS_ALLIANCE) != s.end();
      EXPECT_EQ(marked, member) << country->data->formatName << (leavingFirst ? " leaving first" : " leaving last");
    }
  }
}

TEST_F(ResumeTest, SavedValuesTheRulesCannotRunOnAreRepaired) {
  auto state = Snapshot();
  for (auto& record : state->countryDataList) {
    if (record->formatName == "ALPHA") record->continent = ContinentNames::NONE;
    if (record->formatName == "BRAVO") record->militaryLevel = 14, record->discipline = -5;
  }
  state->worldLeaderList["ECHO"]->gender = Gender::uni;
  engine::LogCapture log;
  ResetWorld();
  Resume(state);
  EXPECT_EQ(C("ALPHA")->data->continent, ContinentNames::EUROPE);
  EXPECT_EQ(C("BRAVO")->data->militaryLevel, 10);
  EXPECT_EQ(C("BRAVO")->data->discipline, 0);
  EXPECT_EQ(L("ECHO")->data->gender, Gender::male);
  EXPECT_NE(L("ECHO")->Visual()->FindChild("WorldLeaderMale"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Country 'ALPHA' was saved without a continent; taking EUROPE"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Country 'BRAVO' was saved with militaryLevel 14"), 1u);
  // A state change of the repaired country runs every listener.
  L("ALPHA")->ChangePoliticalState(PS::CORRUPTED);
  EXPECT_EQ(log.Count(LogLevel::Error, "continent check skipped"), 0u);
}

// A country outside the seven continents: the world's continent step is logged and the
// raise goes on to the listeners after it.
TEST_F(ResumeTest, UnknownContinentNeverEndsTheStateChangeRaise) {
  C("GOLF")->data->continent = ContinentNames::NONE;
  EXPECT_THROW(C("GOLF")->GetMyContinent(), std::runtime_error);
  int heard = 0, owner = 0;
  auto listening = EventManager::StartListening<StateChangeEvent>(GameEvents::StateChange, &owner, "after",
                                                 [&](StateChangeEvent) { ++heard; });
  engine::LogCapture log;
  L("GOLF")->ChangePoliticalState(PS::CORRUPTED);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "World: continent check skipped for GOLF: Continent 'NONE' was not found."), 1u);
  EventManager::StopListeningKey(GameEvents::StateChange, &owner, "after");
}

}  // namespace
}  // namespace graft::testing
