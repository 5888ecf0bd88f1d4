#pragma once
// What the core and the world need of the tutorial. (Stand-in until the narration lands:
// no memo is shown.)
#include <string>

namespace graft {

struct PlayerData;

class TutorialService {
 public:
  static void ResetForNewGame(PlayerData* data);
  static void ResumeWithPlayerData(PlayerData* data);
  // The first tutorial memo of a new run, once the homeland is picked.
  static void BeginTutorialPhase();
  // One-time memos; each shows at most once per run.
  static void ShowDemocraticInfluenceTutorial(const std::string& countryName);
  static void ShowWorldAggressionTutorial();
};

}  // namespace graft
