#pragma once
// What the core needs of the tutorial. (Stand-in until the narration lands.)
namespace graft {

struct PlayerData;

class TutorialService {
 public:
  static void ResetForNewGame(PlayerData* data);
  static void ResumeWithPlayerData(PlayerData* data);
  // The first tutorial memo of a new run, once the homeland is picked.
  static void BeginTutorialPhase();
};

}  // namespace graft
