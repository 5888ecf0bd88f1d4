/*
 * Lets the player choose a starting country, then begins the new game or abandons it. Awake wires
 * the widgets and gives the phase service a callback that calls Show, and Show starts an
 * asynchronous fill of the dropdown. The text of an option is also the key to its country record,
 * so a change of the dropdown looks up that text and sets pickedHomeland, the value
 * StartCorrupting acts on. The function at the end builds the widgets and hands them to the
 * component.
 */
#include "screens/WelcomeModal.h"

#include <algorithm>

#include "core/DataManagerService.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/Phases.h"
#include "core/Player.h"
#include "core/records/PlayerPreferences.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "narration/TutorialService.h"
#include "presentation/BubbleService.h"
#include "presentation/CameraService.h"
#include "presentation/ColorService.h"
#include "screens/GameGUI.h"
#include "screens/ScreenKit.h"
#include "world/Continent.h"
#include "world/ContinentService.h"
#include "core/records/CountryConfig.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

// The keys are compared with a country's formatName, not its shown name. A match here wins over
// the difficulty of the continent.
const std::map<std::string, ContinentDifficulties> WelcomeModal::CountryDifficultyOverrides = {
    {"CUBA", ContinentDifficulties::HARD}, {"MIDDLEEAST", ContinentDifficulties::EASY}};

void WelcomeModal::Awake() {
  // The phase service keeps this callback outside the modal, so it captures a handle and not the
  // bare pointer. Once the modal is destroyed the handle gives null and the call does nothing.
  engine::Handle<WelcomeModal> self(this);
  PhaseService::SetWelcomeScreen([self] {
    if (auto* modal = self.get()) modal->Show();
  });
  // Each flag is set together with its listener, so a second run of Awake cannot make one click
  // act twice. A widget that is absent leaves its flag false.
  if (auto* d = dropdown.get(); d && !_dropdownWired) {
    _dropdownWired = true;
    d->onValueChanged.AddListener([this](int v) { ChangingHomeLand(v); });
  }
  if (auto* b = startCorruptingButton.get(); b && !_startButtonWired) {
    _startButtonWired = true;
    b->onClick.AddListener([this] { StartCorrupting(); });
  }
  if (auto* b = cancelButton.get(); b && !_cancelButtonWired) {
    _cancelButtonWired = true;
    b->onClick.AddListener([this] { Cancel(); });
  }
  if (auto* t = tutorialToggle.get(); t && !_tutorialToggleWired) {
    _tutorialToggleWired = true;
    t->onValueChanged.AddListener([this](bool on) { OnTutorialToggleChanged(on); });
  }
  ColorService::ColorImageTextButton(startCorruptingButton.get());
  ColorService::ColorImageTextButton(cancelButton.get());
  ColorService::ColorDropdown(dropdown.get());
  ColorService::ColorScrollbar(scrollbarHomeland.get());
  if (auto* d = dropdown.get()) {
    // The option texts carry colour tags. Both the caption and the item label need rich text, or
    // the player would read the tags themselves.
    if (auto* caption = d->captionText()) caption->SetSupportRichText(true);
    if (auto* templ = d->templateRect())
      if (GameObject* label = templ->gameObject()->Find("Viewport/Content/Item/Item Label"))
        if (auto* t = label->GetComponent<ui::Text>()) t->SetSupportRichText(true);
  }
}

void WelcomeModal::Show(GameObject*) {
  // Calling Show twice reports one opening, which matches the one ModalClosed that Hide sends.
  if (!shown_) {
    shown_ = true;
    GUIService::ModalOpened("WelcomeModal");
  }
  gameObject()->SetActive(true);
  // Set without notifying, because the value comes from the preferences and a notification would
  // have OnTutorialToggleChanged write it straight back.
  if (auto* t = tutorialToggle.get()) t->SetIsOnWithoutNotify(PlayerPreferencesService::IsTutorialEnabled());
  if (auto* b = startCorruptingButton.get()) b->SetInteractable(false);
  // Cleared before the load begins and set again on the last line of FillList, so a load that
  // fails leaves it false.
  listReady_ = false;
  engine::Forget(FillList());
}

