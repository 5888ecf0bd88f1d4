/*
 * Plays whole sessions frame by frame through the engine's static services and checks what each
 * flow leaves behind: save files, modals, input blocks, highscore entries and log lines. Most
 * tests on the built-in map first call the fixture's StartNewGame, where a session driver starts
 * the game and brings it to the playing phase, and then call one flow directly. Longer flows hand
 * back a task that has to be carried on by running frames, so a test starts the flow, runs frames
 * until the task is done and only then looks at the result. The tests share nothing but what the
 * services, the scene and the data folder hold, which is why the order of saving, ending and
 * checking matters within each of them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>

#include "SessionSupport.h"
#include "core/Application.h"
#include "core/GUIService.h"
#include "core/GameStateService.h"
#include "core/Player.h"
#include "presentation/BubbleService.h"
#include "presentation/ControlService.h"
#include "core/WorldTimer.h"
#include "engine/assets/Assets.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "screens/EndScreens.h"
#include "screens/GameGUI.h"
#include "screens/WelcomeModal.h"
#include "world/WorldService.h"

using namespace graft;
using namespace graft::testing;
using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {
class SessionFlowsTest : public SessionFixture {
 protected:
  // The flows play on the fixture world; a test that needs the real countries says so.
  explicit SessionFlowsTest(World world = World::Fixture) : SessionFixture(world) {}
  // Stops the driver's hands so a test can watch the screens it would close.
  void StopDriving() { engine::Scene::DestroyImmediate(driver_->gameObject()); }
  // Looked up again on each call and dereferenced at once, so the scene must hold this path when
  // it is called.
  Win* WinScreen() { return engine::Scene::Find("GameGUI/GameModals/Win")->GetComponent<Win>(); }
  GameOver* GameOverScreen() { return engine::Scene::Find("GameGUI/GameModals/GameOver")->GetComponent<GameOver>(); }
  template <class T>
  static void Await(engine::Task<T> task) {
    // An ASSERT returns only from the function it stands in: when the frame limit runs out, Await
    // ends with a failure recorded and the calling test goes on.
    ASSERT_TRUE(RunFramesUntil([&] { return task.IsDone(); }));
    // Called for its throw: a faulted task also counts as done, and its exception would stay
    // unseen without this.
    task.Result();
  }
  std::size_t HighscoreEntries() { return DataManagerService::LoadHighscoreData().entries.size(); }
};

// A session that gets past the homeland pick: its homeland is a country of the built-in
// map, the only countries a game may start in.
class SessionOnTheBuiltInMap : public SessionFlowsTest {
 protected:
  // The test framework builds a fixture without arguments, so the choice of another world takes a
  // subclass.
  SessionOnTheBuiltInMap() : SessionFlowsTest(World::BuiltIn) {}
};

// The saved form of a whole game, with every country of the built-in map.
class SavedGameOfTheBuiltInMap : public SessionFlowsTest {
 protected:
  SavedGameOfTheBuiltInMap() : SessionFlowsTest(World::BuiltIn) {}
};
}  // namespace

TEST_F(SavedGameOfTheBuiltInMap, ASaveAfterTheHomelandPickWritesTheGoldenFile) {
  StartNewGame(kSessionA);
  PlayerLogService::AddOrModifyStat(StatNames::MoneySpentTotal, 1200);
  PlayerLogService::LogEvent(std::make_shared<BribeLogEntry>("PERU", "Ana Ruiz", true));
  LogCapture log;
  GameEngineService::SaveGame();
  auto names = SaveNames();
  ASSERT_EQ(names.size(), 1u);
  // The session id is fixed by the test; the 14 digits after it are the save's own stamp and
  // differ between runs, so only their number is checked.
  EXPECT_TRUE(std::regex_match(names[0], std::regex("game_20240101120000000_aaaaaa_\\d{14}\\.json"))) << names[0];
  EXPECT_TRUE(log.Contains("Game state saved to: " + (DataManagerService::SavesFolder() / names[0]).string()));

  const std::string text = ReadFile(DataManagerService::SavesFolder() / names[0]);
  const fs::path golden = fs::path(GRAFT_TEST_FIXTURES) / "sessions" / "golden_save.json";
  // With the variable set, even to an empty value, the golden file is rewritten from the present
  // output and the comparison below compares the text with itself. The checks after it still test
  // the content.
  if (std::getenv("GRAFT_UPDATE_GOLDEN")) WriteFile(golden, text);
  EXPECT_EQ(text, ReadFile(golden));
  // What the golden file pins, said plainly.
  EXPECT_NE(text.find("\n  \"pendingWorldEvent\": null,\n"), std::string::npos);
  EXPECT_NE(text.find("\"MoneySpentTotal\": 1200"), std::string::npos);
  EXPECT_NE(text.find("\"gameMode\": 0"), std::string::npos);
  EXPECT_NE(text.find("\"$type\": \"BribeLogEntry\""), std::string::npos);
  // One '$' in the whole text means that the bribe entry alone carries a type tag. A tag written
  // on any other record would raise the count.
  EXPECT_EQ(std::count(text.begin(), text.end(), '$'), 1);
}

TEST_F(SessionOnTheBuiltInMap, QuitAndResumeInANewProcessGiveEqualRecords) {
  StartNewGame(kSessionA);
  PlayerLogService::LogEvent(std::make_shared<CorruptionLogEntry>("CUBA"));
  // The HQ's move settles 0.9 s after it arrives, and a resume clears a move under way:
  // save it settled, so that the records compare equal.
  State().hqData->currentState = HQData::State::None;
  Await(GameEngineService::QuitGame());
  ASSERT_TRUE(Application::IsQuitRequested());
  const std::string saved = ReadFile(DataManagerService::SavesFolder() / SaveNames().at(0));

  // A new process on the same data folder.
  engine::ResetStatics();
  // The scene is built again after the reset and gets one frame before the resume, as a fresh
  // start would have.
  BuildScene();
  engine::FrameLoop::RunFrame(1.0 / 60);
  std::vector<std::string> resetSteps;
  GameEngineService::SetResetObserver([&](std::string_view s) { resetSteps.emplace_back(s); });
  Await(GameEngineService::ResumeGame());
  ASSERT_TRUE(Engine()->GameIsRunning);
  EXPECT_FALSE(Engine()->IsLoading);
  // Comparing whole lists checks the order of the reset steps as well as that none is left out or
  // run twice.
  EXPECT_EQ(resetSteps, std::vector<std::string>(GameEngineService::ResetStepNames().begin(),
                                                 GameEngineService::ResetStepNames().end()));
  // The resumed state is written out again and must give the file's text to the character, so a
  // field lost or changed by loading shows up here without being named.
  EXPECT_EQ(engine::ToJsonText(GameStateService::SnapState(State())), saved);
  // The player record's pre-filled list is replaced by the file's, not appended to.
  EXPECT_EQ(State().playerData->upgradesUnlocked.size(), 2u);
}

// A save that cannot be written is a failure: the call says so, and a run whose final
// save did not happen ends failed.
TEST_F(SessionOnTheBuiltInMap, ASaveThatIsNotWrittenFailsAndSoDoesTheRunItEnds) {
  StartNewGame(kSessionA);
  // This save has to succeed first: it shows that the state itself may be saved, so the refusal
  // further down comes from the blocked folder.
  ASSERT_TRUE(GameEngineService::SaveGame());
  fs::remove_all(DataManagerService::SavesFolder());
  // A plain file now stands where the saves folder was, so no save can be created under that path.
  WriteFile(DataManagerService::SavesFolder(), "not a folder");
  LogCapture log;
  EXPECT_FALSE(GameEngineService::SaveGame());
  EXPECT_TRUE(log.Contains("Failed to save game state"));

  // With no months left to play the driver goes to its end, where the final save meets the same
  // blocked path.
  driver_->plan.months = 0;
  ASSERT_TRUE(RunFramesUntil([this] { return driver_->Finished(); }));
  EXPECT_EQ(driver_->phase(), SessionDriver::Phase::Failed);
  EXPECT_EQ(driver_->failureStatus(), 1);
  EXPECT_NE(driver_->failure().find("final save"), std::string::npos) << driver_->failure();
  EXPECT_TRUE(GameEngineService::QuitSaveFailed());
}

TEST_F(SessionFlowsTest, ASaveDuringTheWelcomeIsRefusedWithTheWarning) {
  // This calls the service and not the fixture's StartNewGame: without a driver nobody picks a
  // homeland, and the welcome stays open.
  auto task = GameEngineService::StartNewGame(GameMode::Normal, std::string(kSessionA));
  ASSERT_TRUE(RunFramesUntil([&] { return task.IsDone(); }));
  auto* welcome = engine::Scene::Find("GameGUI/WelcomeModal")->GetComponent<WelcomeModal>();
  ASSERT_TRUE(welcome->IsShown());
  EXPECT_TRUE(Engine()->IsPaused);
  LogCapture log;
  GameEngineService::SaveGame();
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "Refusing to save before welcome setup, after terminal game state, or before HQ placement is "
                      "complete."),
            1u);
  EXPECT_TRUE(SaveNames().empty());
  EXPECT_EQ(State().day, 1);  // the snapshot was taken all the same
}

TEST_F(SessionOnTheBuiltInMap, AWinEndsTheSessionOnceWithOneHighscoreEntry) {
  StartNewGame(kSessionA);
  StopDriving();
  // Gives the win a file to delete; without it the check for an empty list below would hold for no
  // reason.
  GameEngineService::SaveGame();
  ASSERT_EQ(SaveNames().size(), 1u);
  auto win = GameEngineService::WinGame();
  auto second = GameEngineService::WinGame();  // the world's next all-corrupt state change
  EXPECT_TRUE(second.IsDone());
  // No frame has run since WinGame was called, so these checks show that the input block, the
  // stop, the deletion of the save and the terminal mark all happen within the call itself. Only
  // the screen is left for later frames.
  EXPECT_TRUE(ControlService::IsInputBlocked("WinTransition"));
  EXPECT_FALSE(Engine()->GameIsRunning);
  EXPECT_TRUE(SaveNames().empty());
  EXPECT_TRUE(GameStateService::IsTerminalSession(kSessionA));
  EXPECT_FALSE(DataManagerService::SaveGameState(State()));

  // The screen comes after 4 s of game time; a pause stops the wait.
  ASSERT_TRUE(RunFramesUntil([] { return engine::Time::time() > 0; }));
  // The wait is measured from here, so that the checks don't depend on how much game time the
  // start of the session used up.
  const double start = engine::Time::time();
  ASSERT_TRUE(RunFramesUntil([&] { return engine::Time::time() - start > 3.5; }));
  EXPECT_FALSE(WinScreen()->IsShown());
  Engine()->Pause();
  // 600 frames of 1/60 s are 10 s, far more than the half second or so still missing from the 4 s.
  // A wait that ignored the pause would open the screen here.
  engine::FrameLoop::RunFrames(600);
  EXPECT_FALSE(WinScreen()->IsShown());
  Engine()->Unpause();
  ASSERT_TRUE(RunFramesUntil([&] { return win.IsDone(); }));
  EXPECT_TRUE(WinScreen()->IsShown());
  EXPECT_FALSE(ControlService::IsInputBlocked("WinTransition"));
  EXPECT_EQ(WinScreen()->title, "WORLD CORRUPTED");
  EXPECT_TRUE(PlayerService::GetPlayer()->preferences->HasUnlockedNGPlus());
  // WinGame was called twice, so a count of exactly one shows that the second call added no
  // notification. The list may hold null entries, hence the test of n.
  const auto& history = PlayerService::GetPlayerHistoryData()->recentNotifications;
  EXPECT_EQ(std::count_if(history.begin(), history.end(),
                          [](const NotificationPtr& n) { return n && n->TitleText() == "WORLD TAKEN"; }),
            1);
  // The entry may depend on the worker thread, which frames alone don't wait for. Each frame
  // therefore sleeps 1 ms first, giving the worker at least 2 s of real time over 2000 frames.
  ASSERT_TRUE(RunFramesUntil([&] { return HighscoreEntries() == 1; }, 2000, true));

  Await(WinScreen()->Close());
  EXPECT_TRUE(GameEngineService::GetGameGUI()->IsMenuShown());
  EXPECT_EQ(GUIService::BlockingModalCount(), 1);  // the menu alone
  // Another half second of frames gives a second entry the chance to turn up before the count is
  // checked again.
  engine::FrameLoop::RunFrames(30);
  EXPECT_EQ(HighscoreEntries(), 1u);
}

TEST_F(SessionOnTheBuiltInMap, OldAgeThenThePoliceGiveOneGameOverThatEndsTheSession) {
  StartNewGame(kSessionA);
  StopDriving();
  GameEngineService::SaveGame();
  ASSERT_EQ(SaveNames().size(), 1u);
  // Both endings are called with no frame between them. The first one decides what the screen
  // shows, and the second must not replace it or queue a screen of its own.
  GameEngineService::GameOverAge();
  GameEngineService::GameOverWorldPolice();
  EXPECT_FALSE(Engine()->GameIsRunning);
  EXPECT_TRUE(SaveNames().empty());
  EXPECT_TRUE(GameStateService::IsTerminalSession(kSessionA));
  EXPECT_TRUE(GameEngineService::IsGameOverTriggered());
  EXPECT_TRUE(ControlService::IsInputBlocked("GameOverTransition"));
  ASSERT_TRUE(RunFramesUntil([&] { return GameOverScreen()->IsShown(); }));
  EXPECT_EQ(GameOverScreen()->ending, "GameOverAge");
  EXPECT_EQ(GUIService::BlockingModalCount(), 1);
  // 10 s of frames with the screen open: a second game over still waiting would raise the modal
  // count to 2.
  engine::FrameLoop::RunFrames(600);
  EXPECT_EQ(GUIService::BlockingModalCount(), 1);
  EXPECT_EQ(HighscoreEntries(), 0u);
  Await(GameOverScreen()->Close());
  EXPECT_FALSE(GameEngineService::IsGameOverTriggered());
  EXPECT_TRUE(GameEngineService::GetGameGUI()->IsMenuShown());
}

TEST_F(SessionOnTheBuiltInMap, QuitWritesTheSaveAndThePreferencesBeforeTheEnd) {
  StartNewGame(kSessionA);
  // Removed so that finding the file later proves that the quit wrote it, and not something
  // earlier in the session.
  fs::remove(dir_ / "preferences.json");
  bool bothBeforeEnd = false;
  auto quit = GameEngineService::QuitGame();
  ASSERT_TRUE(RunFramesUntil([&] {
    // Looked at before each frame from the moment the quit is requested, up to and including the
    // look that finds the task done. One hit is enough, and the flag then stays set.
    if (Application::IsQuitRequested() && !bothBeforeEnd)
      bothBeforeEnd = !SaveNames().empty() && fs::exists(dir_ / "preferences.json");
    return quit.IsDone();
  }));
  EXPECT_TRUE(bothBeforeEnd);
  EXPECT_TRUE(Engine()->IsQuitting());
  auto again = GameEngineService::QuitGame();
  EXPECT_TRUE(again.IsDone());
}

TEST_F(SessionFlowsTest, ResumeWithoutAPlayableSaveWarnsOnceAndChangesNothing) {
  LogCapture log;
  auto task = GameEngineService::ResumeGame();
  ASSERT_TRUE(RunFramesUntil([&] { return task.IsDone(); }));
  // The two counts work together: one warning in all, and it is this one, so nothing else was
  // warned about.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Resume requested, but no valid playable save exists."), 1u);
  EXPECT_FALSE(Engine()->IsLoading);
  EXPECT_FALSE(Engine()->GameIsRunning);
  EXPECT_FALSE(Engine()->CurrentGameState);
  EXPECT_TRUE(GameEngineService::GetGameGUI()->IsMenuShown());
}

// A new game over a running one: each step finds what the steps before it did, and the
// homeland pick opens only after the last.
TEST_F(SessionOnTheBuiltInMap, EachNewGameStepFindsTheEffectsOfTheStepsBeforeIt) {
  StartNewGame(kSessionA);
  StopDriving();
  // Holding the old state keeps its memory in use, so the new state can't get the same address and
  // the pointer comparisons below stay meaningful.
  const std::shared_ptr<GameState> old = Engine()->CurrentGameState;
  // A copy, so it still holds the old first country after the reset has given the service another
  // list.
  const auto oldCountries = WorldService::GetCountryDataList();
  ASSERT_FALSE(oldCountries.empty());
  auto* welcome = engine::Scene::Find("GameGUI/WelcomeModal")->GetComponent<WelcomeModal>();
  std::vector<std::string> told;
  std::map<std::string, bool> held;
  // The observer hears a step's name before that step does its work. At StopRunning the game still
  // runs, and at Reset it no longer does; at Setup the seed is still 0, and at Running it is the
  // one generated from the session id.
  GameEngineService::SetNewGameObserver([&](std::string_view step) {
    const std::string name(step);
    told.push_back(name);
    GameEngine* e = Engine();
    const GameState* now = e->CurrentGameState.get();
    if (name == "StopRunning") held[name] = e->IsLoading && e->GameIsRunning;
    if (name == "Reset") held[name] = !e->GameIsRunning && now == old.get();
    // The reset has already replaced the world's countries here, while the engine still holds the
    // old state.
    if (name == "NewState") held[name] = now == old.get() && WorldService::GetCountryDataList().front() != oldCountries.front();
    if (name == "Setup")
      held[name] = now != old.get() && now->playerData->gameMode == GameMode::NGPlus &&
                   now->sessionId.value_or("") == kSessionB && now->seed == 0;
    // The addresses are compared, not the contents: the player service must work on the state's
    // own record, since changes to a copy would not reach the save.
    if (name == "Running")
      held[name] = now->seed == GameStateService::GenerateSeed(kSessionB) &&
                   PlayerService::GetPlayerData() == now->playerData.get() && e->IsLoading && !e->GameIsRunning;
    if (name == "Welcome") held[name] = !e->IsLoading && e->GameIsRunning && !welcome->IsShown();
  });
  Await(GameEngineService::StartNewGame(GameMode::NGPlus, std::string(kSessionB)));
  // Looking up a step that was never told inserts false, so a missing step fails here. So does a
  // step newly added to the list until it gets a check above.
  for (const auto& name : GameEngineService::NewGameStepNames()) EXPECT_TRUE(held[std::string(name)]) << name;
  EXPECT_EQ(told, std::vector<std::string>(GameEngineService::NewGameStepNames().begin(),
                                           GameEngineService::NewGameStepNames().end()));
  EXPECT_TRUE(welcome->IsShown());
}

// The engine gone with the reset ends the new game there: no state is made on a scene
// without it.
TEST_F(SessionFlowsTest, ANewGameWhoseEngineGoesDuringTheResetStopsThere) {
  std::vector<std::string> told;
  GameEngineService::SetNewGameObserver([&](std::string_view step) {
    told.emplace_back(step);
    // The engine is destroyed in the middle of the flow, which has to notice this by itself when
    // it goes on.
    if (step == "Reset") engine::Scene::DestroyImmediate(Engine()->gameObject());
  });
  auto task = GameEngineService::StartNewGame(GameMode::Normal, std::string(kSessionA));
  ASSERT_TRUE(RunFramesUntil([&] { return task.IsDone(); }));
  // The flow ends quietly: losing the engine counts as a reason to stop, not as an error.
  EXPECT_FALSE(task.IsFaulted());
  EXPECT_EQ(GameEngine::Instance(), nullptr);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), "Reset");
}

TEST_F(SessionFlowsTest, AFailedStartLeavesTheEngineNotLoading) {
  // Without the World object the start can't be completed, which makes it fail part way.
  engine::Scene::DestroyImmediate(engine::Scene::Find("World"));
  auto task = GameEngineService::StartNewGame(GameMode::Normal);
  ASSERT_TRUE(RunFramesUntil([&] { return task.IsDone(); }));
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), std::runtime_error);
  // Loading is switched on before the first step, so the failing path has to switch it off again.
  EXPECT_FALSE(Engine()->IsLoading);
  EXPECT_FALSE(Engine()->GameIsRunning);
}

TEST_F(SessionFlowsTest, ThePreferredScenarioReplacesTheNewGameAndKeepsItsMode) {
  engine::Assets::SetRoot(fs::path(GRAFT_TEST_FIXTURES) / "sessions" / "assets");
  PlayerService::GetPlayer()->preferences->general["scenario"] = "Island1965";
  auto task = GameEngineService::StartNewGame(GameMode::NGPlus);
  ASSERT_TRUE(RunFramesUntil([&] { return Engine()->GameIsRunning && !Engine()->IsLoading; }));
  // The asset root is shared by the whole process, so it is put back as soon as the scenario is
  // in.
  engine::Assets::SetRoot(GRAFT_ASSET_DIR);
  EXPECT_EQ(State().year, 1965);
  // NGPlus was asked for above, but the mode, like the year and the session id, comes from the
  // scenario.
  EXPECT_EQ(State().playerData->gameMode, GameMode::Normal);
  EXPECT_EQ(State().sessionId.value_or(""), "19650601000000000_5ce9a0");
  EXPECT_FALSE(engine::Scene::Find("GameGUI/WelcomeModal")->GetComponent<WelcomeModal>()->IsShown());
  EXPECT_EQ(TimeService::GetCurrentYear(), 1965);
}

TEST_F(SessionFlowsTest, MenuPanelsKeepTheGamePausedWhileSwitching) {
  auto* gui = GameEngineService::GetGameGUI();
  ASSERT_TRUE(gui->IsMenuShown());
  ASSERT_TRUE(Engine()->IsPaused);
  using Show = void (*)();
  const std::pair<Show, Show> panels[] = {
      {GameEngineService::ShowLoadGamePicker, GameEngineService::HideLoadGamePicker},
      {GameEngineService::ShowCredits, GameEngineService::HideCredits},
      {GameEngineService::ShowHighscore, GameEngineService::HideHighscore},
      {GameEngineService::ShowSettings, GameEngineService::HideSettings},
  };
  // Each pass starts from the menu that the previous hide() brought back, so a panel that closes
  // badly also upsets the ones after it.
  for (const auto& [show, hide] : panels) {
    LogCapture log;
    show();
    EXPECT_FALSE(gui->IsMenuShown());
    // The count stays at 1 because the panel takes the menu's place: 2 would mean that both are
    // open, and 0 that nothing holds the pause.
    EXPECT_EQ(GUIService::BlockingModalCount(), 1);
    EXPECT_TRUE(Engine()->IsPaused);
    hide();
    EXPECT_TRUE(gui->IsMenuShown());
    EXPECT_EQ(GUIService::BlockingModalCount(), 1);
    EXPECT_TRUE(Engine()->IsPaused);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  }
}

// A stored scenario that is not built in counts as none: the new game starts with its
// homeland pick, not on an empty state.
TEST_F(SessionFlowsTest, AnUnknownStoredScenarioStartsANewGame) {
  PlayerService::GetPlayer()->preferences->general["scenario"] = "Atlantis";
  LogCapture log;
  auto task = GameEngineService::StartNewGame(GameMode::Normal, std::string(kSessionA));
  ASSERT_TRUE(RunFramesUntil([&] { return task.IsDone(); }));
  EXPECT_TRUE(engine::Scene::Find("GameGUI/WelcomeModal")->GetComponent<WelcomeModal>()->IsShown());
  EXPECT_EQ(log.Count(LogLevel::Warning, "Stored scenario 'Atlantis' is not built in; starting a new game."), 1u);
  // This is part of the scenario loader's own error. Its absence shows that the stored name was
  // turned down before the loader was asked for it.
  EXPECT_EQ(log.Count(LogLevel::Error, "not found in Resources/Scenarios"), 0u);
}
