#include "narration/TutorialService.h"

#include "core/records/PlayerData.h"

#include <algorithm>

#include "core/Player.h"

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
void TutorialService::ShowFirstPoliceChopperTutorial() {}

bool TutorialService::TryBeginTutorialStep(TutorialSteps step) {
  PlayerData* data = PlayerService::GetPlayerData();
  if (!data) return false;
  auto& steps = data->tutorialSteps;
  if (std::find(steps.begin(), steps.end(), step) != steps.end()) return false;
  steps.push_back(step);
  return true;
}

}  // namespace graft
