#pragma once
// The homeland pick, a blocking screen ("WelcomeModal") opened by the welcome phase of a
// new game: the small countries that may start a game, each marked an easy or a hard
// start, the tutorial switch, and the start button that corrupts the chosen country's
// leader and hands the country to the HQ.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "core/records/ContinentNames.h"
#include "core/records/CountrySpecification.h"

namespace graft {

class WelcomeModal : public engine::Component {
 public:
  WelcomeModal() { ++made_; }
  // Modals made since the process began (never goes down).
  static std::uint64_t Made() { return made_; }

  static const std::map<std::string, ContinentDifficulties> CountryDifficultyOverrides;

  engine::Handle<engine::ui::Dropdown> dropdown;
  engine::Handle<engine::ui::Scrollbar> scrollbarHomeland;
  engine::Handle<engine::ui::Button> startCorruptingButton;
  engine::Handle<engine::ui::Button> cancelButton;
  engine::Handle<engine::ui::Toggle> tutorialToggle;
  std::vector<CountrySpecification> countrySpecifications;
  std::shared_ptr<const CountrySpecification> pickedHomeland;

  void Show(engine::GameObject* = nullptr);
  void Hide();
  void StartCorrupting();
  // Back to the main menu. The half-started run ends here, so nothing can resume a game
  // that has no homeland.
  void Cancel();
  void ChangingHomeLand(int value);
  void OnTutorialToggleChanged(bool enabled);
  static ContinentDifficulties GetStartDifficulty(const CountrySpecification* country);
  static std::string GetCountryDropdownDisplayName(const CountrySpecification& country);
  static bool IsCandidate(const CountrySpecification& country);

  bool IsShown() const { return shown_; }
  // The list has been filled since the last Show.
  bool IsListReady() const { return listReady_; }
  // Picks the option of `formatName` through the dropdown, as a player's choice would;
  // false when it is not a candidate.
  bool Pick(const std::string& formatName);

 protected:
  void Awake() override;

 private:
  static inline std::uint64_t made_ = 0;
  engine::Task<void> FillList();
  std::map<std::string, std::shared_ptr<const CountrySpecification>> _countryOptionsByDisplayName;
  bool _dropdownWired = false, _startButtonWired = false, _cancelButtonWired = false, _tutorialToggleWired = false;
  bool shown_ = false;
  bool listReady_ = false;
  std::uint64_t fillVersion_ = 0;
};

// Builds "GameGUI/WelcomeModal" under the interface root.
engine::GameObject* BuildWelcomeModal(engine::GameObject* gui);

}  // namespace graft
