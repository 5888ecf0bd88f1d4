#include "screens/GameGUI.h"

#include "core/EconomyService.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/UiText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "presentation/NotificationService.h"

namespace graft {
namespace {
void SetActiveAt(const char* path, bool active) {
  if (auto* go = engine::Scene::Find(path)) go->SetActive(active);
}
}  // namespace

void GameGUI::Awake() { GUIService::SetInterfaceRoot(this); }
void GameGUI::Start() { ToggleGameMenu(true); }
void GameGUI::OnDestroy() { GUIService::ClearInterfaceRoot(this); }

void GameGUI::RegisterGameModal(const std::string&) { ++openModals_; }

void GameGUI::UnRegisterGameModal(const std::string&) {
  if (openModals_ > 0) --openModals_;
  ModalClosed();
}

void GameGUI::ModalClosed() { NotificationService::DisplayNextIfNotBusy(); }

void GameGUI::ToggleGameMenu(bool show) {
  menuShown_ = show;
  if (show) {
    HideTopToolbar();
    HideBottomToolbar();
    if (auto* e = GameEngine::Instance()) e->FreezeCamera();
    SetActiveAt("GameGUI/MainMenu", true);
    GUIService::ModalOpened("MainMenu");
  } else {
    SetActiveAt("GameGUI/MainMenu", false);
    GUIService::ModalClosed("MainMenu");
  }
}

void GameGUI::TogglePanel(const char* name, bool show, bool& shown) {
  if (show == shown) return;
  shown = show;
  SetActiveAt((std::string("GameGUI/") + name).c_str(), show);
  if (show) {
    if (auto* e = GameEngine::Instance()) e->FreezeCamera();
    GUIService::ModalOpened(name);
  } else {
    GUIService::ModalClosed(name);
  }
}

void GameGUI::ToggleSettings(bool show) {
  if (show) {
    HideTopToolbar();
    HideBottomToolbar();
  }
  TogglePanel("SettingsGUI", show, settingsShown_);
}
void GameGUI::ToggleLoadGamePicker(bool show) { TogglePanel("LoadGamePicker", show, loadPickerShown_); }
void GameGUI::ToggleCredits(bool show) { TogglePanel("CreditsGUI", show, creditsShown_); }
void GameGUI::ToggleHighscore(bool show) { TogglePanel("HighscoreGUI", show, highscoreShown_); }

namespace {
// The cash and date texts, and whether they take taps.
void EnableTopTexts(bool on) {
  for (const char* name : {"Cash", "WorldTimer"})
    if (auto* go = engine::Scene::FindByName(name))
      if (auto* text = go->GetComponent<engine::ui::Text>()) {
        text->SetEnabled(on);
        text->SetRaycastTarget(on);
      }
}
}  // namespace

void GameGUI::ShowTopToolbar() {
  SetActiveAt("GameGUI/Top/Controls", true);
  EnableTopTexts(true);
}

void GameGUI::HideTopToolbar() {
  SetActiveAt("GameGUI/Top/Controls", false);
  EnableTopTexts(false);
  if (auto* label = engine::Scene::Find("GameGUI/IncomeStatement")) engine::Scene::Destroy(label);
}

void GameGUI::ShowBottomToolbar() {
  SetActiveAt("GameGUI/Bottom/CorruptionMeter", true);
  SetActiveAt("GameGUI/Bottom/MessageFolder", true);
}

void GameGUI::HideBottomToolbar() {
  SetActiveAt("GameGUI/Bottom/CorruptionMeter", false);
  SetActiveAt("GameGUI/Bottom/MessageFolder", false);
}

void GameGUI::HideAllGameMessages() {
  NotificationService::HideAllNotifications();
  for (const char* path :
       {"GameGUI/GameModals/WorldEvent", "GameGUI/GameModals/MessageLog", "GameGUI/GameModals/TutorialModal",
        "GameGUI/GameModals/AssassinModal", "GameGUI/GameModals/PoliceModal", "GameGUI/GameModals/CountryModal",
        "GameGUI/GameModals/HQModal"})
    SetActiveAt(path, false);
}

void GameGUI::Reset() {
  HideAllGameMessages();
  NotificationService::Reset();
}

void GameGUI::ResetGUI() { EconomyService::WipeIncomeStatements(); }

void GameGUI::showDebugger2(const std::string& text) {
  if (auto* go = engine::Scene::Find("GameGUI/Bottom/Debugger2")) SetObjectText(go, text);
}

void GameGUI::showDebugger3(const std::string& text) {
  if (auto* go = engine::Scene::Find("GameGUI/Bottom/Debugger3")) SetObjectText(go, text);
}

}  // namespace graft
