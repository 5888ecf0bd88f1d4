/*
 * Builds the interface tree in code: a canvas root carrying GameGUI, a bar along the top, a bar
 * along the bottom, a layer for the game modals, and beside that layer the welcome modal, the main
 * menu and the menu's screens. GameGUI looks objects up by path, so the names and nesting given
 * here have to agree with those paths. Taps on the pause, menu and guide buttons reach the root
 * through handles, while saving, the date and the cash have components of their own.
 */
#include "screens/GameGUIBuilder.h"

#include "core/WorldTimer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "narration/WorldEventModal.h"
#include "presentation/ColorService.h"
#include "screens/CountryModalBuilder.h"
#include "screens/EconomyClickHandler.h"
#include "screens/EndScreensBuilder.h"
#include "screens/GameGUI.h"
#include "screens/CorruptionMeter.h"
#include "screens/HQModal.h"
#include "screens/IncomeStatement.h"
#include "screens/MainMenu.h"
#include "screens/MenuScreensBuilder.h"
#include "screens/PoliceScreensBuilder.h"
#include "screens/ScreenKit.h"
#include "screens/TutorialModalBuilder.h"
#include "screens/WelcomeModal.h"
#include "screens/Widgets.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
constexpr float kBar = 96;     // height of each toolbar
constexpr float kIcon = 80;    // square toolbar buttons

// Makes a named, empty rect that fills its parent and starts inactive.
GameObject* Slot(GameObject* parent, const char* name) {
  auto* r = ui::CreateRect(parent, name);
  r->Stretch(0);
  r->gameObject()->SetActive(false);
  return r->gameObject();
}

// The label that comes with the button is removed immediately, so it is gone before the styling
// calls run and the icon added by the caller stands alone.
ui::Button* IconButton(GameObject* parent, const char* name) {
  auto* b = ui::CreateButton(parent, name, "");
  if (auto* text = b->gameObject()->FindChild("Text")) engine::Scene::DestroyImmediate(text);
  kit::FillButton(b);
  ColorService::ColorImageTextButton(b);
  kit::Fix(b->gameObject(), kIcon, kIcon);
  return b;
}

void BuildTop(GameObject* gui, GameGUI* root) {
  auto* top = ui::CreateRect(gui, "Top");
  // Anchored to both top corners with the pivot on the edge: a width of 0 means the parent's full
  // width, and the bar hangs kBar down from the top.
  top->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kBar});
  // A canvas of its own, so that its hit-testing can be switched off with the toolbar.
  top->gameObject()->AddComponent<ui::Canvas>();
  top->gameObject()->AddComponent<ui::GraphicRaycaster>();

  auto* controls = ui::CreateRect(top->gameObject(), "Controls");
  // Room for four buttons and three gaps: 4 * 80 + 3 * 10 = 350 wide. The height is the bar less
  // 16, so 96 - 16 = 80, which is one button.
  controls->Set({0, 0}, {0, 1}, {0, 0.5f}, {12, 0}, {4 * kIcon + 3 * 10, -16});
  kit::Row(controls->gameObject(), 10)->SetChildForceExpandHeight(false);
  controls->gameObject()->SetActive(false);
  ui::Button* pause = IconButton(controls->gameObject(), "PauseButton");
  kit::PauseIcon(pause->gameObject(), "Pause");
  // Resume starts hidden to match lastPauseState, which starts false; Update touches the icons
  // only when the flag differs from it.
  kit::PlayIcon(pause->gameObject(), "Resume")->SetActive(false);
  // The listener holds a handle and not the raw pointer, so a tap after the root is gone does
  // nothing.
  pause->onClick.AddListener([root = engine::Handle<GameGUI>(root)] {
    if (auto* g = root.get()) g->PauseClick();
  });
  ui::Button* menu = IconButton(controls->gameObject(), "MenuButton");
  kit::MenuIcon(menu->gameObject(), "Icon");
  menu->onClick.AddListener([root = engine::Handle<GameGUI>(root)] {
    if (auto* g = root.get()) g->ShowGameMenuOnClick();
  });
  ui::Button* guide = IconButton(controls->gameObject(), "GuideButton");
  auto* q = ui::CreateText(guide->gameObject(), "Icon", "?", 46, ui::colors::White);
  q->SetBold(true);
  q->SetAlignment(ui::TextAnchor::MiddleCenter);
  // The question mark lets taps through to the button beneath it.
  q->SetRaycastTarget(false);
  q->rectTransform()->Stretch(0);
  guide->onClick.AddListener([root = engine::Handle<GameGUI>(root)] {
    if (auto* g = root.get()) g->ShowGuideOnClick();
  });
  ui::Button* save = IconButton(controls->gameObject(), "SaveButton");
  kit::SaveIcon(save->gameObject(), "Icon");
  save->gameObject()->AddComponent<SaveClickHandler>();

  auto* timeHolder = ui::CreateRect(top->gameObject(), "TimeHolder");
  timeHolder->Set({0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {300, -16});
  auto* timer = kit::Label(timeHolder->gameObject(), "WorldTimer", "", 34, ui::TextAnchor::MiddleCenter);
  timer->rectTransform()->Stretch(6);
  timer->SetBestFit(true, 16, 34);
  // This text is itself the tap target, unlike the guide button's label, so it must take raycasts.
  // The cash text below is set up the same way.
  timer->SetRaycastTarget(true);
  timer->gameObject()->AddComponent<WorldTimer>();

  auto* economy = ui::CreateRect(top->gameObject(), "Economy");
  economy->Set({1, 0}, {1, 1}, {1, 0.5f}, {-12, 0}, {330, -16});
  auto* cash = kit::Label(economy->gameObject(), "Cash", "", 38, ui::TextAnchor::MiddleRight);
  cash->SetBold(true);
  cash->SetColor(ColorService::CashGoldColor);
  cash->SetBestFit(true, 16, 38);
  cash->SetRaycastTarget(true);
  cash->rectTransform()->Stretch(0);
  // Insets the text by 12 on the left, 16 on the right and 4 above and below. In a 330 wide holder
  // that leaves 330 - 28 = 302. Stretch has to come first, or it would overwrite these offsets.
  cash->rectTransform()->SetOffsetMin({12, 4});
  cash->rectTransform()->SetOffsetMax({-16, -4});
  cash->gameObject()->AddComponent<Economy>();
  cash->gameObject()->AddComponent<EconomyClickHandler>();
  auto* statements = ui::CreateRect(cash->gameObject(), "IncomeStatements");
  // Hangs below the cash text: anchored to its bottom edge by the strip's own top, 8 lower, 48
  // high and as wide as the text.
  statements->Set({0, 0}, {1, 0}, {0.5f, 1}, {0, -8}, {0, 48});
  IncomeStatement::BuildTemplate(statements->gameObject());
}

