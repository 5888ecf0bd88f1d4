#include "narration/TutorialService.h"

#include "core/PlayerData.h"

namespace graft {

void TutorialService::ResetForNewGame(PlayerData* data) {
  if (data) data->tutorialSteps.clear();
}

void TutorialService::ResumeWithPlayerData(PlayerData*) {}

void TutorialService::BeginTutorialPhase() {}

}  // namespace graft
