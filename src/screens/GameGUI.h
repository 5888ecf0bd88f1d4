#pragma once
// The in-game interface root on "GameGUI": the two toolbars, the pause icons that follow
// the engine's pause flag, the count of open game modals (which blocks world taps and lets
// the next queued message show on each closing) and the switching between the menu's
// full-screen screens.
#include <map>
#include <string>

#include "core/GUIService.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace graft {

class GameGUI : public engine::Component, public InterfaceRoot {
 public:
  engine::Handle<engine::GameObject> bottom, gameMenuModal, settingsGUI, loadGamePicker, highscoreGUI, creditsGUI;
  engine::Handle<engine::GameObject> pauseIcon, resumeIcon;
  bool lastPauseState = false;

  void RegisterGameModal(const std::string& name) override;
  void UnRegisterGameModal(const std::string& name) override;
  void ModalClosed();
  bool OverlayIsActive() const override { return _gameModalsOpenCount > 0; }
  bool IsGameModalActive() const { return _gameModalsOpenCount > 0; }
  int OpenModalCount() const { return _gameModalsOpenCount; }
  // How many openings under `name` are not closed yet.
  int OpenCount(const std::string& name) const;

  void ToggleGameMenu(bool active);
  void ToggleSettings(bool active);
  void ToggleLoadGamePicker(bool active);
  void ToggleCredits(bool active);
  void ToggleHighscore(bool active);
  bool IsMenuShown() const;
  void ShowTopToolbar();
  void HideTopToolbar();
  void ShowBottomToolbar();
  void HideBottomToolbar();
  // Hides the messages and the game modals. A modal open at that moment is reported
  // closed, so the count cannot stay up with nothing left to close.
  void HideAllGameMessages();
  void Reset();
  void ResetGUI();
  void PauseClick();
  void ShowGameMenuOnClick();
  void ShowGuideOnClick();
  void UpdatePauseUI(bool isStopped);
  void UpdatePauseUI();
  void showDebugger2(const std::string& debuggerText);
  void showDebugger3(const std::string& debuggerText);
  void hideDebugger(const std::string& debuggerText);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void TogglePanel(engine::Handle<engine::GameObject>& panel, const char* name, bool show);
  int _gameModalsOpenCount = 0;
  std::map<std::string, int> openByName_;
};

}  // namespace graft
