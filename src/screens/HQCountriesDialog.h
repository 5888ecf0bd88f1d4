#pragma once
// The Countries tab of the HQ overview: a scrolling grid of country cards, the corrupted
// countries (the default) or all the others, sorted by name, discipline, income, rank,
// suspicion or prisoners in either direction. The grid's column count and the content's
// height are computed here from the viewport, the cell and the spacing. The filter and the
// sort belong to the screen object and last while the game runs.
#include <map>
#include <vector>

#include "engine/async/Task.h"
#include "engine/data/RecordEnum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace graft {

class Country;

class HQCountriesDialog : public engine::Component {
 public:
  GRAFT_NESTED_ENUM(SortMode, Alphabetical = 0, Discipline = 1, Pay = 2, Rank = 3, Suspicion = 4, Prisoners = 5)

  static constexpr float ScrollTopReserve = 82;
  static constexpr float ScrollBottomReserve = 8;
  static constexpr engine::ui::Color CardBackgroundColor{0.478f, 0.18f, 0.18f, 0.92f};
  static constexpr engine::ui::Color IncomeTextColor{1, 0.82f, 0.36f, 1};

  engine::Handle<engine::ui::Text> subTitleText;
  engine::Handle<engine::GameObject> countryParent, template_;
  engine::Handle<engine::ui::Scrollbar> scrollbar;
  engine::Handle<engine::ui::Button> corruptedButton;
  std::vector<engine::Handle<engine::ui::Button>> sortButtons;
  engine::Handle<engine::ui::Button> rankSortButton, disciplineSortButton, suspicionSortButton, prisonersSortButton;

  // Rebuilds the tab; the number of cards made.
  int Setup();
  void ToggleCorruptedFilter();
  void OnSortButtonClicked(engine::ui::Button* button);
  void OnCountryClicked(Country* country);

  static SortMode ModeOfButton(const std::string& name);
  bool IsAvailable(SortMode mode) const;
  // The countries of the filter in the sort's order.
  std::vector<Country*> SortedCountries() const;
  // Columns of a grid that fit the width: at least 1.
  static int ColumnCount(float viewportWidth, float horizontalPadding, float cellWidth, float spacingX);
  static float ContentHeight(int cards, int columns, float cellHeight, float verticalPadding, float spacingY);

  bool showCorrupted() const { return showCorrupted_; }
  SortMode currentSortMode() const { return currentSortMode_; }
  bool sortAscending() const { return sortAscending_; }

 protected:
  void Awake() override;

 private:
  std::vector<engine::ui::Button*> AllSortButtons() const;
  void LayOutGrid(int cards);
  void RefreshButtons();
  void ApplyButtonState(engine::ui::Button* button, bool active);
  void MakeCard(Country* country);
  // A frame after a filter change: the grid laid out, the list back at its top.
  static engine::Task<void> SettleAfterFilter(engine::Handle<HQCountriesDialog> self);
  std::map<const engine::ui::Button*, std::string> originalButtonTexts_;
  bool showCorrupted_ = true;
  SortMode currentSortMode_ = SortMode::Alphabetical;
  bool sortAscending_ = true;
};

}  // namespace graft
