#pragma once
// The engine object: the run flags every flow reads, the current saved game, the one-time
// world build, pause and resume, the background/quit save, and a host for timed routines of
// static services.
#include <memory>

#include "core/GameState.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace graft {

class GameGUI;

class GameEngine : public engine::Component {
 public:
  static GameEngine* Instance();

  bool GameIsRunning = false;
  bool GameIsSetup = false;
  bool IsLoading = false;
  bool IsPaused = false;
  bool FrozenCamera = false;
  std::shared_ptr<GameState> CurrentGameState;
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
  // Session flows the core calls into (the full flows come with saving and sessions).
  static void SaveGame();
  static void GameOverAge();
  // Every leader is corrupt: the victory sequence. Nobody awaits it.
  static engine::Task<void> WinGame();
};

}  // namespace graft
