#pragma once
// The run's difficulty and its feature phases, kept in the current player record.
#include <functional>

#include "core/records/PhaseNames.h"

namespace graft {

class DifficultyService {
 public:
  static GameMode CurrentMode();
  static void SetCurrentMode(GameMode mode);
  static bool IsNGPlus() { return CurrentMode() == GameMode::NGPlus; }
  // Sets the current mode and the assassin tuning's mode.
  static void Apply(GameMode mode);
  static void ApplyFromPlayer();
};

// Phases live in the current player record; an unlock succeeds only the first time.
class PhaseService {
 public:
  // Opens the homeland pick, the screen that registered itself for the welcome phase.
  static void StartWelcomePhase();
  static void SetWelcomeScreen(std::function<void()> show);
  static void Complete(Phases phase);
  static bool IsCompleted(Phases phase);
  static bool IsUnlocked(Phases phase);
  static bool Unlock(Phases phase);
  static bool Remove(Phases phase);
};

}  // namespace graft
