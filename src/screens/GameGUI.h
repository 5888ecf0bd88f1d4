#pragma once
// The in-game interface root on "GameGUI": its count of open game modals (which blocks world
// taps and lets the next queued message show on each closing), the toolbars, and the
// resets the core calls.
#include <string>

#include "core/GUIService.h"
#include "engine/scene/Component.h"

namespace graft {

class GameGUI : public engine::Component, public InterfaceRoot {
 public:
  bool OverlayIsActive() const override { return openModals_ > 0; }
  int OpenModalCount() const { return openModals_; }
  void RegisterGameModal(const std::string& name) override;
  void UnRegisterGameModal(const std::string& name) override;
  void ModalClosed();
  void ToggleGameMenu(bool show);
  void ShowTopToolbar();
  void HideTopToolbar();
  void ShowBottomToolbar();
  void HideBottomToolbar();
  void HideAllGameMessages();
  // The main menu's panels (blocking screens under "GameGUI/<name>"): SettingsGUI,
  // LoadGamePicker, CreditsGUI, HighscoreGUI.
  void ToggleSettings(bool show);
  void ToggleLoadGamePicker(bool show);
  void ToggleCredits(bool show);
  void ToggleHighscore(bool show);
  bool IsMenuShown() const { return menuShown_; }
  void Reset();
  void ResetGUI();
  void showDebugger2(const std::string& text);
  void showDebugger3(const std::string& text);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void TogglePanel(const char* name, bool show, bool& shown);
  int openModals_ = 0;
  bool menuShown_ = false;
  bool settingsShown_ = false, loadPickerShown_ = false, creditsShown_ = false, highscoreShown_ = false;
};

}  // namespace graft
