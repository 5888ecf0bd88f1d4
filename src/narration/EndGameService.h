#pragma once
// The end-game coalition. (Stand-in until the narration lands: the end game never opens.)
namespace graft {

class EndGameService {
 public:
  // Opens the phase when its conditions hold; whether the end game runs.
  static bool IsEndGame();
  // One step: ends the phase or sends a wave, and sets WorldData::pauseEndGameProcess.
  static void ProgressEndGame();
};

}  // namespace graft
