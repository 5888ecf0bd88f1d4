/*
 * Keeps the count of open modals, the pause icons and the two toolbars in step, and switches
 * between the menu and its full-screen panels. Openings and closings arrive through
 * RegisterGameModal and UnRegisterGameModal, which keep one total and one count per name; the
 * toggles read the count by name to tell whether a request changes anything. Awake publishes this
 * object as the interface root and fills the empty handles, then Start fetches the icons and opens
 * the menu. Later pause changes are picked up by polling in Update.
 */
#include "screens/GameGUI.h"

#include "core/EconomyService.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/UiText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "operations/AttentionArrow.h"
#include "presentation/NotificationService.h"
#include "screens/MainMenu.h"
#include "screens/MenuScreens.h"
#include "screens/ScreenPaths.h"
#include "screens/TutorialModal.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
GameObject* At(std::string_view path) { return engine::Scene::Find(path); }
void SetActiveAt(std::string_view path, bool active) {
  if (auto* go = At(path)) go->SetActive(active);
}
// The cash and date texts show and take taps only with the toolbar.
void EnableTopTexts(bool on) {
  // Switches the Text component and not its object, so the object and its other components stay
  // active while the toolbar is hidden.
  for (std::string_view path : {paths::Cash, paths::WorldTimer})
    if (auto* go = At(path))
      if (auto* text = go->GetComponent<ui::Text>()) text->SetEnabled(on);
  if (auto* top = At(paths::Top))
    if (auto* raycaster = top->GetComponent<ui::GraphicRaycaster>()) raycaster->SetEnabled(on);
}
// The name a modal registers under: its object's.
std::string RegisteredName(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }
}  // namespace

void GameGUI::Awake() {
  GUIService::SetInterfaceRoot(this);
  if (!gameMenuModal) gameMenuModal = At(paths::MainMenu);
  if (!settingsGUI) settingsGUI = At(paths::SettingsGUI);
  if (!loadGamePicker) loadGamePicker = At(paths::LoadGamePicker);
  if (!highscoreGUI) highscoreGUI = At(paths::HighscoreGUI);
  if (!creditsGUI) creditsGUI = At(paths::CreditsGUI);
  if (!bottom) bottom = At(paths::Bottom);
}

void GameGUI::OnDestroy() { GUIService::ClearInterfaceRoot(this); }

void GameGUI::Start() {
  pauseIcon = At(paths::PauseIcon);
  resumeIcon = At(paths::ResumeIcon);
  ToggleGameMenu(true);
}

// Compares the engine's flag with the last one seen, so a pause made elsewhere than in PauseClick
// also reaches the icons. A missing engine counts as not paused.
void GameGUI::Update() {
  GameEngine* e = GameEngineService::Engine();
  const bool paused = e && e->IsPaused;
  if (paused != lastPauseState) {
    UpdatePauseUI(paused);
    lastPauseState = paused;
  }
}

void GameGUI::RegisterGameModal(const std::string& name) {
  ++_gameModalsOpenCount;
  ++openByName_[name];
}

// The total stops at zero, and a name is erased once its count gets there, so OpenCount returns 0
// for it. Two openings of one name need two closings. The next queued message is asked for on each
// call.
void GameGUI::UnRegisterGameModal(const std::string& name) {
  if (_gameModalsOpenCount > 0) --_gameModalsOpenCount;
  if (auto it = openByName_.find(name); it != openByName_.end() && --it->second <= 0) openByName_.erase(it);
  ModalClosed();
}

int GameGUI::OpenCount(const std::string& name) const {
  auto it = openByName_.find(name);
  return it == openByName_.end() ? 0 : it->second;
}

void GameGUI::ModalClosed() { NotificationService::DisplayNextIfNotBusy(); }

bool GameGUI::IsMenuShown() const { return gameMenuModal && gameMenuModal->activeSelf(); }

void GameGUI::ToggleGameMenu(bool active) {
  if (active) {
    HideTopToolbar();
    HideBottomToolbar();
  }
  GameObject* menu = gameMenuModal.get();
  // Shown here means active and counted, so a menu object that is active but not yet registered
  // still goes through MainMenu::SetActive when Start asks for it.
  if (auto* m = menu ? menu->GetComponent<MainMenu>() : nullptr) {
    // Showing a shown menu, or hiding a hidden one, must not count it twice.
    if (active != (menu->activeSelf() && OpenCount("MainMenu") > 0)) m->SetActive(active);
  }
}

