#pragma once
// The end-game coalition: when at most 7 countries are democratic and the player has been
// exposed more than 20 times, the last democracies unite (END_GAME), announce it once per
// run, and send a wave of choppers at the corrupted countries every 4 months, until 15 or
// more countries are democratic again; then 7 months pass before it may open again. The
// world's month step drives it (the pause counts down there).
#include <string>

#include "engine/async/Task.h"

namespace graft {

struct EndGameConfig {
  static inline int numberOfDemocraticCountriesLeft = 7;
  static inline int numberOfDemocraticCountriesToRecover = 15;
  static inline int exposedLimit = 20;
};

class EndGameService {
 public:
  static constexpr const char* EndGameNotificationGuid = "endGameGlobalEmergency";

  // Opens the phase when its conditions hold; whether the end game runs.
  static bool IsEndGame();
  // One step: ends the phase or sends a wave, and sets WorldData::pauseEndGameProcess.
  static void ProgressEndGame();
  static bool ShouldStopEndGame();
  // A wave, not awaited by the month step.
  static engine::Task<void> RunEndGame();
  static void ShowEndGameNotificationIfNeeded();
  static void ShowEndGameNotification();
  static void ShowEndGameVictoryNotification();
};

}  // namespace graft
