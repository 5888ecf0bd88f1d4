#include "screens/MenuScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/EconomyService.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/Player.h"
#include "core/records/GameState.h"
#include "core/records/PlayerPreferences.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Clone.h"
#include "presentation/AudioService.h"
#include "presentation/ColorService.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
Player* HQPlayer() {
  GameObject* hq = engine::Scene::FindByName("HQ");
  return hq ? hq->GetComponent<Player>() : nullptr;
}

// Shows the option whose text is `value`, else the one reading `fallback`, else the first;
// no handler runs.
void SelectByText(ui::Dropdown* d, const std::string& value, const std::string& fallback) {
  if (!d || d->options().empty()) return;
  const auto& options = d->options();
  auto find = [&](const std::string& text) {
    for (std::size_t i = 0; i < options.size(); ++i)
      if (options[i].text == text) return static_cast<int>(i);
    return -1;
  };
  int index = find(value);
  if (index < 0) index = find(fallback);
  d->SetValueWithoutNotify(std::max(index, 0));
  d->RefreshShownValue();
}

// The volume as the preferences file keeps it: the shortest text that reads back the same.
std::string InvariantText(float v) {
  char buffer[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buffer, nullptr) == v) break;
  }
  return buffer;
}

}  // namespace

void MenuScreen::BindBack(ui::Button* b, void (*hide)()) {
  if (!b) return;
  ColorService::ColorTextOnlyButton(b);
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener(hide);
}

// --- settings ------------------------------------------------------------------------------

void SettingsGUI::Start() { Build(); }

void SettingsGUI::Build() {
  if (built_) return;
  built_ = true;
  if (auto* o = cheatMode.get()) o->SetActive(false);
  if (auto* o = loadScenario.get()) o->SetActive(false);
  ColorService::ColorSlider(musicSlider.get());
  ColorService::ColorSlider(soundSlider.get());
  ColorService::ColorDropdown(speedDropdown.get());
  ColorService::ColorDropdown(scenarioDropdown.get());
  BindBack(backButton.get(), &GameEngineService::HideSettings);
  gameSpeeds = {"Slower", "Normal", "Fast", "Faster", "Fastestest"};
  if (auto* d = speedDropdown.get()) {
    d->ClearOptions();
    d->AddOptions(gameSpeeds);
    d->onValueChanged.AddListener([this](int i) { ChangingGameSpeed(i); });
  }
  if (auto* d = scenarioDropdown.get()) {
    std::vector<std::string> names{"None"};
    for (const std::string& n : DataManagerService::BuiltInScenarioNames()) names.push_back(n);
    d->ClearOptions();
    d->AddOptions(names);
    d->onValueChanged.AddListener([this](int i) { ChangingScenario(i); });
  }
  for (auto* s : {musicSlider.get(), soundSlider.get()}) {
    if (!s) continue;
    s->SetMinValue(0);
    s->SetMaxValue(1);
    s->SetWholeNumbers(false);
  }
  if (auto* s = musicSlider.get()) s->onValueChanged.AddListener([this](float v) { ChangingMusicVolume(v); });
  if (auto* s = soundSlider.get()) s->onValueChanged.AddListener([this](float v) { ChangingSoundVolume(v); });
  SetOptionsByPreferences();
}

void SettingsGUI::SetActive(bool active) {
  if (!active) {
    gameObject()->SetActive(false);
    GUIService::ModalClosed("SettingsGUI");
    return;
  }
  gameObject()->SetActive(true);
  GUIService::OverscanFullscreenRect(gameObject());
  if (auto* e = GameEngineService::Engine()) e->FreezeCamera();
  Build();
  SetOptionsByPreferences();
  GUIService::ModalOpened("SettingsGUI");
}

bool SettingsGUI::IsActive() const { return gameObject()->activeSelf(); }

std::string SettingsGUI::VolumeText(const char* what, float volume) {
  return engine::Format("{0} ({1}%)", what, static_cast<int>(std::nearbyint(volume * 100.0f)));
}

