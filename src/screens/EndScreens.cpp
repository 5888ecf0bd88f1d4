#include "screens/EndScreens.h"

#include "core/DataManagerService.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/Phases.h"
#include "core/Player.h"
#include "presentation/AudioService.h"
#include "engine/scene/GameObject.h"
#include "screens/GameGUI.h"

namespace graft {
namespace {
void HideMessagesAndToolbars() {
  if (auto* gui = GameEngineService::GetGameGUI()) {
    gui->HideAllGameMessages();
    gui->HideTopToolbar();
    gui->HideBottomToolbar();
  }
}

void ShowMainMenu() {
  AudioService::PlayMusicTheme("music_main");
  if (auto* gui = GameEngineService::GetGameGUI()) gui->ToggleGameMenu(true);
}
}  // namespace

engine::Task<void> Win::Show() {
  GUIService::ModalOpened("Win");
  gameObject()->SetActive(true);
  shown_ = true;
  HideMessagesAndToolbars();
  title = DifficultyService::IsNGPlus() ? "WORLD CORRUPTED NG+" : "WORLD CORRUPTED";
  if (auto* player = PlayerService::GetPlayer()) unlockedNGPlus = player->UnlockNGPlusIfNeeded();
  co_return;
}

engine::Task<void> Win::Close() {
  if (!shown_) co_return;
  shown_ = false;
  engine::Handle<Win> self(this);
  GUIService::ModalClosed("Win");
  GameEngineService::SetIsRunning(false);
  DataManagerService::DeleteAllGameStates(GameEngineService::GetGameSessionsId());
  co_await GameEngineService::ResetGame();
  if (self) self->gameObject()->SetActive(false);
  AudioService::SetMusicDuckedForFocusedSfx(false);
  ShowMainMenu();
}

void GameOver::Show(std::string endingName) {
  GUIService::ModalOpened("GameOver");
  gameObject()->SetActive(true);
  shown_ = true;
  ending = std::move(endingName);
  HideMessagesAndToolbars();
}

void GameOver::GameOverWorldPolice() { Show("GameOverWorldPolice"); }
void GameOver::GameOverAge() { Show("GameOverAge"); }

engine::Task<void> GameOver::Close() {
  if (!shown_) co_return;
  shown_ = false;
  engine::Handle<GameOver> self(this);
  GameEngineService::SetIsRunning(false);
  DataManagerService::DeleteAllGameStates(GameEngineService::GetGameSessionsId());
  co_await GameEngineService::ResetGame();
  if (auto* e = GameEngine::Instance()) e->Unpause();
  if (self) self->gameObject()->SetActive(false);
  GUIService::ModalClosed("GameOver");
  ShowMainMenu();
}

}  // namespace graft
