#pragma once
// Feature phases of a run, the core's constants and the run's difficulty.
#include "core/SharedTypes.h"

namespace graft {

GRAFT_ENUM(Phases, WELCOME = 0, PROPAGANDA = 1, BOUNTIES = 2, MINERALS = 3, ALLIANCES = 4, POLICE = 5,
           POLICE_TIER_TWO = 6, POLICE_TIER_THREE = 7, END_GAME = 8, VIP_LEADERS = 9, DEMOCRATIC_INFLUENCE = 10)

struct GameConfig {
  static constexpr int monthTime = 9;  // game seconds per calendar month
  static constexpr int startAge = 40;
  static constexpr int unhealthyAge = 85;
  static constexpr float ageDeathChance = 0.2f;
  static constexpr int startCapital = 250000;
  static constexpr int maxLogSize = 300;
};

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
  static void StartWelcomePhase();
  static void Complete(Phases phase);
  static bool IsCompleted(Phases phase);
  static bool IsUnlocked(Phases phase);
  static bool Unlock(Phases phase);
  static bool Remove(Phases phase);
};

}  // namespace graft