void SettingsGUI::SetOptionsByPreferences() {
  Player* player = PlayerService::GetPlayer();
  const PlayerPreferences* prefs = player ? player->preferences.get() : nullptr;
  if (!prefs) return;
  SelectByText(speedDropdown.get(), PlayerPreferencesService::GetPreference(prefs, "gamespeed", "Normal"), "Normal");
  SelectByText(scenarioDropdown.get(), PlayerPreferencesService::GetPreference(prefs, "scenario", "None"), "None");
  const float m = PlayerPreferencesService::GetFloatPreference(prefs, MusicVolumeKey, DefaultVolume);
  const float s = PlayerPreferencesService::GetFloatPreference(prefs, SoundVolumeKey, DefaultVolume);
  if (auto* x = musicSlider.get()) x->SetValueWithoutNotify(m);
  if (auto* x = soundSlider.get()) x->SetValueWithoutNotify(s);
  AudioService::SetMusicVolume(m);
  AudioService::SetSoundVolume(s);
  if (auto* t = musicText.get()) t->SetText(VolumeText("Music", m));
  if (auto* t = soundText.get()) t->SetText(VolumeText("Sound", s));
}

void SettingsGUI::ChangingMusicVolume(float value) {
  const float v = std::clamp(value, 0.0f, 1.0f);
  if (Player* p = HQPlayer()) p->SavePreference(MusicVolumeKey, InvariantText(v));
  AudioService::SetMusicVolume(v);
  if (auto* t = musicText.get()) t->SetText(VolumeText("Music", v));
}

void SettingsGUI::ChangingSoundVolume(float value) {
  const float v = std::clamp(value, 0.0f, 1.0f);
  if (Player* p = HQPlayer()) p->SavePreference(SoundVolumeKey, InvariantText(v));
  AudioService::SetSoundVolume(v);
  if (auto* t = soundText.get()) t->SetText(VolumeText("Sound", v));
}

void SettingsGUI::ChangingGameSpeed(int index) {
  ui::Dropdown* d = speedDropdown.get();
  if (index < 0 || !d || index >= static_cast<int>(d->options().size())) return;
  if (Player* p = HQPlayer()) p->SavePreference("gamespeed", d->options()[static_cast<std::size_t>(index)].text);
}

void SettingsGUI::ChangingScenario(int index) {
  ui::Dropdown* d = scenarioDropdown.get();
  if (index < 0 || !d || index >= static_cast<int>(d->options().size())) return;
  if (Player* p = HQPlayer()) p->SavePreference("scenario", d->options()[static_cast<std::size_t>(index)].text);
}

void SettingsGUI::CheatClicked() { EconomyService::Collect(3000000); }

// --- saved games ---------------------------------------------------------------------------

void LoadGamePicker::Start() { Prepare(); }

void LoadGamePicker::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  BindBack(backButton.get(), &GameEngineService::HideLoadGamePicker);
  GameObject* templ = gameTemplate.get();
  if (templ) templ->SetActive(false);
  if (!titleText) {
    gameObject()->Walk([&](GameObject* o) {
      if (titleText) return false;
      if (o == templ) return false;
      if (o->name() == "Title")
        if (auto* t = o->GetComponent<ui::Text>()) titleText = t;
      return true;
    });
  }
}

void LoadGamePicker::SetActive(bool active) {
  if (!active) {
    gameObject()->SetActive(false);
    ClearEntries();
    GUIService::ModalClosed("LoadGamePicker");
    return;
  }
  gameObject()->SetActive(true);
  GUIService::OverscanFullscreenRect(gameObject());
  if (auto* e = GameEngineService::Engine()) e->FreezeCamera();
  Prepare();
  PopulateList();
  GUIService::ModalOpened("LoadGamePicker");
}

void LoadGamePicker::ClearEntries() {
  for (auto& e : spawnedEntries)
    if (GameObject* o = e.get()) engine::Scene::Destroy(o);
  spawnedEntries.clear();
}

void LoadGamePicker::UpdateTitle(int saveCount) {
  if (auto* t = titleText.get()) t->SetText(engine::Format("Load Game ({0}/{1})", saveCount, DataManagerService::MaxSaveGameFiles));
}

