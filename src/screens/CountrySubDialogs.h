#pragma once
// The country modal's planting, HQ move, intel and leader swap views. Each finds the
// modal among its parents and the confirm button it drives on the modal's bottom panel;
// a missing scene piece is skipped, never an error.
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace graft {

class Country;
class CountryModal;
class Portrait;
class WorldLeader;

// Plants one of the super-corrupted leaders of other countries as a candidate for the
// country's next election.
// Rich text on for the dropdown's caption and for its list's item text (the first text under
// the template's first toggle).
void EnableDropdownRichText(engine::ui::Dropdown* dropdown);

class PlantDialog : public engine::Component {
 public:
  engine::Handle<CountryModal> countryModal;
  engine::Handle<Country> country;
  bool isPlanting = false;
  engine::Handle<engine::ui::Dropdown> leaderDropdown;
  engine::Handle<engine::ui::Scrollbar> scrollbarDropdown;
  engine::Handle<engine::ui::Text> costText;
  engine::Handle<engine::ui::Button> executePlantLeaderButton;
  engine::Handle<engine::GameObject> extraInfoObject;
  std::vector<engine::Handle<WorldLeader>> plantCandidates;

  void InitDialog();
  void PopulateLeaderDropdown();
  void RefreshCost();
  int GetPlantCost() const;
  void RefreshExtraInfo();
  bool PurchaseGateKeeper(int price);
  void ExecutePlantWorldLeader();
  void SetPlantButtonEnabled(bool enabled);
  void CacheRefs();
  void EnableDropdownRichText();
  // (1 + 0.1 s) x ((1 + r / 4) x base) in single precision, half to even; 1000 at least
  // (and for a result past the int range). r and s count as 1 at least.
  static int PlantCost(int rank, int levels, int basePrice);

 protected:
  void Awake() override;

 private:
  WorldLeader* Selected() const;
  engine::ui::ListenerToken executeListener_;
  engine::Handle<engine::ui::Button> listenedButton_;
};

// Prices the HQ's move into the shown country; the modal's confirm hires the moving firm.
class MoveHQDialog : public engine::Component {
 public:
  int totalCost = 0;
  engine::Handle<CountryModal> countryModal;
  engine::Handle<Country> country;
  engine::Handle<engine::ui::Text> priceText;
  engine::Handle<engine::ui::Button> executeMoveHQButton;
  engine::Handle<engine::GameObject> extraInfoObject;

  void InitDialog();
  void UpdateMoveButtonText();
  bool PurchaseGateKeeper(int price);
  void CacheRefs();

 protected:
  void Awake() override { CacheRefs(); }
};

// What the agents know of the country: neighbours, alliance, democratic influence,
// statuses and a paragraph on the leader. One frame of "Loading Intel from agents ..." first.
class IntelDialog : public engine::Component {
 public:
  static constexpr const char* LoadingText = "Loading Intel from agents ...";
  static constexpr const char* NoLeaderText = "No leader in office right now.";
  static constexpr float NeighbourHolderNormalMinWidth = 600;
  static constexpr float NeighbourHolderFullMinWidth = 1200;
  static constexpr engine::ui::Color StatusBackgroundColor{0.478f, 0.18f, 0.18f, 0.92f};
  static engine::ui::Color StatusTextColor();

  engine::Handle<CountryModal> countryModal;
  engine::Handle<Country> country;
  engine::Handle<engine::ui::Text> worldLeaderDescription, neighboursText, allianceText, influenceText;
  engine::Handle<engine::ui::LayoutElement> neighbourLayoutElement;
  engine::Handle<engine::ui::ScrollRect> intelScrollRect;
  engine::Handle<engine::ui::Scrollbar> intelScrollbar;
  engine::Handle<engine::GameObject> statusHolder, statusTemplate;
  engine::RoutineId initRoutine{};

  void InitDialog();
  void SetLoadingState();
  void UpdateRelationsLayout();
  void UpdateNeighboursText();
  void UpdateAllianceText();
  void UpdateInfluenceText();
  void UpdateStatusList();
  void UpdateWorldLeaderDescription();
  bool ShouldShowAllianceText() const;
  std::string GetInfluenceSourcesText() const;
  static std::string CountryColoredText(const std::string& text, const Country* sourceCountry, bool bold);
  void CreateStatusRow(const std::string& name, const std::string& description);
  void ClearStatusRows();
  void CacheRefs();
  // Fills every part at once, as the routine does after its loading frame.
  void Fill();

 protected:
  void Awake() override { CacheRefs(); }

 private:
  engine::Routine InitDialogRoutine();
};

// Swaps the modal's country's leader with the leader of another corrupted country.
class MoveLeader : public engine::Component {
 public:
  static constexpr float PortraitCandidateMinWidth = 320;
  static constexpr float PortraitCandidateMinHeight = 400;
  engine::Handle<CountryModal> countryModal;
  engine::Handle<engine::ui::Dropdown> leaderDropdown;
  engine::Handle<engine::ui::RectTransform> portraitCandidate, portraitHolder;
  engine::Handle<engine::ui::Text> mainSwapText, portraitTitle;
  float swapTextSeconds = 1.5f;
  engine::Handle<Country> selectedTargetCountry;
  bool isSwapping = false;
  std::shared_ptr<Portrait> currentPortrait;
  std::vector<engine::Handle<Country>> corruptedCountries;

  void InitDialog(Country* preferredSelectedCountry);
  void ExecuteMoveLeader();
  void OnLeaderSelected(int index);
  engine::Task<void> OnLeaderSelectedAsync(int index);
  void UpdateMoveButtonText();
  void SetMoveButtonEnabled(bool enabled);
  static std::string GetRankColoredText(const WorldLeader* leader);
  void UpdatePortraitTitle(WorldLeader* leader);
  engine::Task<void> SetPortraitAsync(WorldLeader* leader);
  void ConfigureLayout();
  void NormalizePortraitHolderRect();
  void SetSwapText();
  void PopulateDropdown(Country* preferredSelectedCountry);
  void EnableDropdownRichText();
  Country* GetSelectedCountry() const { return selectedTargetCountry.get(); }

 protected:
  void Awake() override;

 private:
  engine::Task<void> Swap();
  // The modal's country while it is still open on it, else none.
  Country* SourceCountry() const;
};

}  // namespace graft
