#include "core/GameStateService.h"

#include <algorithm>
#include <set>

#include "core/GameState.h"
#include "engine/core/Format.h"
#include "engine/core/Statics.h"

namespace graft {
namespace {
struct TerminalSessions {
  std::set<std::string> ids;
};
engine::StaticState<TerminalSessions> g_terminal;
}  // namespace

bool GameStateService::IsPlayable(const GameState* state) {
  if (!state || !state->playerData) return false;
  auto& done = state->playerData->completedPhases;
  if (std::find(done.begin(), done.end(), Phases::WELCOME) == done.end()) return false;
  return state->hqData && !engine::IsBlank(state->hqData->homelandFormatName);
}

bool GameStateService::IsSavable(const GameState* state) {
  return IsPlayable(state) && !IsTerminalSession(state->sessionId.value_or(""));
}

bool GameStateService::IsTerminalSession(const std::string& id) {
  return !engine::IsBlank(id) && g_terminal->ids.count(id) > 0;
}

void GameStateService::MarkSessionTerminal(const std::string& id) {
  if (!engine::IsBlank(id)) g_terminal->ids.insert(id);
}

void GameStateService::ClearTerminalSession(const std::string& id) {
  if (!engine::IsBlank(id)) g_terminal->ids.erase(id);
}

}  // namespace graft