// The count under `name` decides whether the panel is already in the wanted state, so `name` must
// be the one its openings are registered under. A panel with a MenuScreen is handed to that
// component; the activation and reporting below serve panels without one.
void GameGUI::TogglePanel(engine::Handle<GameObject>& panel, const char* name, bool show) {
  GameObject* go = panel.get();
  if (!go || show == (OpenCount(name) > 0)) return;
  if (auto* screen = go->GetComponent<MenuScreen>()) {
    screen->SetActive(show);
    return;
  }
  go->SetActive(show);
  if (show) {
    GUIService::OverscanFullscreenRect(go);
    GUIService::ModalOpened(name);
  } else {
    GUIService::ModalClosed(name);
  }
}

void GameGUI::ToggleSettings(bool active) {
  if (active) {
    HideTopToolbar();
    HideBottomToolbar();
  }
  TogglePanel(settingsGUI, "SettingsGUI", active);
}
void GameGUI::ToggleLoadGamePicker(bool active) { TogglePanel(loadGamePicker, "LoadGamePicker", active); }
void GameGUI::ToggleCredits(bool active) { TogglePanel(creditsGUI, "CreditsGUI", active); }
void GameGUI::ToggleHighscore(bool active) { TogglePanel(highscoreGUI, "HighscoreGUI", active); }

void GameGUI::ShowTopToolbar() {
  SetActiveAt(paths::Controls, true);
  UpdatePauseUI();
  EnableTopTexts(true);
}

void GameGUI::HideTopToolbar() {
  SetActiveAt(paths::Controls, false);
  EnableTopTexts(false);
  // Destroyed and not just hidden, so showing the toolbar again does not bring the label back.
  if (auto* label = At(paths::StrayIncomeStatement)) engine::Scene::Destroy(label);
}

void GameGUI::ShowBottomToolbar() {
  SetActiveAt(paths::CorruptionMeter, true);
  SetActiveAt(paths::MessageFolder, true);
}

void GameGUI::HideBottomToolbar() {
  SetActiveAt(paths::CorruptionMeter, false);
  SetActiveAt(paths::MessageFolder, false);
}

void GameGUI::HideAllGameMessages() {
  NotificationService::HideAllNotifications();
  for (std::string_view path : paths::HiddenGameModals) {
    GameObject* go = At(path);
    if (!go) continue;
    go->SetActive(false);  // a modal that closes itself when hidden reports here already
    // The name is the part after the last slash. A path without a slash is used whole, because
    // npos + 1 wraps to 0.
    const std::string name = RegisteredName(path);
    // The count is read after the object is hidden, so closings the modal reported itself are not
    // reported twice. With two openings left over, two closings are sent.
    for (int open = OpenCount(name); open > 0; --open) GUIService::ModalClosed(name);
  }
}

// Notifications are reset last: a closing counted on the way asks for the next queued message, and
// the reset has to follow that.
void GameGUI::Reset() {
  HideAllGameMessages();
  AttentionArrowService::Clear();
  NotificationService::Reset();
}

void GameGUI::ResetGUI() { EconomyService::WipeIncomeStatements(); }

void GameGUI::PauseClick() {
  GameEngineService::TogglePause();
  UpdatePauseUI();
}

// A tap on the menu button is ignored while a modal is counted as open.
void GameGUI::ShowGameMenuOnClick() {
  if (_gameModalsOpenCount <= 0) ToggleGameMenu(true);
}

void GameGUI::ShowGuideOnClick() {
  GameObject* guide = At(paths::TutorialModal);
  if (!guide) return;
  guide->SetActive(true);
  if (auto* modal = guide->GetComponent<TutorialModal>()) modal->Show(guide);
}

// An empty handle is skipped, so a call made before the icons are fetched changes nothing.
void GameGUI::UpdatePauseUI(bool isStopped) {
  if (auto* p = pauseIcon.get()) p->SetActive(!isStopped);
  if (auto* r = resumeIcon.get()) r->SetActive(isStopped);
}

void GameGUI::UpdatePauseUI() {
  GameEngine* e = GameEngineService::Engine();
  UpdatePauseUI(e && e->IsPaused);
}

void GameGUI::showDebugger2(const std::string& text) {
  if (auto* b = bottom.get()) b->SetActive(true);
  SetObjectText(At(paths::Debugger2), text);
}

void GameGUI::showDebugger3(const std::string& text) {
  if (auto* b = bottom.get()) b->SetActive(true);
  SetObjectText(At(paths::Debugger3), text);
}

// Hides the whole bottom bar, so the meter and the message folder under it disappear too. The text
// argument is ignored.
void GameGUI::hideDebugger(const std::string&) {
  if (auto* b = bottom.get()) b->SetActive(false);
}

}  // namespace graft
