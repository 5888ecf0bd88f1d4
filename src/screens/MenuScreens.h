#pragma once
// The main menu's full-screen pages: settings, the saved games, credits and high scores.
// Each registers as a blocking screen under its own name while shown; the toolbar root's
// toggles show and hide them, their back buttons return to the main menu.
#include <string>
#include <vector>

#include "core/DataManagerService.h"
#include "core/records/HighscoreData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace graft {

struct GameState;

class MenuScreen : public engine::Component {
 public:
  virtual void SetActive(bool active) = 0;

 protected:
  // The page's back button in the text-only look, with `hide` as its only handler.
  static void BindBack(engine::ui::Button* back, void (*hide)());
};

class SettingsGUI : public MenuScreen {
 public:
  static constexpr const char* MusicVolumeKey = "musicVolume";
  static constexpr const char* SoundVolumeKey = "soundVolume";
  static constexpr float DefaultVolume = 1.0f;
  engine::Handle<engine::GameObject> cheatMode, loadScenario;
  engine::Handle<engine::ui::Button> backButton;
  engine::Handle<engine::ui::Dropdown> speedDropdown, scenarioDropdown;
  std::vector<std::string> gameSpeeds;
  engine::Handle<engine::ui::Slider> musicSlider, soundSlider;
  engine::Handle<engine::ui::Text> musicText, soundText;

  void SetActive(bool active) override;
  void ChangingGameSpeed(int index);
  void ChangingScenario(int index);
  void ChangingMusicVolume(float value);
  void ChangingSoundVolume(float value);
  void SetOptionsByPreferences();
  void CheatClicked();
  bool IsActive() const;
  // "Music (25%)": the volume in whole percent, halves to even.
  static std::string VolumeText(const char* what, float volume);

 protected:
  void Start() override;

 private:
  void Build();
  bool built_ = false;
};

class LoadGamePicker : public MenuScreen {
 public:
  engine::Handle<engine::ui::Button> backButton;
  engine::Handle<engine::GameObject> gamesHolder, gameTemplate;
  engine::Handle<engine::ui::Text> titleText;
  std::vector<engine::Handle<engine::GameObject>> spawnedEntries;

  void SetActive(bool active) override;
  void PopulateList();
  void ClearEntries();
  void UpdateTitle(int saveCount);
  void DeleteSave(const std::string& filePath);
  void LoadGameButtonClicked(std::shared_ptr<GameState> state);
  static std::string GetCurrentHQCountry(const GameState* state);
  // "HQ: Cuba (1962, Month 3 12% Corrupted)".
  static std::string RowTitle(const GameState* state);

 protected:
  void Start() override;

 private:
  void Prepare();
  void CreateEntry(const DataManagerService::SaveGameSlot& slot);
  bool prepared_ = false;
};

class CreditsGUI : public MenuScreen {
 public:
  static const char* const CreditsText;
  engine::Handle<engine::ui::Button> backButton;
  engine::Handle<engine::ui::CanvasGroup> contributorsCanvasGroup;
  float contributorsFadeSeconds = 0.9f;
  engine::RoutineId contributorsFadeRoutine{};

  void SetActive(bool active) override;

 protected:
  void Start() override;

 private:
  void Prepare();
  engine::Routine Fade();
  bool prepared_ = false;
};

class HighscoreGUI : public MenuScreen {
 public:
  engine::Handle<engine::ui::Button> backButton;
  engine::Handle<engine::GameObject> categories, noAction, categoryTemplate;
  std::vector<engine::Handle<engine::GameObject>> spawnedCategories;

  void SetActive(bool active) override;
  void Fill();
  // Entries with money spent of that mode: most spent, then fewer days, then earlier; six.
  static std::vector<HighscoreEntry> TopEntries(const HighscoreData& data, bool ngPlus);

 protected:
  void Start() override;

 private:
  void Prepare();
  void ClearCategories();
  void MakeTable(const std::string& title, const std::vector<HighscoreEntry>& entries);
  bool prepared_ = false;
};

}  // namespace graft
