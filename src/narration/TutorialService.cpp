#include "narration/TutorialService.h"

#include "core/records/PlayerData.h"

namespace graft {

void TutorialService::ResetForNewGame(PlayerData* data) {
  if (data) data->tutorialSteps.clear();
}

void TutorialService::ResumeWithPlayerData(PlayerData*) {}
void TutorialService::ShowDemocraticInfluenceTutorial(const std::string&) {}
void TutorialService::ShowWorldAggressionTutorial() {}
void TutorialService::ShowLowDisciplineTutorial(Country*, int) {}
void TutorialService::ShowAllianceTutorial(const std::string&) {}

void TutorialService::BeginTutorialPhase() {}

}  // namespace graft
