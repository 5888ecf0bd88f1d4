#include "core/GUIService.h"

#include "core/GameEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "screens/GameGUI.h"
#include "screens/RectLayout.h"

namespace graft {
namespace {
struct GuiState {
  int blockingModalCount = 0;
  bool pauseOwnedByGui = false;
};
engine::StaticState<GuiState> g_gui;
}  // namespace

int GUIService::BlockingModalCount() { return g_gui->blockingModalCount; }
bool GUIService::PauseOwnedByGui() { return g_gui->pauseOwnedByGui; }

void GUIService::ModalOpened(const std::string& name) {
  auto& s = *g_gui;
  GameEngine* engine = GameEngineService::Engine();
  if (s.blockingModalCount > 0) {
    ++s.blockingModalCount;
  } else {
    s.pauseOwnedByGui = engine && !engine->IsPaused;
    if (engine && !engine->IsPaused) engine->Pause();
    s.blockingModalCount = 1;
  }
  if (engine) engine->FreezeCamera();
  if (auto* gui = GameEngineService::GetGameGUI()) gui->RegisterGameModal(name);
}

void GUIService::ModalClosed(const std::string& name) {
  auto& s = *g_gui;
  GameEngine* engine = GameEngineService::Engine();
  if (s.blockingModalCount == 0) {
    engine::Log::Warning("ModalClosed called for " + name + ", but no blocking modals were registered.");
  } else {
    --s.blockingModalCount;
    if (s.blockingModalCount > 0) {
      if (auto* gui = GameEngineService::GetGameGUI()) gui->UnRegisterGameModal(name);
      return;
    }
  }
  if (s.pauseOwnedByGui && engine) engine->Unpause();
  if (engine) engine->UnfreezeCamera();
  s.pauseOwnedByGui = false;
  if (auto* gui = GameEngineService::GetGameGUI()) gui->UnRegisterGameModal(name);
}

void GUIService::OverscanFullscreenRect(engine::GameObject* rect) {
  if (!rect) return;
  SetFullscreenOverscan(rect, FullscreenOverscanPixels);
}

}  // namespace graft