// Everything is prepared in local variables and moved into the modal only at the end, so an error
// on the way leaves the previous list whole. Each call takes a new version number: if Show runs
// twice, the first fill holds 1, finds 2 after its wait and gives up, and only the second one
// writes its result.
engine::Task<void> WelcomeModal::FillList() {
  engine::Handle<WelcomeModal> self(this);
  const std::uint64_t version = ++fillVersion_;
  std::shared_ptr<const GameInitData> definitions;
  try {
    definitions = co_await DataManagerService::LoadGameInitDataAsync();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("WelcomeModal: the country definitions did not load: ") + e.what());
    co_return;
  }
  // The modal may have been destroyed during the wait, so self is tested before the version is
  // read through it.
  if (!self || self->fillVersion_ != version || !definitions) co_return;
  // A copy, because the loaded definitions are shared and const and cannot be sorted in place.
  std::vector<CountrySpecification> sorted = definitions->countrySpecifications;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  // The first option has no entry in byName, which is how Pick passes over it. ChangingHomeLand
  // recognises it by this exact text.
  std::vector<std::string> options{"None"};
  std::map<std::string, std::shared_ptr<const CountrySpecification>> byName;
  try {
    for (const auto& country : sorted) {
      if (!IsCandidate(country)) continue;
      std::string text = GetCountryDropdownDisplayName(country);
      options.push_back(text);
      // The key is the full display text with its difficulty mark. Should two candidates have the
      // same text, the later one replaces the earlier in the map.
      byName[text] = std::make_shared<const CountrySpecification>(country);
    }
  } catch (const std::exception& e) {
    // A country on a continent the world does not know: the list keeps what it had.
    engine::Log::Error(std::string("WelcomeModal: ") + e.what());
    co_return;
  }
  // Nothing suspends between the check of self and this point, so the modal is still there and the
  // list, the map and the dropdown change together.
  self->countrySpecifications = std::move(sorted);
  self->_countryOptionsByDisplayName = std::move(byName);
  if (auto* d = self->dropdown.get()) {
    d->ClearOptions();
    d->AddOptions(options);
    // No change event fires here, so the pick and the start button are reset by hand below.
    d->SetValueWithoutNotify(0);
    d->RefreshShownValue();
  }
  self->pickedHomeland = nullptr;
  if (auto* b = self->startCorruptingButton.get()) b->SetInteractable(false);
  self->listReady_ = true;
}

// The limits are inclusive and all three must hold; one level above its limit rules the country
// out.
bool WelcomeModal::IsCandidate(const CountrySpecification& c) {
  return c.developmentLevel <= CountryConfig::StartCountryDevelopmentLimit() &&
         c.militaryLevel <= CountryConfig::StartCountryMilitaryLimit() &&
         c.economyLevel <= CountryConfig::StartCountryEconomyLimit();
}

// Looks for an override first, then asks the continent. A null country or a null continent counts
// as MEDIUM, which adds no mark to the name.
ContinentDifficulties WelcomeModal::GetStartDifficulty(const CountrySpecification* country) {
  if (!country) return ContinentDifficulties::MEDIUM;
  if (auto it = CountryDifficultyOverrides.find(country->formatName); it != CountryDifficultyOverrides.end())
    return it->second;
  Continent* continent = ContinentService::GetContinent(country->continent);
  return continent ? continent->difficulty : ContinentDifficulties::MEDIUM;
}

