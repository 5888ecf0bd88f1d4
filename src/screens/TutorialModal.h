#pragma once
// The in-game guide on "GameGUI/GameModals/TutorialModal": eight help sections behind a
// column of navigation buttons made from their titles, a scrolling rich text, a close
// button and the switch for the tutorial memos. The sections are rebuilt at every opening,
// so the colours, the continents' bonuses, the upgrades with their prices and the HQ's
// payment multiplier are those of the moment.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace graft {

class TutorialModal : public engine::Component {
 public:
  struct TutorialSection {
    std::string title;
    std::string content;
  };
  // What the guide lists of one HQ upgrade.
  struct GuideUpgrade {
    std::string memberName, displayName, longDescription, description;
    long long price = 0;
    bool consumable = false, togglable = false;
  };
  struct GuideContinent {
    std::string displayName;
    float bonus = 1;
  };

  engine::Handle<engine::ui::Text> tutorialText;
  engine::Handle<engine::ui::Scrollbar> scrollbarTutorial;
  engine::Handle<engine::ui::Button> closeButton;
  engine::Handle<engine::ui::Toggle> tutorialToggle;
  engine::Handle<engine::GameObject> navigationParent;
  engine::Handle<engine::ui::Button> navigationTemplateButton;
  std::vector<engine::Handle<engine::ui::Button>> _spawnedNavigationButtons;
  std::vector<TutorialSection> _sections;
  int _currentSectionIndex = -1;
  std::function<void()> _onClosed;

  void Show(engine::GameObject* unused = nullptr);
  void ShowAfterWelcome(std::function<void()> onClosed);
  void Close();
  bool IsActive() const;
  void ShowSection(int index);
  void OnTutorialToggleChanged(bool enabled);
  void BuildSections();
  void PopulateNavigation();
  void ClearNavigation();
  static void SetButtonLabel(engine::ui::Button* button, const std::string& text);
  void RefreshNavigationVisuals();
  void ResetScrollbarToTop();

  static std::string BuildContinentsList(std::vector<GuideContinent> continents);
  static std::string BuildHQUpgradesSectionContent(const std::vector<GuideUpgrade>& upgrades);
  // The game's continents and upgrades as the guide lists them.
  static std::vector<GuideContinent> CurrentContinents();
  static std::vector<GuideUpgrade> CurrentUpgrades();

 protected:
  void Awake() override;

 private:
  void Open();
  engine::ui::ListenerToken closeListener_, toggleListener_;
};

}  // namespace graft
