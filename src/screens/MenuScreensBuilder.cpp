// The scenes of the main menu's pages: a full-screen backdrop with one centred panel (at
// most 1100 x 940 canvas units) holding a title, the page's content and a back button.
#include "screens/MenuScreensBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "presentation/ColorService.h"
#include "screens/CountrySubDialogsBuilder.h"
#include "screens/MenuScreens.h"
#include "screens/ScreenKit.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
constexpr ui::Color kBackdrop{0.05f, 0.03f, 0.03f, 0.98f};

struct Page {
  GameObject* root;
  GameObject* holder;
  ui::Text* title;
};

Page MakePage(GameObject* gui, const char* name, const char* title) {
  auto* backdrop = ui::CreateImage(gui, name, kBackdrop);
  backdrop->rectTransform()->Stretch(0);
  GameObject* root = backdrop->gameObject();
  root->SetActive(false);
  auto* holder = kit::Panel(root, "Holder");
  auto* fit = holder->gameObject()->AddComponent<kit::FitInParent>();
  fit->maxSize = {1100, 940};
  kit::Column(holder->gameObject(), 14, {28, 28, 20, 20});
  auto* t = kit::Label(holder->gameObject(), "Title", title, 48, ui::TextAnchor::MiddleCenter);
  t->SetBold(true);
  t->SetBestFit(true, 20, 48);
  kit::Fix(t->gameObject(), 72);
  return {root, holder->gameObject(), t};
}

ui::Button* BackButton(GameObject* holder) {
  auto* spacer = ui::CreateRect(holder, "Spacer");
  spacer->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  return kit::TextOnlyButton(holder, "BackButton", "BACK", kit::ButtonHeight);
}

ui::Text* Caption(GameObject* parent, const char* name, const char* text) {
  auto* t = kit::Label(parent, name, text, 30, ui::TextAnchor::MiddleLeft);
  kit::Fix(t->gameObject(), 44);
  return t;
}

ui::Slider* VolumeSlider(GameObject* parent, const char* name) {
  ui::Slider* s = ui::CreateSlider(parent, name);
  kit::Fix(s->gameObject(), kit::ButtonHeight);
  if (auto* handle = s->gameObject()->Find("Handle Slide Area/Handle"))
    handle->GetComponent<ui::RectTransform>()->SetSizeDelta({56, 0});
  return s;
}

// A cell of a table row: a fixed or flexible column with one text.
GameObject* Cell(GameObject* row, const char* name, const char* text, float width, ui::TextAnchor anchor) {
  auto* cell = ui::CreateRect(row, name);
  auto* le = cell->gameObject()->AddComponent<ui::LayoutElement>();
  if (width > 0) {
    le->SetMinWidth(width);
    le->SetPreferredWidth(width);
  } else {
    le->SetFlexibleWidth(1);
  }
  auto* t = kit::Label(cell->gameObject(), "Text", text, 26, anchor);
  t->SetBestFit(true, 12, 26);
  t->rectTransform()->Stretch(2);
  return cell->gameObject();
}

void TableRow(GameObject* parent, const char* name, bool header) {
  auto* row = ui::CreateRect(parent, name);
  kit::Fix(row->gameObject(), 44);
  kit::Row(row->gameObject(), 8);
  auto* pos = Cell(row->gameObject(), "PositionHolder", header ? "Position" : "", 110, ui::TextAnchor::MiddleLeft);
  Cell(row->gameObject(), "SpentHolder", header ? "Money spent" : "", -1, ui::TextAnchor::MiddleLeft);
  Cell(row->gameObject(), "DaysHolder", header ? "Days" : "", 130, ui::TextAnchor::MiddleRight);
  Cell(row->gameObject(), "HQStartHolder", header ? "Start" : "", 260, ui::TextAnchor::MiddleRight);
  if (header)
    for (GameObject* c : row->gameObject()->children())
      c->FindChild("Text")->GetComponent<ui::Text>()->SetBold(true);
  (void)pos;
}
}  // namespace

SettingsGUI* BuildSettingsGUI(GameObject* gui) {
  Page p = MakePage(gui, "SettingsGUI", "Settings");
  Caption(p.holder, "SpeedLabel", "Game speed");
  ui::Dropdown* speed = StyledDropdown(p.holder, "SpeedDropdown", 30, 420);
  Caption(p.holder, "ScenarioLabel", "Scenario for a new game");
  ui::Dropdown* scenario = StyledDropdown(p.holder, "ScenarioDropdown", 30, 360);
  ui::Text* music = Caption(p.holder, "MusicText", "Music (100%)");
  ui::Slider* musicSlider = VolumeSlider(p.holder, "MusicSlider");
  ui::Text* sound = Caption(p.holder, "SoundText", "Sound (100%)");
  ui::Slider* soundSlider = VolumeSlider(p.holder, "SoundSlider");
  auto* cheat = ui::CreateRect(p.holder, "CheatMode");
  auto* loadScenario = ui::CreateRect(p.holder, "LoadScenario");
  ui::Button* back = BackButton(p.holder);
  auto* s = p.root->AddComponent<SettingsGUI>();
  s->speedDropdown = speed;
  s->scenarioDropdown = scenario;
  s->musicText = music;
  s->musicSlider = musicSlider;
  s->soundText = sound;
  s->soundSlider = soundSlider;
  s->cheatMode = cheat->gameObject();
  s->loadScenario = loadScenario->gameObject();
  s->backButton = back;
  return s;
}