std::string WelcomeModal::GetCountryDropdownDisplayName(const CountrySpecification& country) {
  const ContinentDifficulties d = GetStartDifficulty(&country);
  if (d == ContinentDifficulties::MEDIUM) return country.name;
  glm::vec4 c = d == ContinentDifficulties::EASY ? ColorService::GetColor(PoliticalState::DEMOCRATIC, false)
                                                 : glm::vec4(ColorService::CorruptedColor);
  // Moves the colour 35 percent of the way to white: a channel of 0.2 becomes 0.2 + 0.8 * 0.35 =
  // 0.48. An alpha of 1 stays 1.
  c = c + (glm::vec4(1) - c) * 0.35f;
  return country.name + " <color=#" + ColorService::ToHex(c) + ">(" +
         (d == ContinentDifficulties::EASY ? "Easy start" : "Hard start") + ")</color>";
}

// Turns the chosen row into pickedHomeland and enables the start button to match. Calls that come
// before the first fill, or with an index outside the options, change nothing.
void WelcomeModal::ChangingHomeLand(int value) {
  auto* d = dropdown.get();
  if (!d || countrySpecifications.empty() || value < 0 || value >= static_cast<int>(d->options().size())) return;
  const std::string& text = d->options()[static_cast<std::size_t>(value)].text;
  auto* start = startCorruptingButton.get();
  if (text.empty() || text == "None") {
    pickedHomeland = nullptr;
    if (start) start->SetInteractable(false);
    return;
  }
  auto it = _countryOptionsByDisplayName.find(text);
  // A text without an entry clears the pick, so the start button cannot stay enabled for the
  // country chosen before.
  pickedHomeland = it == _countryOptionsByDisplayName.end() ? nullptr : it->second;
  const bool ok = pickedHomeland && !pickedHomeland->formatName.empty();
  if (start) start->SetInteractable(ok);
  // The player sees the country behind the list.
  if (ok) engine::Forget(CameraService::FocusCountryLeaderAsync(pickedHomeland->formatName));
}

// Sets only the dropdown's value and relies on the listener added in Awake to update
// pickedHomeland. The result is therefore read from pickedHomeland afterwards, and it is false if
// the choice did not arrive there.
bool WelcomeModal::Pick(const std::string& formatName) {
  auto* d = dropdown.get();
  if (!d) return false;
  for (std::size_t i = 0; i < d->options().size(); ++i) {
    auto it = _countryOptionsByDisplayName.find(d->options()[i].text);
    if (it != _countryOptionsByDisplayName.end() && it->second->formatName == formatName) {
      d->SetValue(static_cast<int>(i));
      return pickedHomeland && pickedHomeland->formatName == formatName;
    }
  }
  return false;
}

void WelcomeModal::OnTutorialToggleChanged(bool enabled) { PlayerPreferencesService::SetTutorialEnabled(enabled); }

void WelcomeModal::Hide() {
  // The object is switched off even when the modal was not counted as shown; only the closing
  // report depends on shown_.
  gameObject()->SetActive(false);
  if (!shown_) return;
  shown_ = false;
  GUIService::ModalClosed("WelcomeModal");
}

// Does nothing without a valid pick. The starting country is written to the player data before the
// welcome phase completes, so whatever that completion sets off can already read it. The player
// data, leader, HQ and interface are each tested for null, and a missing one is skipped while the
// remaining steps still run.
void WelcomeModal::StartCorrupting() {
  if (!pickedHomeland || pickedHomeland->formatName.empty()) return;
  const auto picked = pickedHomeland;  // the steps below may refill the list
  // This is a reference into the record, so the shared pointer above must live until the end of
  // the function.
  const std::string& formatName = picked->formatName;
  engine::Log::Info("Homeland picked: " + picked->name + " (" + formatName + "). Starting corrupting...");
  if (auto* data = PlayerService::GetPlayerData()) data->startingCountry = formatName;
  PhaseService::Complete(Phases::WELCOME);
  if (WorldLeader* leader = WorldLeaderService::GetWorldLeader(formatName))
    leader->ChangePoliticalState(PoliticalState::CORRUPTED);
  BubbleService::CreateMegaMessage(picked->name + " Corrupted", ColorService::GetColor(PoliticalState::CORRUPTED, false),
                                   true);
  if (auto* go = engine::Scene::FindByName("HQ"))
    if (auto* hq = go->GetComponent<HQ>()) hq->SetHomelandWithDelayExternally(formatName);
  Hide();
  if (auto* gui = GameEngineService::GetGameGUI()) {
    gui->ShowTopToolbar();
    gui->ShowBottomToolbar();
  }
  TutorialService::BeginTutorialPhase();
}

