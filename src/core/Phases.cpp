/*
 * Keeps the run's difficulty in static state and edits the phase lists of the current player
 * record. PhaseService looks the record up anew for each operation, so without a record the
 * queries answer false and changes do nothing. Unlocked and completed phases are separate lists:
 * Unlock and Remove touch only the first, Complete only the second.
 */
#include "core/Phases.h"

#include <algorithm>

#include "core/Player.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/scene/Scene.h"
#include "core/records/AssassinConfig.h"

namespace graft {
namespace {
struct DifficultyState {
  GameMode mode = GameMode::Normal;
};
engine::StaticState<DifficultyState> g_difficulty;
}  // namespace

GameMode DifficultyService::CurrentMode() { return g_difficulty->mode; }
void DifficultyService::SetCurrentMode(GameMode mode) { g_difficulty->mode = mode; }

// Updates both holders of the mode together; SetCurrentMode changes only the static one and leaves
// AssassinConfig as it was.
void DifficultyService::Apply(GameMode mode) {
  g_difficulty->mode = mode;
  AssassinConfig::SetMode(mode);
  engine::Log::Info("Difficulty mode applied: " + std::string(engine::EnumName(mode)));
}

void DifficultyService::ApplyFromPlayer() {
  auto* data = PlayerService::GetPlayerData();
  // Without a player record the run counts as Normal.
  Apply(data ? data->gameMode : GameMode::Normal);
}

namespace {
struct WelcomeScreenState {
  std::function<void()> show;
};
engine::StaticState<WelcomeScreenState> g_welcomeScreen;
}  // namespace

void PhaseService::SetWelcomeScreen(std::function<void()> show) { g_welcomeScreen->show = std::move(show); }

void PhaseService::StartWelcomePhase() {
  // Calling an empty std::function throws, so the phase does nothing until a screen is registered.
  if (g_welcomeScreen->show) g_welcomeScreen->show();
}

void PhaseService::Complete(Phases phase) {
  auto* data = PlayerService::GetPlayerData();
  if (!data) return;
  auto& list = data->completedPhases;
  // Completing a phase twice leaves one entry.
  if (std::find(list.begin(), list.end(), phase) == list.end()) list.push_back(phase);
}

bool PhaseService::IsCompleted(Phases phase) {
  auto* data = PlayerService::GetPlayerData();
  if (!data) return false;
  auto& list = data->completedPhases;
  return std::find(list.begin(), list.end(), phase) != list.end();
}

bool PhaseService::IsUnlocked(Phases phase) {
  auto* data = PlayerService::GetPlayerData();
  if (!data) return false;
  auto& list = data->unlockedPhases;
  return std::find(list.begin(), list.end(), phase) != list.end();
}

bool PhaseService::Unlock(Phases phase) {
  auto* data = PlayerService::GetPlayerData();
  // False covers both a missing record and a phase already in the list, so a caller can tie a
  // one-time reaction to true.
  if (!data || IsUnlocked(phase)) return false;
  data->unlockedPhases.push_back(phase);
  engine::Log::Info("<color=green>[PhaseService]</color> Phase UNLOCKED: " + std::string(engine::EnumName(phase)));
  return true;
}

bool PhaseService::Remove(Phases phase) {
  auto* data = PlayerService::GetPlayerData();
  if (!data) return false;
  auto& list = data->unlockedPhases;
  auto it = std::find(list.begin(), list.end(), phase);
  if (it == list.end()) return false;
  list.erase(it);
  engine::Log::Info("<color=red>[PhaseService]</color> Phase REMOVED: " + std::string(engine::EnumName(phase)));
  return true;
}

}  // namespace graft
