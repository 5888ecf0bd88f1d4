/*
 * Passes sound, world-reset and leader requests on to their services, while input blocks and mega
 * message texts are only recorded in one shared static state that the query methods read back.
 * Closing message panels works on the live scene instead.
 */
#include "core/SessionHooks.h"

#include <set>

#include "engine/core/Statics.h"
#include "engine/scene/Scene.h"
#include "presentation/AudioService.h"
#include "presentation/NotificationPanels.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
struct HookState {
  // A set, so blocking the same key twice still takes one EnableInput to lift, and one key's block
  // never affects another's.
  std::set<std::string> inputBlocks;
  std::vector<std::string> megaMessages;
};
engine::StaticState<HookState> g_hooks;
}  // namespace

void SessionHooks::DisableInput(const std::string& key) { g_hooks->inputBlocks.insert(key); }
void SessionHooks::EnableInput(const std::string& key) { g_hooks->inputBlocks.erase(key); }
bool SessionHooks::IsInputBlocked(const std::string& key) { return g_hooks->inputBlocks.count(key) > 0; }

void SessionHooks::StopAllControlledSfx() { AudioService::StopAllControlledSFX(); }
void SessionHooks::SetMusicDuckedForFocusedSfx(bool) {}
void SessionHooks::PlayControlledSfx(const std::string& key, float volume) { AudioService::PlayControlledSFX(key, volume); }
void SessionHooks::StopMusic() {}
void SessionHooks::PlayGameOver() { AudioService::PlayGameOver(); }
void SessionHooks::PlayMusicTheme(const std::string& theme) { AudioService::PlayTheme(theme, 0.0f); }

engine::Task<void> SessionHooks::FrameWorldAsync() { co_return; }

void SessionHooks::CreateMegaMessage(const std::string& text, PoliticalState, bool) {
  g_hooks->megaMessages.push_back(text);
}
// Hands out the live list, so a later CreateMegaMessage can invalidate iterators a caller still
// holds.
const std::vector<std::string>& SessionHooks::MegaMessagesShown() { return g_hooks->megaMessages; }

engine::Task<void> SessionHooks::ResetWorldAsync() { co_await WorldService::ResetWorld(); }

void SessionHooks::CorruptLeaderOf(const std::string& formatName) {
  // A name without a leader is ignored.
  if (auto* leader = WorldLeaderService::GetWorldLeader(formatName))
    leader->ChangePoliticalState(PoliticalState::CORRUPTED);
}

int SessionHooks::CloseShownMessagePanels() {
  auto* gui = engine::Scene::Find("GameGUI");
  if (!gui) return 0;
  int closed = 0;
  for (auto* panel : gui->GetComponentsInChildren<NotificationBase>(true)) {
    // Panels hidden themselves or through an inactive parent are passed over, as are those not
    // registered as notifications, so the result counts just the panels told to hide.
    if (!panel->gameObject()->activeInHierarchy() || !panel->IsRegisteredAsNotification()) continue;
    panel->Hide();
    ++closed;
  }
  return closed;
}
int SessionHooks::AnswerShownWorldEvent() { return 0; }

}  // namespace graft