void LoadGamePicker::PopulateList() {
  ClearEntries();
  const auto slots = DataManagerService::GetAllSaveGameSlots();
  const int shown = std::min(static_cast<int>(slots.size()), DataManagerService::MaxSaveGameFiles);
  UpdateTitle(shown);
  for (int i = 0; i < shown; ++i) CreateEntry(slots[static_cast<std::size_t>(i)]);
}

std::string LoadGamePicker::GetCurrentHQCountry(const GameState* state) {
  std::string name = state && state->hqData ? state->hqData->homelandFormatName : "";
  if (name.find_first_not_of(" \t") == std::string::npos) name = DataManagerService::DefaultStartingCountryFormatName;
  return DataManagerService::GetCountryDisplayName(name, state ? &state->countryDataList : nullptr);
}

std::string LoadGamePicker::RowTitle(const GameState* state) {
  return engine::Format("HQ: {0} ({1}, Month {2} {3}% Corrupted)", GetCurrentHQCountry(state), state ? state->year : 0,
                        state ? state->month : 0, state ? state->corruptionPercentage : 0);
}

void LoadGamePicker::CreateEntry(const DataManagerService::SaveGameSlot& slot) {
  GameObject* templ = gameTemplate.get();
  GameObject* holder = gamesHolder.get();
  if (!templ || !holder) return;
  GameObject* row = ui::Instantiate(templ, holder);
  row->SetActive(true);
  if (GameObject* t = row->FindChild("Title"))
    if (auto* text = t->GetComponent<ui::Text>()) text->SetText(RowTitle(slot.gameState.get()));
  GameObject* loadObject = row->FindChild("LoadButton");
  ui::Button* load = loadObject ? loadObject->GetComponent<ui::Button>() : nullptr;
  if (load) {
    ColorService::ColorImageTextButton(load);
    std::shared_ptr<GameState> state = slot.gameState;
    load->onClick.AddListener([state] {
      GameEngineService::HideLoadGamePicker();
      engine::Forget(GameEngineService::LoadGameState(state));
    });
  }
  auto deep = [row](const char* name, const char* other) -> GameObject* {
    GameObject* o = row->FindDescendant(name);
    return o || !other ? o : row->FindDescendant(other);
  };
  GameObject* deleteObject = deep("DeleteButton", nullptr);
  GameObject* confirm = deep("AreYouSureHolder", nullptr);
  GameObject* yesObject = confirm ? confirm->FindDescendant("YesSure") : nullptr;
  if (confirm && !yesObject) yesObject = confirm->FindDescendant("AreYouSureButton");
  GameObject* noObject = confirm ? confirm->FindDescendant("NoSure") : nullptr;
  if (confirm && !noObject) noObject = confirm->FindDescendant("NoButton");
  engine::Handle<GameObject> panel(confirm), loadHandle(loadObject), deleteHandle(deleteObject);
  auto open = [panel, loadHandle, deleteHandle](bool on) {
    if (auto* p = panel.get()) p->SetActive(on);
    if (auto* l = loadHandle.get()) l->SetActive(!on);
    if (auto* d = deleteHandle.get()) d->SetActive(!on);
  };
  auto* yes = yesObject ? yesObject->GetComponent<ui::Button>() : nullptr;
  auto* no = noObject ? noObject->GetComponent<ui::Button>() : nullptr;
  if (confirm && yes && no) {
    if (auto* del = deleteObject ? deleteObject->GetComponent<ui::Button>() : nullptr) {
      ColorService::ColorImageTextButton(del);
      del->onClick.AddListener([open] { open(true); });
    }
    ColorService::ColorImageTextButton(yes);
    const std::string path = slot.filePath;
    yes->onClick.AddListener([this, path] { DeleteSave(path); });
    ColorService::ColorImageTextButton(no);
    no->onClick.AddListener([open] { open(false); });
  }
  if (confirm) confirm->SetActive(false);
  spawnedEntries.emplace_back(row);
}

void LoadGamePicker::DeleteSave(const std::string& filePath) {
  DataManagerService::DeleteGameStateFile(filePath);
  PopulateList();
}

void LoadGamePicker::LoadGameButtonClicked(std::shared_ptr<GameState> state) {
  GameEngineService::HideLoadGamePicker();
  engine::Forget(GameEngineService::LoadGameState(std::move(state)));
}

}  // namespace graft
