#pragma once
// The engine object: the run flags every flow reads, the current saved game, the one-time
// world build, pause and resume, the background/quit save, and a host for timed routines of
// static services.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/SharedTypes.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace graft {

class GameGUI;
struct GameState;

class GameEngine : public engine::Component {
 public:
  static GameEngine* Instance();

  bool GameIsRunning = false;
  bool GameIsSetup = false;
  bool IsLoading = false;
  bool IsPaused = false;
  bool FrozenCamera = false;
  std::shared_ptr<GameState> CurrentGameState;
  // Why the world could not be built; empty while it builds or once it is built.
  std::string WorldBuildFailure;
  bool IsQuitting() const { return isQuitting_; }

  void SetRunning(bool running) { GameIsRunning = running; }
  void SetLoading(bool loading) { IsLoading = loading; }
  void BeginQuit() {
    isQuitting_ = true;
    IsLoading = true;
  }
  void FreezeCamera() { FrozenCamera = true; }
  void UnfreezeCamera() { FrozenCamera = false; }
  void Pause();
  void Unpause();
  engine::Task<void> BuildWorld();
  // The start-up's last step: awaits `build` and, when it fails in any way (an exception
  // of any type, or one without a message), clears GameIsSetup and IsLoading and logs
  // "GameEngine failed while building world: " with what is known.
  engine::Task<void> FinishWorldBuild(engine::Task<void> build);

  engine::RoutineId RunRoutine(std::optional<engine::Routine> routine);
  void StopRunningRoutine(engine::RoutineId id);
  void StopAllRunningRoutines();
  static engine::RoutineId Run(std::optional<engine::Routine> routine);
  static void Stop(engine::RoutineId id);

  void SaveForApplicationLifecycle();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  engine::Task<void> StartUp();
  bool Available() const;
  bool isQuitting_ = false;
};

class GameEngineService {
 public:
  static GameEngine* Engine();
  static bool IsGameSetup();
  static void SetIsRunning(bool running);
  static GameGUI* GetGameGUI();

  // --- session flows (SessionFlows.cpp) ---
  // Each gets the engine first and does nothing without one. The flows that return a task
  // run on by themselves when it is dropped or forgotten (buttons: engine::Forget); the
  // driver and tests await them. IsLoading is false again on every way out of a flow,
  // failures included.
  //
  // A new game (or the preferred built-in scenario), then the welcome phase. `sessionId`,
  // when given, must be of the game's form: the run is then reproducible.
  static engine::Task<void> StartNewGame(GameMode mode, std::optional<std::string> sessionId = std::nullopt);
  static engine::Task<void> ResumeGame();
  static engine::Task<void> LoadGameState(std::shared_ptr<GameState> state);
  static engine::Task<void> LoadScenario(std::string name);
  static engine::Task<void> ResetGame();
  // False when nothing was written: no state, not running, not savable, or the write
  // failed (each said in the log).
  static bool SaveGame();
  // Once per session: a second call before the next reset does nothing.
  static engine::Task<void> WinGame();
  static void GameOverWorldPolice();
  static void GameOverAge();
  // Quits through a last save of a running playable game.
  static engine::Task<void> QuitGame();
  // Whether the last quit meant to save and its save did not happen: the run is lost.
  static bool QuitSaveFailed();
  static void TogglePause();
  static void ClearCurrentSessionSaves();
  static std::string GetGameSessionsId();
  static bool IsGameOverTriggered();
  static void ShowLoadGamePicker();
  static void HideLoadGamePicker();
  static void ShowCredits();
  static void HideCredits();
  static void ShowHighscore();
  static void HideHighscore();
  static void ShowSettings();
  static void HideSettings();

  // The reset's steps in their order; the observer is told each as it begins.
  static const std::vector<std::string_view>& ResetStepNames();
  static void SetResetObserver(std::function<void(std::string_view)> observer);
  // The same for a new game's steps (after its scenario redirect and its id check).
  static const std::vector<std::string_view>& NewGameStepNames();
  static void SetNewGameObserver(std::function<void(std::string_view)> observer);
};

}  // namespace graft
