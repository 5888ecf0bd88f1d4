#include "core/GameEngine.h"
#include "engine/core/Log.h"

namespace graft {

// The session flows come with saving and sessions; until then a save is a no-op and the
// old-age game over only marks the run as no longer running.
void GameEngineService::SaveGame() {}

// (Stand-in until the session flows land: the run ends without its victory screen.)
engine::Task<void> GameEngineService::WinGame() {
  engine::Log::Info("GAME WON TRIGGERED");
  SetIsRunning(false);
  co_return;
}

void GameEngineService::GameOverAge() {
  engine::Log::Info("Game over: the player died of old age.");
  SetIsRunning(false);
}

}  // namespace graft
