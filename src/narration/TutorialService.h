#pragma once
// What the core and the world need of the tutorial. (Stand-in until the narration lands:
// no memo is shown.)
#include <string>

#include "core/records/TutorialSteps.h"

namespace graft {

class Country;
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
  static void ShowLowDisciplineTutorial(Country* country, int monthsUntilLost);
  static void ShowAllianceTutorial(const std::string& allianceDisplayName);
  // The memo on the first chopper of a run.
  static void ShowFirstPoliceChopperTutorial();
  // True, and the step recorded, only the first time in a run.
  static bool TryBeginTutorialStep(TutorialSteps step);
};

}  // namespace graft