void BuildBottom(GameObject* gui) {
  auto* bottom = ui::CreateRect(gui, "Bottom");
  bottom->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBar});
  // Stand-ins until the meter and the message folder land: their slots.
  auto* meter = ui::CreateRect(bottom->gameObject(), "CorruptionMeter");
  meter->Set({0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {260, -16});
  BuildCorruptionMeter(meter->gameObject());
  auto* folder = ui::CreateRect(bottom->gameObject(), "MessageFolder");
  folder->Set({0, 0}, {0, 1}, {0, 0.5f}, {12, 0}, {kIcon, -16});
  folder->gameObject()->SetActive(false);
  for (const char* name : {"Debugger2", "Debugger3"}) {
    auto* t = kit::Label(bottom->gameObject(), name, "", 20, ui::TextAnchor::MiddleRight);
    // Index 8 is the digit after "Debugger". Each line is 96 - 56 = 40 high and its centre is
    // moved 20 up for '2' or 20 down for '3', so the two meet at the middle of the bar without
    // overlapping.
    t->rectTransform()->Set({1, 0}, {1, 1}, {1, 0.5f}, {-12, name[8] == '2' ? 20.0f : -20.0f}, {480, -56});
  }
}

}  // namespace

GameObject* BuildGameGUI() {
  engine::Scene::BuildBatch batch;
  ui::Canvas* canvas = ui::CreateCanvas("GameGUI", nullptr, {1920, 1080}, 0.5f);
  GameObject* gui = canvas->gameObject();
  // Added before the bars, because the buttons made in BuildTop capture a handle to it.
  auto* root = gui->AddComponent<GameGUI>();
  BuildTop(gui, root);
  BuildBottom(gui);

  auto* modalsRect = ui::CreateRect(gui, "GameModals");
  modalsRect->Stretch(0);
  GameObject* modals = modalsRect->gameObject();
  for (const char* name : {"MessageLog", "AssassinModal", "PoliceModal"}) Slot(modals, name);
  BuildTutorialModal(modals);
  WorldEventModal::Build(modals);
  BuildCountryModal(modals);
  BuildHQModal(modals);
  BuildPoliceScreens(gui, modals);
  BuildWinScreen(modals);
  BuildGameOverScreen(modals);

  // These hang from the root and not from GameModals, so they do not depend on that layer being
  // active.
  BuildWelcomeModal(gui);
  BuildMainMenu(gui);
  BuildMenuScreens(gui);
  return gui;
}

}  // namespace graft
