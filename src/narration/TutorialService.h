#pragma once
// The employer's tutorial memos, each at most once per run: the steps begun are kept in the
// player record. A new run opens with the welcome memo, then (after 6 real seconds with all
// input blocked, while the tutorial is on) the world colours memo; day 15 runs eight
// monthly checks; other parts trigger the one-shot memos when they become relevant. A memo
// with the tutorial flag is stored but not shown while the "tutorial" preference is "no".
#include <string>

#include "core/records/TutorialSteps.h"
#include "engine/async/Task.h"

namespace graft {

class Country;
struct PlayerData;

class TutorialService {
 public:
  static constexpr float GameMusicWelcomeFadeSeconds = 8.0f;
  static constexpr float WorldColorsTutorialDelaySeconds = 6.0f;
  static constexpr const char* WorldColorsTutorialBlockerName = "WorldColorsTutorialDelay";
  static constexpr int GeneralDoubleTouchReminderMonth = 36;
  static constexpr const char* GeneralDoubleTouchReminderGuid = "doubleTouchGeneralReminder";

  static void ResetForNewGame(PlayerData* data);
  static void ResumeWithPlayerData(PlayerData* data);
  // True only when the step was not begun before; it is then recorded.
  static bool TryBeginTutorialStep(TutorialSteps step);
  // The welcome sequence, once the homeland is picked.
  static void BeginTutorialPhase();
  static void OnWelcomeIntroductionFinished();
  static void ShowWorldColorsTutorial();
  static void RunMonthlyChecks();
  static void ShowFirstPoliceChopperTutorial();
  static void ShowLowDisciplineTutorial(Country* country, int monthsUntilLost);
  static void ShowDemocraticInfluenceTutorial(const std::string& threatenedCountry);
  static void ShowWorldAggressionTutorial();
  static void CheckHQPipes(int monthsSinceStart);
  static void CheckDoubleTapCorrupt(int monthsSinceStart);
  static void CheckDoubleTapAssassinate(int monthsSinceStart);
  static void CheckDoubleTapBuild(int monthsSinceStart);
  static void CheckGeneralDoubleTouchReminder(int monthsSinceStart);
  static void CheckNoUpgradesBought(int monthsSinceStart);
  static void CheckPlantLeader();
  static void ShowAllianceTutorial(const std::string& allianceName);

 private:
  static engine::Task<void> WelcomeFinishedAsync();
};

}  // namespace graft