void WelcomeModal::Cancel() {
  // The modal is reported closed before the game menu is opened.
  Hide();
  GameEngineService::SetIsRunning(false);
  if (auto* gui = GameEngineService::GetGameGUI()) gui->ToggleGameMenu(true);
}

// --- the scene ----------------------------------------------------------------------------

GameObject* BuildWelcomeModal(GameObject* gui) {
  engine::Scene::BuildBatch batch;
  const kit::ModalShell shell =
      kit::ModalShellOf(gui, "WelcomeModal", {860, 640}, 18, {32, 32, 28, 28}, {0, 0, 0, 0.35f});
  GameObject* root = shell.root;
  GameObject* h = shell.holder;
  auto* title = kit::Label(h, "Title", "Choose your homeland", 44, ui::TextAnchor::MiddleCenter);
  title->SetBold(true);
  title->SetBestFit(true, 20, 44);
  kit::Fix(title->gameObject(), 70);
  auto* body = kit::Label(h, "Description",
                          "Your headquarters will stand in this country. Small countries only: an easy start is "
                          "kinder, a hard start is for the bold.",
                          26, ui::TextAnchor::UpperLeft);
  kit::Fix(body->gameObject(), 110);
  ui::Dropdown* dropdown = ui::CreateDropdown(h, "HomelandDropdown");
  kit::Fix(dropdown->gameObject(), kit::ButtonHeight);
  if (auto* caption = dropdown->captionText()) {
    caption->SetFontSize(30);
    caption->SetColor(ColorService::BrightFontColor);
  }
  if (auto* templ = dropdown->templateRect()) {
    templ->SetSizeDelta({0, 420});
    if (GameObject* item = templ->gameObject()->Find("Viewport/Content/Item")) {
      item->GetComponent<ui::RectTransform>()->SetSizeDelta({0, kit::ButtonHeight});
      if (auto* label = item->FindChild("Item Label")) label->GetComponent<ui::Text>()->SetFontSize(28);
    }
    if (GameObject* content = templ->gameObject()->Find("Viewport/Content"))
      content->GetComponent<ui::RectTransform>()->SetSizeDelta({0, kit::ButtonHeight + 4});
  }
  ui::Toggle* toggle = kit::StyledToggle(h, "ToggleTutorial", "Show the tutorial memos");
  kit::Fix(toggle->gameObject(), 56);
  auto* spacer = ui::CreateRect(h, "Spacer");
  // The spacer takes the spare height and so holds the buttons at the bottom of the panel.
  spacer->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  auto* buttons = ui::CreateRect(h, "Buttons");
  kit::Fix(buttons->gameObject(), kit::ButtonHeight);
  kit::Row(buttons->gameObject(), 20)->SetChildForceExpandWidth(true);
  auto* cancel = kit::ImageTextButton(buttons->gameObject(), "CancelButton", "Cancel");
  auto* start = kit::ImageTextButton(buttons->gameObject(), "StartCorruptingButton", "Start Corrupting");
  // Awake wires only the handles that are set, so it has to run after the assignments below. If it
  // ran earlier, the buttons and the dropdown would get no listeners.
  auto* modal = root->AddComponent<WelcomeModal>();
  modal->dropdown = dropdown;
  // The handle stays empty when the dropdown has no template or the template has no child of this
  // name.
  if (auto* templ = dropdown->templateRect())
    if (GameObject* bar = templ->gameObject()->FindChild("Scrollbar"))
      modal->scrollbarHomeland = bar->GetComponent<ui::Scrollbar>();
  modal->startCorruptingButton = start;
  modal->cancelButton = cancel;
  modal->tutorialToggle = toggle;
  return root;
}

}  // namespace graft
