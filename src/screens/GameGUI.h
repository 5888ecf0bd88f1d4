#pragma once
// The in-game interface root on "GameGUI": its count of open game modals (which blocks world
// taps and lets the next queued message show on each closing), the toolbars, and the
// resets the core calls.
#include <string>

#include "engine/scene/Component.h"

namespace graft {

class GameGUI : public engine::Component {
 public:
  bool OverlayIsActive() const { return openModals_ > 0; }
  int OpenModalCount() const { return openModals_; }
  void RegisterGameModal(const std::string& name);
  void UnRegisterGameModal(const std::string& name);
  void ModalClosed();
  void ToggleGameMenu(bool show);
  void ShowTopToolbar();
  void HideTopToolbar();
  void ShowBottomToolbar();
  void HideBottomToolbar();
  void HideAllGameMessages();
  void Reset();
  void ResetGUI();
  void showDebugger2(const std::string& text);
  void showDebugger3(const std::string& text);

 protected:
  void Start() override;

 private:
  int openModals_ = 0;
  bool menuShown_ = false;
};

}  // namespace graft
