/*
 * Keeps one shared record of the open modal count, the pause's owner and the registered interface
 * root, and drives the engine from it. Calls to ModalOpened and ModalClosed must pair up, which
 * ModalReport sees to for its users. Engine and root may each be null; their part is then skipped
 * while the count still moves.
 */
#include "core/GUIService.h"

#include "core/GameEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "core/RectLayout.h"

namespace graft {
namespace {
struct GuiState {
  int blockingModalCount = 0;
  bool pauseOwnedByGui = false;
  InterfaceRoot* root = nullptr;
};
engine::StaticState<GuiState> g_gui;
}  // namespace

void GUIService::SetInterfaceRoot(InterfaceRoot* root) { g_gui->root = root; }
void GUIService::ClearInterfaceRoot(InterfaceRoot* root) {
  // A root that clears itself late must not wipe out a successor that has already registered.
  if (g_gui->root == root) g_gui->root = nullptr;
}
InterfaceRoot* GUIService::GetInterfaceRoot() { return g_gui->root; }
bool GUIService::OverlayIsActive() { return g_gui->root && g_gui->root->OverlayIsActive(); }

int GUIService::BlockingModalCount() { return g_gui->blockingModalCount; }
bool GUIService::PauseOwnedByGui() { return g_gui->pauseOwnedByGui; }

void GUIService::ModalOpened(const std::string& name) {
  auto& s = *g_gui;
  GameEngine* engine = GameEngineService::Engine();
  if (s.blockingModalCount > 0) {
    ++s.blockingModalCount;
  } else {
    // Only the first modal decides ownership: if the game was already paused, this is false and
    // the last close leaves it paused.
    s.pauseOwnedByGui = engine && !engine->IsPaused;
    if (engine && !engine->IsPaused) engine->Pause();
    s.blockingModalCount = 1;
  }
  if (engine) engine->FreezeCamera();
  if (auto* gui = g_gui->root) gui->RegisterGameModal(name);
}

void GUIService::ModalClosed(const std::string& name) {
  auto& s = *g_gui;
  GameEngine* engine = GameEngineService::Engine();
  // Going from 2 to 1 returns early; going from 1 to 0 reaches the release below. An unmatched
  // close at 0 gets there too, but finds no owned pause to lift.
  if (s.blockingModalCount == 0) {
    engine::Log::Warning("ModalClosed called for " + name + ", but no blocking modals were registered.");
  } else {
    --s.blockingModalCount;
    if (s.blockingModalCount > 0) {
      if (auto* gui = g_gui->root) gui->UnRegisterGameModal(name);
      return;
    }
  }
  if (s.pauseOwnedByGui && engine) engine->Unpause();
  if (engine) engine->UnfreezeCamera();
  s.pauseOwnedByGui = false;
  if (auto* gui = g_gui->root) gui->UnRegisterGameModal(name);
}

void GUIService::OverscanFullscreenRect(engine::GameObject* rect) {
  if (!rect) return;
  SetFullscreenOverscan(rect, FullscreenOverscanPixels);
}

}  // namespace graft
