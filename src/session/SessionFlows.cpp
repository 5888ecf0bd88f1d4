// The flows that start, replace and end a session: new game, resume, load, scenario, reset,
// save, win, the two game overs, quit, pause and the main menu's panels.
//
// All run on the main thread; their awaits let frames go on. A flow that touches the
// engine or a screen after an await reaches it again through a handle, since a reset of
// the scene may have destroyed it meanwhile.
#include <stdexcept>

#include "core/Application.h"
#include "core/DataManagerService.h"
#include "core/GameEngine.h"
#include "core/GameStateService.h"
#include "core/records/HighscoreData.h"
#include "core/Phases.h"
#include "core/Player.h"
#include "core/StepTable.h"
#include "presentation/AudioService.h"
#include "presentation/BubbleService.h"
#include "presentation/CameraService.h"
#include "presentation/ColorService.h"
#include "presentation/ControlService.h"
#include "world/WorldService.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "narration/BossBoss.h"
#include "narration/WorldEventService.h"
#include "narration/TutorialService.h"
#include "presentation/NotificationService.h"
#include "screens/EndScreens.h"
#include "screens/GameGUI.h"
#include "world/World.h"

namespace graft {
namespace {
struct FlowState {
  bool isGameOverTriggered = false;
  bool isWinTriggered = false;
  std::function<void(std::string_view)> resetObserver;
  std::function<void(std::string_view)> newGameObserver;
  bool quitSaveFailed = false;
};
engine::StaticState<FlowState> g_flows;

// The reset works on the running scene, not on a record.
struct RunningScene {};

engine::Task<void> ResetTheWorld(RunningScene&) { co_await WorldService::ResetWorld(); }

const Step<RunningScene> kResetSteps[] = {
    {"GameOverLatch",
     +[](RunningScene&) {
       g_flows->isGameOverTriggered = false;
       g_flows->isWinTriggered = false;
     }},
    {"StopSounds", +[](RunningScene&) { AudioService::StopAllControlledSFX(); }},
    {"WorldEvents", +[](RunningScene&) { WorldEventService::Reset(); }},
    {"World", ResetTheWorld},
    {"GUI",
     +[](RunningScene&) {
       if (auto* gui = GameEngineService::GetGameGUI()) gui->Reset();
     }},
    {"CountryConnections",
     +[](RunningScene&) {
       CountryConnectionService::RefreshAllConnections(false);
       // The end of a run framed the world and left camera input off: the next run gets it back.
       ControlService::SetCameraInputEnabled(true);
     }},
};

// Sets IsLoading for the flow and clears it on every way out, a failure or a cancelled
// wait included: the main menu disables its game buttons while it is set, so a flow that
// left it behind would lock the player out.
class LoadingScope {
 public:
  explicit LoadingScope(GameEngine* engine) : engine_(engine) {
    if (engine) engine->IsLoading = true;
  }
  ~LoadingScope() {
    if (auto* e = engine_.get()) e->IsLoading = false;
  }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  engine::Handle<GameEngine> engine_;
};

// The end of a run shows its message this long, in game seconds (standing still while
// paused), before its screen opens.
constexpr double kEndMessageSeconds = 4;

template <class T>
T* ScreenAt(const char* path) {
  auto* go = engine::Scene::Find(path);
  return go ? go->GetComponent<T>() : nullptr;
}

void HideMessagesAndToolbars() {
  if (auto* gui = GameEngineService::GetGameGUI()) {
    gui->HideAllGameMessages();
    gui->HideTopToolbar();
    gui->HideBottomToolbar();
  }
}

// The end of ResumeGame, LoadGameState and LoadScenario.
engine::Task<void> ResumeTail(engine::Handle<GameEngine> engine) {
  if (auto* gui = GameEngineService::GetGameGUI()) {
    gui->ToggleGameMenu(false);
    gui->ShowTopToolbar();
    gui->ShowBottomToolbar();
  }
  if (auto* e = engine.get()) {
    e->IsLoading = false;
    e->UnfreezeCamera();
    e->Unpause();
    e->GameIsRunning = true;
  }
  co_await WorldEventService::ResumePendingEventAsync();
}

// Replaces the session with `state`: reset, set-up, then the resume tail.
engine::Task<void> RunLoadedState(engine::Handle<GameEngine> engine, std::shared_ptr<GameState> state) {
  co_await GameEngineService::ResetGame();
  if (!engine) co_return;
  engine->CurrentGameState = state;
  co_await GameStateService::Setup(state);
  co_await ResumeTail(engine);
}

enum class GameOverKind { WorldPolice, Age };

engine::Task<void> GameOverSequence(GameOverKind kind) {
  GameEngine* e = GameEngineService::Engine();
  if (!e) co_return;
  // One game over per session: the police finding the HQ while the old-age sequence runs
  // changes nothing.
  if (g_flows->isGameOverTriggered) co_return;
  g_flows->isGameOverTriggered = true;
  engine::Handle<GameEngine> engine(e);
  ControlService::DisableInput("GameOverTransition");
  HideMessagesAndToolbars();
  engine::Handle<GameOver> screen(ScreenAt<GameOver>("GameGUI/GameModals/GameOver"));
  e->GameIsRunning = false;
  GameEngineService::ClearCurrentSessionSaves();
  co_await CameraService::FrameWorldAsync();
  AudioService::StopMusic();
  AudioService::PlayGameOver();
  BubbleService::CreateMegaMessage("Democracy won! :(", ColorService::GetColor(PoliticalState::DEMOCRATIC), false);
  co_await engine::Delay(kEndMessageSeconds);
  ControlService::EnableInput("GameOverTransition");
  if (auto* s = screen.get()) {
    if (kind == GameOverKind::WorldPolice) {
      s->GameOverWorldPolice();
    } else {
      s->GameOverAge();
    }
  }
}

// A new game: the reset, a fresh state for the mode and the given session id, its set-up,
// then the homeland pick. The scenario redirect and the id check come before the table.
struct NewGameRun {
  engine::Handle<GameEngine> engine;
  GameMode mode;
  std::optional<std::string> sessionId;
  std::shared_ptr<GameState> state;
  // A reset of the scene during an await took the engine: the flow ends there.
  bool Ended() const { return !engine; }
};

engine::Task<void> ResetForNewGame(NewGameRun&) { co_await GameEngineService::ResetGame(); }
engine::Task<void> SetUpNewState(NewGameRun& run) { co_await GameStateService::Setup(run.state); }

const Step<NewGameRun> kNewGameSteps[] = {
    {"StopRunning", +[](NewGameRun& run) { run.engine->GameIsRunning = false; }},
    {"Reset", ResetForNewGame},
    {"NewState",
     +[](NewGameRun& run) {
       run.state = std::make_shared<GameState>();
       run.state->playerData->gameMode = run.mode;
       if (run.sessionId) run.state->sessionId = *run.sessionId;
       run.engine->CurrentGameState = run.state;
       TutorialService::ResetForNewGame(run.state->playerData.get());
     }},
    {"Setup", SetUpNewState},
    {"Running",
     +[](NewGameRun& run) {
       run.engine->IsLoading = false;
       run.engine->GameIsRunning = true;
       if (auto* gui = GameEngineService::GetGameGUI()) gui->ToggleGameMenu(false);
     }},
    {"Welcome", +[](NewGameRun&) { PhaseService::StartWelcomePhase(); }},
};
}  // namespace

engine::Task<void> GameEngineService::StartNewGame(GameMode mode, std::optional<std::string> sessionId) {
  GameEngine* e = Engine();
  if (!e) co_return;
  engine::Log::Info("Starting new game...");
  auto* player = PlayerService::GetPlayer();
  std::string scenario =
      PlayerPreferencesService::GetPreference(player ? player->preferences.get() : nullptr, "scenario", "None");
  // A stored name that is no built-in scenario (the settings show it as "None") would load
  // an empty state with no homeland pick: a new game starts instead.
  if (scenario != "None" && !DataManagerService::IsBuiltInScenario(scenario)) {
    engine::Log::Warning("Stored scenario '" + scenario + "' is not built in; starting a new game.");
    scenario = "None";
  }
  if (scenario != "None") {
    engine::Log::Info("Loading scenario: " + scenario);
    engine::Forget(LoadScenario(scenario));
    co_return;
  }
  if (sessionId && !GameStateService::IsValidSessionId(*sessionId))
    throw std::invalid_argument("StartNewGame: session id '" + *sessionId + "' is not of the form the game makes");
  NewGameRun run{engine::Handle<GameEngine>(e), mode, std::move(sessionId), nullptr};
  LoadingScope loading(e);
  co_await RunSteps<NewGameRun>(kNewGameSteps, run, g_flows->newGameObserver);
}

engine::Task<void> GameEngineService::ResumeGame() {
  GameEngine* e = Engine();
  if (!e) co_return;
  engine::Handle<GameEngine> engine(e);
  LoadingScope loading(e);
  if (e->GameIsRunning) {
    engine::Log::Info("Unpausing game...");
    co_await ResumeTail(engine);
    co_return;
  }
  engine::Log::Info("Resuming saved game...");
  auto state = DataManagerService::LoadMostRecentGameState();
  if (!GameStateService::IsPlayable(state.get())) {
    engine::Log::Warning("Resume requested, but no valid playable save exists.");
    co_return;
  }
  co_await RunLoadedState(engine, std::move(state));
}

engine::Task<void> GameEngineService::LoadGameState(std::shared_ptr<GameState> state) {
  GameEngine* e = Engine();
  if (!e) co_return;
  if (!GameStateService::IsPlayable(state.get())) {
    engine::Log::Warning("Refusing to load an incomplete game state.");
    co_return;
  }
  if (const std::string problem = GameStateService::SavedGameProblem(state.get()); !problem.empty()) {
    engine::Log::Warning("Refusing to load the saved game: " + problem + ".");
    co_return;
  }
  engine::Handle<GameEngine> engine(e);
  LoadingScope loading(e);
  e->GameIsRunning = false;
  engine::Log::Info("Loading saved game...");
  co_await RunLoadedState(engine, std::move(state));
}

engine::Task<void> GameEngineService::LoadScenario(std::string name) {
  GameEngine* e = Engine();
  if (!e) co_return;
  engine::Handle<GameEngine> engine(e);
  e->GameIsRunning = false;
  LoadingScope loading(e);
  co_await ResetGame();
  if (!engine) co_return;
  // A name that is not a built-in scenario gives a new state (DataManagerService checks).
  auto state = DataManagerService::LoadGameScenario(name);
  TutorialService::ResetForNewGame(state->playerData.get());
  engine->CurrentGameState = state;
  co_await GameStateService::Setup(state);
  co_await ResumeTail(engine);
}

engine::Task<void> GameEngineService::ResetGame() {
  RunningScene scene;
  co_await RunSteps<RunningScene>(kResetSteps, scene, g_flows->resetObserver);
}

bool GameEngineService::SaveGame() {
  GameEngine* e = GameEngine::Instance();
  if (!e || !e->CurrentGameState) {
    engine::Log::Error("No GameState available to save!");
    return false;
  }
  if (!e->GameIsRunning) {
    engine::Log::Warning("Refusing to save while the game is not running.");
    return false;
  }
  GameState& state = GameStateService::SnapState(*e->CurrentGameState);
  if (GameStateService::IsSavable(&state)) return DataManagerService::SaveGameState(state);
  engine::Log::Warning(
      "Refusing to save before welcome setup, after terminal game state, or before HQ placement is complete.");
  return false;
}

void GameEngineService::ClearCurrentSessionSaves() {
  const std::string id = GetGameSessionsId();
  if (engine::IsBlank(id)) return;
  GameStateService::MarkSessionTerminal(id);
  DataManagerService::DeleteAllGameStates(id);
}

std::string GameEngineService::GetGameSessionsId() {
  auto* e = GameEngine::Instance();
  return e && e->CurrentGameState ? e->CurrentGameState->sessionId.value_or("") : std::string();
}

bool GameEngineService::QuitSaveFailed() { return g_flows->quitSaveFailed; }

bool GameEngineService::IsGameOverTriggered() { return g_flows->isGameOverTriggered; }

engine::Task<void> GameEngineService::WinGame() {
  GameEngine* e = Engine();
  if (!e) co_return;
  // The world calls this on every state change while all leaders are corrupt, and the
  // world runs on through the wait below: a second call must add no second high-score
  // entry, victory screen or reset.
  if (g_flows->isWinTriggered) co_return;
  g_flows->isWinTriggered = true;
  engine::Handle<GameEngine> engine(e);
  ControlService::DisableInput("WinTransition");
  HideMessagesAndToolbars();
  engine::Forget(HighScoreService::SaveHighscoreAsync());
  engine::Log::Info("GAME WON TRIGGERED");
  e->GameIsRunning = false;
  ClearCurrentSessionSaves();
  co_await CameraService::FrameWorldAsync();
  AudioService::SetMusicDuckedForFocusedSfx(true);
  AudioService::PlayControlledSFX("gameover_win", 1.0f);
  BubbleService::CreateMegaMessage("WORLD TAKEN", ColorService::GetColor(PoliticalState::CORRUPTED), false);
  co_await engine::Delay(kEndMessageSeconds);
  engine::Handle<Win> screen(ScreenAt<Win>("GameGUI/GameModals/Win"));
  ControlService::EnableInput("WinTransition");
  if (auto* s = screen.get()) co_await s->Show();
}

void GameEngineService::GameOverWorldPolice() { engine::Forget(GameOverSequence(GameOverKind::WorldPolice)); }

void GameEngineService::GameOverAge() { engine::Forget(GameOverSequence(GameOverKind::Age)); }

engine::Task<void> GameEngineService::QuitGame() {
  GameEngine* e = Engine();
  if (!e || e->IsQuitting()) co_return;
  engine::Handle<GameEngine> engine(e);
  e->BeginQuit();
  g_flows->quitSaveFailed = false;
  co_await engine::NextFrame();
  if (engine && engine->GameIsRunning && GameStateService::IsPlayable(engine->CurrentGameState.get()))
    g_flows->quitSaveFailed = !SaveGame();
  if (auto* player = PlayerService::GetPlayer(); player && player->preferences)
    DataManagerService::SavePreferences(*player->preferences);
  co_await engine::NextFrame();
  Application::Quit();
}

void GameEngineService::TogglePause() {
  GameEngine* e = Engine();
  if (!e) return;
  if (e->IsPaused) {
    e->Unpause();
  } else {
    e->Pause();
  }
}

// The panels and the menu are blocking screens: the menu opens before a panel closes (and
// a panel before the menu closes), so the count of open screens never touches 0 between
// them and the game never unpauses for a moment.
void GameEngineService::ShowLoadGamePicker() {
  if (!Engine()) return;
  if (auto* gui = GetGameGUI()) {
    gui->ToggleLoadGamePicker(true);
    gui->ToggleGameMenu(false);
  }
}
void GameEngineService::HideLoadGamePicker() {
  if (!Engine()) return;
  if (auto* gui = GetGameGUI()) {
    gui->ToggleGameMenu(true);
    gui->ToggleLoadGamePicker(false);
  }
}
void GameEngineService::ShowCredits() {
  if (!Engine()) return;
  if (auto* gui = GetGameGUI()) {
    gui->ToggleCredits(true);
    gui->ToggleGameMenu(false);
  }
}
void GameEngineService::HideCredits() {
  if (!Engine()) return;
  if (auto* gui = GetGameGUI()) {
    gui->ToggleGameMenu(true);
    gui->ToggleCredits(false);
  }
}
void GameEngineService::ShowHighscore() {
  if (!Engine()) return;
  if (auto* gui = GetGameGUI()) {
    gui->ToggleHighscore(true);
    gui->ToggleGameMenu(false);
  }
}
void GameEngineService::HideHighscore() {
  if (!Engine()) return;
  if (auto* gui = GetGameGUI()) {
    gui->ToggleGameMenu(true);
    gui->ToggleHighscore(false);
  }
}
void GameEngineService::ShowSettings() {
  if (!Engine()) return;
  if (auto* gui = GetGameGUI()) {
    gui->ToggleSettings(true);
    gui->ToggleGameMenu(false);
  }
}
void GameEngineService::HideSettings() {
  if (!Engine()) return;
  if (auto* gui = GetGameGUI()) {
    gui->ToggleGameMenu(true);
    gui->ToggleSettings(false);
  }
}

const std::vector<std::string_view>& GameEngineService::ResetStepNames() {
  static const std::vector<std::string_view> names = StepNames<RunningScene>(kResetSteps);
  return names;
}

void GameEngineService::SetResetObserver(std::function<void(std::string_view)> observer) {
  g_flows->resetObserver = std::move(observer);
}

const std::vector<std::string_view>& GameEngineService::NewGameStepNames() {
  static const std::vector<std::string_view> names = StepNames<NewGameRun>(kNewGameSteps);
  return names;
}

void GameEngineService::SetNewGameObserver(std::function<void(std::string_view)> observer) {
  g_flows->newGameObserver = std::move(observer);
}

}  // namespace graft