LoadGamePicker* BuildLoadGamePicker(GameObject* gui) {
  Page p = MakePage(gui, "LoadGamePicker", "Load Game (0/7)");
  auto* games = ui::CreateRect(p.holder, "Games");
  games->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  kit::Column(games->gameObject(), 10);
  // A row: its title, then load and delete; the confirmation covers the buttons.
  auto* row = ui::CreateImage(games->gameObject(), "GameTemplate", {1, 1, 1, 0.06f});
  kit::Fix(row->gameObject(), 84);
  kit::Row(row->gameObject(), 12, {14, 8, 6, 6});
  auto* title = kit::Label(row->gameObject(), "Title", "", 26, ui::TextAnchor::MiddleLeft);
  title->SetBestFit(true, 14, 26);
  title->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleWidth(1);
  kit::ImageTextButton(row->gameObject(), "LoadButton", "LOAD", kit::ButtonHeight, 170);
  kit::ImageTextButton(row->gameObject(), "DeleteButton", "DELETE", kit::ButtonHeight, 170);
  auto* sure = ui::CreateRect(row->gameObject(), "AreYouSureHolder");
  kit::Fix(sure->gameObject(), -1, 352);
  kit::Row(sure->gameObject(), 12);
  kit::ImageTextButton(sure->gameObject(), "YesSure", "DELETE!", kit::ButtonHeight, 170);
  kit::ImageTextButton(sure->gameObject(), "NoSure", "KEEP", kit::ButtonHeight, 170);
  sure->gameObject()->SetActive(false);
  ui::Button* back = BackButton(p.holder);
  auto* s = p.root->AddComponent<LoadGamePicker>();
  s->backButton = back;
  s->gamesHolder = games->gameObject();
  s->gameTemplate = row->gameObject();
  s->titleText = p.title;
  return s;
}

CreditsGUI* BuildCreditsGUI(GameObject* gui) {
  Page p = MakePage(gui, "CreditsGUI", "Credits");
  auto* contributors = ui::CreateRect(p.holder, "Contributors");
  contributors->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  auto* group = contributors->gameObject()->AddComponent<ui::CanvasGroup>();
  auto* text = kit::Label(contributors->gameObject(), "Text", "", 32, ui::TextAnchor::MiddleCenter);
  text->SetBestFit(true, 16, 32);
  text->rectTransform()->Stretch(10);
  ui::Button* back = BackButton(p.holder);
  auto* s = p.root->AddComponent<CreditsGUI>();
  s->backButton = back;
  s->contributorsCanvasGroup = group;
  return s;
}

HighscoreGUI* BuildHighscoreGUI(GameObject* gui) {
  Page p = MakePage(gui, "HighscoreGUI", "High Scores");
  auto* categories = ui::CreateRect(p.holder, "Categories");
  categories->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  kit::Column(categories->gameObject(), 18);
  auto* table = ui::CreateRect(categories->gameObject(), "CategoryTemplate");
  kit::Column(table->gameObject(), 4);
  auto* difficulty = ui::CreateRect(table->gameObject(), "Difficulty");
  kit::Fix(difficulty->gameObject(), 48);
  auto* heading = kit::Label(difficulty->gameObject(), "text", "", 34, ui::TextAnchor::MiddleLeft);
  heading->SetBold(true);
  heading->SetColor(ColorService::CashGoldColor);
  heading->rectTransform()->Stretch(0);
  TableRow(table->gameObject(), "Header", true);
  auto* list = ui::CreateRect(table->gameObject(), "List");
  kit::Column(list->gameObject(), 2);
  TableRow(list->gameObject(), "ScoreHolder", false);
  auto* none = kit::Label(p.holder, "NoAction", "No world corrupted yet. Win a run to make this list.", 32,
                          ui::TextAnchor::MiddleCenter);
  kit::Fix(none->gameObject(), 120);
  none->gameObject()->SetActive(false);
  ui::Button* back = BackButton(p.holder);
  auto* s = p.root->AddComponent<HighscoreGUI>();
  s->backButton = back;
  s->categories = categories->gameObject();
  s->categoryTemplate = table->gameObject();
  s->noAction = none->gameObject();
  return s;
}

void BuildMenuScreens(GameObject* gui) {
  BuildSettingsGUI(gui);
  BuildLoadGamePicker(gui);
  BuildCreditsGUI(gui);
  BuildHighscoreGUI(gui);
}

}  // namespace graft
