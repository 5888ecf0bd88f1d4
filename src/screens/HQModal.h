#pragma once
// The HQ overview on "GameGUI/GameModals/HQModal": a blocking screen with four tabs chosen
// by the buttons along its bottom: Main (the HQ's title, a judgement of world aggression
// and the employer's remark), Upgrades (the shop), Bounties (the wanted leaders) and
// Countries (a grid of country cards). It reports itself open once, however often it is
// shown; showing it while open only switches the tab.
#include <map>

#include "engine/data/RecordEnum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class OutlineHighlight;
}

namespace graft {

class HQCountriesDialog;
class HQUpgradesDialog;

class HQModal : public engine::Component {
 public:
  GRAFT_NESTED_ENUM(DialogType, Main = 0, Shop = 1, Bounties = 2, Countries = 3)

  static constexpr engine::ui::Color RowBackgroundColor{0.478f, 0.18f, 0.18f, 0.92f};
  static constexpr engine::ui::Color PriceTextColor{1, 0.82f, 0.36f, 1};
  static constexpr engine::ui::Color RowSeparatorColor{0.27f, 0.055f, 0.055f, 1};
  static constexpr engine::ui::Color MainTextColor{0.196f, 0.196f, 0.196f, 1};
  static constexpr float BountySeparatorHeight = 4;

  engine::Handle<engine::GameObject> mainDialog, shopDialog, bountiesDialog, countriesDialog;
  engine::Handle<engine::ui::Text> navText, titleText, bossText, aggressionText;
  engine::Handle<engine::ui::Button> mainButton, shopButton, bountiesButton, countriesButton, closeButton;
  engine::Handle<HQUpgradesDialog> upgradeDialogScript;
  engine::Handle<HQCountriesDialog> countriesDialogScript;
  engine::Handle<engine::GameObject> bountiesContainer, bountyTemplate;

  void Show();
  void ShowCountriesDialog();
  void Close();
  void ShowDialog(DialogType type);
  void UpdateButtonStates();
  void RefreshUpgradeButtonLabel() { UpdateButtonStates(); }
  void SetDescription();
  bool IsActive() const;
  bool IsOpen() const { return open_; }
  DialogType currentDialog() const { return currentDialog_; }

  // The Main tab's sentence for d = world aggression - corrupted percent.
  static const char* AggressionSentence(int difference);

 protected:
  void Awake() override;

 private:
  void FillBounties();
  void SetOutline(bool on);
  std::map<DialogType, engine::Handle<engine::GameObject>> dialogs_;
  engine::Handle<engine::OutlineHighlight> hqOutline_;
  DialogType currentDialog_ = DialogType::Main;
  bool open_ = false;
};

// Builds the modal, its four tabs and their row templates under the game modals.
engine::GameObject* BuildHQModal(engine::GameObject* modals);

// The palette's button theme, and the image the player sees of the button (its fill, back
// at its themed colour) for the tabs' own dimming; null without one.
engine::ui::Image* ThemeButton(engine::ui::Button* button);

// The text at a path under a row; null when missing.
engine::ui::Text* RowText(engine::GameObject* row, const char* path);

// Colours a row of a list tab: its background, a separator along its bottom edge.
void StyleListRow(engine::GameObject* row, float separatorHeight);

}  // namespace graft
