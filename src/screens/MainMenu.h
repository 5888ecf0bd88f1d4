#pragma once
// The full-screen menu at start-up and whenever the player leaves a game: new game (with a
// confirmation and the mode choice), resume, load, settings, credits, high scores and quit.
// Its buttons follow the engine's flags every frame; it fades in once the world is built.
#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace graft {

class LoadingText;

class MainMenu : public engine::Component {
 public:
  static constexpr const char* VersionTextObjectName = "VersionText";
  static constexpr const char* SavingText = "SAVING";
  static constexpr std::array<const char*, 7> loadingWords = {"SUBVERTING", "UNDERMINING", "TAINTING", "TWISTING",
                                                              "ESCALATING", "DECAYING",    "ACIDIFYING"};

  engine::Handle<engine::ui::Button> newGameButton, resumeButton, loadButton, quitButton, settingsButton,
      creditsButton, highscoreButton, yesSureButton, noSureButton, normalButton, hardButton;
  engine::Handle<engine::GameObject> areYouSureHolder, difficultyHolder;
  engine::Handle<LoadingText> loadingText;
  engine::Handle<engine::ui::CanvasGroup> menuCanvasGroup;
  // The line that names a failed world build.
  engine::Handle<engine::ui::Text> failureText;

  float firstFadeDuration = 0.5f;
  float showDelay = 0.4f;
  float hideDelay = 0.2f;
  float loadingStateTimer = 0;
  bool isLoadingVisualActive = false;
  bool initialLoadCompleted = false;
  bool hasPlayedInitialFade = false;

  void SetActive(bool active);
  bool IsActive() const;
  void OnNewGameClicked();
  void OnConfirmedNewGame();
  void HideNewGameDialogs();
  void StartNormalGame();
  void StartHardGame();
  void EnableResumeButton();
  void DisableResumeButton();
  void ResetLoadingText();
  void UpdateMenuStates();
  void UpdateLoadingText(bool loading, bool saving);

  // The eleven buttons, in the order of the fields.
  std::array<engine::ui::Button*, 11> Buttons() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void MakeVersionLabel();
  void ShowAreYouSure();
  void RefreshNewGameButton();
  void StartFade();
  void ShowBuildFailure(const std::string& why);
  engine::RoutineId fadeRoutine_{};
  bool fading_ = false;
  bool failureShown_ = false;
};

// Builds "GameGUI/MainMenu" under the interface root.
engine::GameObject* BuildMainMenu(engine::GameObject* gui);

}  // namespace graft
