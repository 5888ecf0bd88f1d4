/*
 * Fills a scrolling grid with one card per country, showing either the corrupted countries or the
 * others, ordered by a chosen key. Awake wires the filter and sort buttons; a tap changes the
 * filter, the sort mode or the direction, and Setup then rebuilds the subtitle, the cards, the
 * grid size and the button labels from that state. Awake has to run before Setup, because the
 * labels are restored from texts it saved. Tapping a card opens that country and closes the HQ
 * modal.
 */
#include "screens/HQCountriesDialog.h"

#include <algorithm>
#include <cmath>

#include "core/EconomyService.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "leaders/WorldLeader.h"
#include "operations/SuspectService.h"
#include "presentation/ColorService.h"
#include "screens/HQModal.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
std::string DisplayName(const Country* c) { return c->data ? c->data->name : std::string(); }

// Moves each channel the given fraction of the way to 1, which lightens the colour: 0.2 with a
// fraction of 0.35 becomes 0.2 + 0.8 * 0.35 = 0.48. Alpha is replaced, not blended.
ui::Color Toward1(ui::Color c, float fraction, float alpha) {
  return {c.r + (1 - c.r) * fraction, c.g + (1 - c.g) * fraction, c.b + (1 - c.b) * fraction, alpha};
}

// Falls back to the object's name when the button has no text.
std::string LabelOf(const ui::Button* button) {
  if (auto* text = button->gameObject()->GetComponentInChildren<ui::Text>(true)) return text->text();
  return button->gameObject()->name();
}
}  // namespace

// The mode comes from the button object's name, so renaming a button changes what it sorts by. A
// name not listed here sorts alphabetically.
HQCountriesDialog::SortMode HQCountriesDialog::ModeOfButton(const std::string& name) {
  if (name == "DisciplineSortButton") return SortMode::Discipline;
  if (name == "PaySortButton" || name == "PayButton") return SortMode::Pay;
  if (name == "RankSortButton" || name == "RankButton") return SortMode::Rank;
  if (name == "SuspicionSortButton") return SortMode::Suspicion;
  if (name == "PrisonersSortButton") return SortMode::Prisoners;
  return SortMode::Alphabetical;
}

// The modes follow what the cards show: rank and discipline appear on corrupted countries,
// prisoners and suspicion on the others. Pay and name are on both, so those modes stay available
// in either view.
bool HQCountriesDialog::IsAvailable(SortMode mode) const {
  switch (mode) {
    case SortMode::Discipline:
    case SortMode::Rank: return showCorrupted_;
    case SortMode::Suspicion:
    case SortMode::Prisoners: return !showCorrupted_;
    default: return true;
  }
}

// A button may be both in the list and in a named handle, so duplicates are dropped. Otherwise
// Awake would add its listener twice, and one tap would run the sort handler twice and flip the
// direction back.
std::vector<ui::Button*> HQCountriesDialog::AllSortButtons() const {
  std::vector<ui::Button*> all;
  auto add = [&all](ui::Button* b) {
    if (b && std::find(all.begin(), all.end(), b) == all.end()) all.push_back(b);
  };
  for (const auto& b : sortButtons) add(b.get());
  add(rankSortButton.get());
  add(disciplineSortButton.get());
  add(prisonersSortButton.get());
  add(suspicionSortButton.get());
  return all;
}

void HQCountriesDialog::Awake() {
  if (template_) template_->SetActive(false);
  if (auto* filter = corruptedButton.get()) {
    originalButtonTexts_[filter] = LabelOf(filter);
    ColorService::ColorImageTextButton(filter);
    filter->onClick.AddListener([this] { ToggleCorruptedFilter(); });
  }
  for (ui::Button* button : AllSortButtons()) {
    // Saved before Setup can append an arrow, so the stored text stays the plain label.
    originalButtonTexts_[button] = LabelOf(button);
    ColorService::ColorImageTextButton(button);
    button->onClick.AddListener([this, button] { OnSortButtonClicked(button); });
  }
}

// Counts how many cells fit when n cells need only n - 1 gaps, hence the one spacing added to the
// width. With a viewport of 1000, padding 20, cells of 300 and spacing 10 it is 990 / 310 = 3.19,
// so 3 columns. A viewport too narrow for one cell still gets one column, and a step of zero or
// less is caught before the division.
int HQCountriesDialog::ColumnCount(float viewportWidth, float horizontalPadding, float cellWidth, float spacingX) {
  const float step = cellWidth + spacingX;
  if (step <= 0) return 1;
  return std::max(1, static_cast<int>(std::floor((viewportWidth - horizontalPadding + spacingX) / step)));
}

// Rows are rounded up: 7 cards in 3 columns give (7 + 2) / 3 = 3 rows. With cells 100 high,
// padding 20 and spacing 10 the height is 300 + 20 + 2 * 10 = 340. No cards still gives the height
// of one row.
float HQCountriesDialog::ContentHeight(int cards, int columns, float cellHeight, float verticalPadding,
                                       float spacingY) {
  const int rows = std::max(1, (cards + std::max(1, columns) - 1) / std::max(1, columns));
  return cellHeight * static_cast<float>(rows) + verticalPadding + spacingY * static_cast<float>(rows - 1);
}

std::vector<Country*> HQCountriesDialog::SortedCountries() const {
  std::vector<Country*> list;
  for (Country* c : WorldService::GetCountries())
    if ((c->GetMyState() == PoliticalState::CORRUPTED) == showCorrupted_) list.push_back(c);
  // Missing data or a missing leader counts as 0, so such countries are sorted with the zeros and
  // not left out.
  auto key = [this](const Country* c) -> long long {
    WorldLeader* leader = c->GetMyWorldLeader();
    switch (currentSortMode_) {
      case SortMode::Discipline: return c->data ? c->data->discipline : 0;
      case SortMode::Pay: return c->GetPayment();
      case SortMode::Rank: return leader && leader->data ? leader->data->rank : 0;
      case SortMode::Suspicion: return leader ? SuspectService::GetSuspectLevel(leader) : 0;
      case SortMode::Prisoners: return c->data ? static_cast<long long>(c->data->prisoners.size()) : 0;
      default: return 0;
    }
  };
  const bool ascending = sortAscending_;
  if (currentSortMode_ == SortMode::Alphabetical) {
    std::stable_sort(list.begin(), list.end(), [ascending](const Country* a, const Country* b) {
      // Descending order swaps the arguments and does not negate the result. Negation would make
      // two equal names each come before the other, which std::stable_sort does not allow.
      return ascending ? engine::DisplayTextLess(DisplayName(a), DisplayName(b))
                       : engine::DisplayTextLess(DisplayName(b), DisplayName(a));
    });
  } else {
    std::stable_sort(list.begin(), list.end(), [&](const Country* a, const Country* b) {
      const long long ka = key(a), kb = key(b);
      if (ka != kb) return ascending ? ka < kb : ka > kb;
      // Equal keys are ordered by name from A to Z in both directions, so flipping the direction
      // does not reverse the names inside a tie.
      return engine::DisplayTextLess(DisplayName(a), DisplayName(b));
    });
  }
  return list;
}

// Switching the filter can leave a mode that the new view does not offer, so the mode falls back
// before anything is sorted or labelled. Returns the number of countries listed, even if no cards
// could be made.
int HQCountriesDialog::Setup() {
  if (!IsAvailable(currentSortMode_)) {
    currentSortMode_ = SortMode::Alphabetical;
    sortAscending_ = true;
  }
  if (subTitleText) {
    const int c = WorldService::GetCorruptedCountriesPercent(false);
    // The two subtitles add up to 100: when 30% are corrupted, the other view says 70%.
    subTitleText->SetText(showCorrupted_ ? std::to_string(c) + "% countries are " +
                                               ColorService::StateColoredText("corrupted", PoliticalState::CORRUPTED,
                                                                              false) +
                                               "!"
                                         : std::to_string(100 - c) + "% countries are non-corrupt!");
  }
  ColorService::ColorScrollbar(scrollbar.get());
  const std::vector<Country*> countries = SortedCountries();
  if (GameObject* parent = countryParent.get()) {
    // The template can sit among the old cards and has to survive, since the new cards are copied
    // from it.
    for (GameObject* child : parent->children())
      if (child != template_.get()) engine::Scene::Destroy(child);
  }
  // Sized from the number of countries and not from the parent's children, which can include the
  // template.
  LayOutGrid(static_cast<int>(countries.size()));
  if (countryParent && template_)
    for (Country* c : countries) MakeCard(c);
  RefreshButtons();
  if (scrollbar) scrollbar->SetValue(1);
  return static_cast<int>(countries.size());
}

void HQCountriesDialog::LayOutGrid(int cards) {
  GameObject* parent = countryParent.get();
  if (!parent) return;
  auto* scroll = parent->GetComponentInParent<ui::ScrollRect>();
  if (scroll) {
    if (GameObject* panel = scroll->gameObject()->parent()) {
      auto* element = panel->GetComponent<ui::LayoutElement>();
      if (!element) element = panel->AddComponent<ui::LayoutElement>();
      // Takes the panel out of its parent's layout, which could otherwise overwrite the offsets
      // set below.
      element->SetIgnoreLayout(true);
      if (auto* rt = panel->GetComponent<ui::RectTransform>()) {
        rt->Stretch(0);
        rt->SetOffsetMin({0, ScrollBottomReserve});
        rt->SetOffsetMax({0, -ScrollTopReserve});
      }
    }
    if (auto* rt = scroll->gameObject()->GetComponent<ui::RectTransform>()) rt->Stretch(0);
    if (auto* viewport = scroll->viewport()) {
      viewport->Stretch(0);
      viewport->SetOffsetMax({-24, 0});
    }
  }
  // Brings the rects up to date before the width is read; a width from before the stretching could
  // give the wrong number of columns.
  ui::Canvas::ForceUpdateCanvases();
  auto* grid = parent->GetComponent<ui::GridLayoutGroup>();
  if (!grid) return;
  glm::vec2 spacing = grid->spacing();
  // Raises each gap to at least 8 and keeps larger ones: (4, 12) becomes (8, 12). This comes
  // before the column and height sums, so they use the spacing the grid has.
  spacing = glm::max(spacing, glm::vec2(8));
  grid->SetSpacing(spacing);
  const float viewportWidth = scroll && scroll->viewport() ? scroll->viewport()->rect().width
                                                           : parent->GetComponent<ui::RectTransform>()->rect().width;
  const ui::Padding pad = grid->padding();
  grid->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
  const int columns = ColumnCount(viewportWidth, pad.horizontal(), grid->cellSize().x, spacing.x);
  grid->SetConstraintCount(columns);
  const float height = ContentHeight(cards, columns, grid->cellSize().y, pad.vertical(), spacing.y);
  std::vector<ui::RectTransform*> pinned{parent->GetComponent<ui::RectTransform>()};
  // The scroll content may be a different object from the grid. Both then get the same height, so
  // the scroll range matches the cards.
  if (scroll && scroll->content() && scroll->content() != pinned.front()) pinned.push_back(scroll->content());
  for (ui::RectTransform* rt : pinned) {
    // Pinned to the top edge across the full width, so extra rows extend the rect downwards.
    rt->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height});
  }
}

void HQCountriesDialog::MakeCard(Country* country) {
  GameObject* card = ui::Instantiate(template_.get(), countryParent.get());
  card->SetName("Card_" + (country->data ? country->data->formatName : std::string()));
  card->SetActive(true);
  if (auto* button = card->GetComponent<ui::Button>()) {
    // The tap goes through a handle, so a card whose country no longer exists does nothing.
    engine::Handle<Country> target(country);
    // Clears listeners first, so the card has just the one added below.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this, target] {
      if (target) OnCountryClicked(target.get());
    });
  }
  if (auto* bg = card->GetComponent<ui::Image>()) bg->SetColor(CardBackgroundColor);
  auto text = [card](const char* name) -> ui::Text* {
    GameObject* go = card->FindDescendant(name);
    return go ? go->GetComponent<ui::Text>() : nullptr;
  };
  ui::Text* first = text("NameAndIncome");
  ui::Text* second = text("SecondRow");
  ui::Text* third = text("ThirdRow");
  // A card lacking one of the three texts keeps its button and background but is left unfilled.
  if (!first || !second || !third) return;
  for (ui::Text* t : {first, second, third}) t->SetColor(ColorService::BrightFontColor);
  first->SetText(DisplayName(country) + "  <b><color=#" + ColorService::ToHex(IncomeTextColor) + ">" +
                 EconomyService::ProperFormat(country->GetPayment(), true) + "</color></b>");
  WorldLeader* leader = country->GetMyWorldLeader();
  if (showCorrupted_) {
    // Rank 0 for a missing leader is the same value the rank sort uses for that country.
    second->SetText(leader && leader->data ? engine::Format("{0} (Rank {1})", leader->data->lastname, leader->data->rank)
                                           : "No Leader (Rank 0)");
    third->SetText(engine::Format("Discipline: <b>{0}</b>", country->data ? country->data->discipline : 0));
  } else {
    const std::size_t prisoners = country->data ? country->data->prisoners.size() : 0;
    second->SetText(prisoners == 1 ? "Prisoners: 1" : engine::Format("Prisoners: {0}", prisoners));
    third->SetText("Suspicion: " + (leader ? SuspectService::GetSuspectLevelAsString(leader) : std::string("Not")));
  }
}

void HQCountriesDialog::RefreshButtons() {
  if (auto* filter = corruptedButton.get()) {
    filter->gameObject()->SetActive(true);
    if (auto* text = filter->gameObject()->GetComponentInChildren<ui::Text>(true))
      text->SetText(showCorrupted_ ? "Show Non-Corrupted" : "Show Corrupted");
    ApplyButtonState(filter, true);
  }
  for (ui::Button* button : AllSortButtons()) {
    const SortMode mode = ModeOfButton(button->gameObject()->name());
    const bool visible = IsAvailable(mode);
    button->gameObject()->SetActive(visible);
    if (!visible) continue;
    const bool active = mode == currentSortMode_;
    if (auto* text = button->gameObject()->GetComponentInChildren<ui::Text>(true)) {
      // Starts from the saved text each time, so arrows do not pile up: "Pay" gains a down arrow
      // while it is the active descending mode and is plain "Pay" again once another mode is
      // chosen.
      std::string label = originalButtonTexts_[button];
      if (active) label += sortAscending_ ? " \u2191" : " \u2193";
      text->SetText(label);
    }
    ApplyButtonState(button, active);
  }
}

// An inactive button stays tappable and is only faded. The fade is mixed from the colours in place
// after ThemeButton, so that call has to come first.
void HQCountriesDialog::ApplyButtonState(ui::Button* button, bool active) {
  button->SetInteractable(true);
  ui::Image* image = ThemeButton(button);
  auto* text = button->gameObject()->GetComponentInChildren<ui::Text>(true);
  if (!active) {
    if (image) image->SetColor(Toward1(image->color(), 0.35f, image->color().a));
    if (text) text->SetColor(Toward1(text->color(), 0.25f, 1));
  }
  if (text) text->SetBold(active);
}

void HQCountriesDialog::ToggleCorruptedFilter() {
  showCorrupted_ = !showCorrupted_;
  Setup();
  engine::Forget(SettleAfterFilter(engine::Handle<HQCountriesDialog>(this)));
}

// Works on a handle because the dialog may be destroyed during the awaited frame; the check after
// the wait ends the task in that case. The layout is rebuilt before the scrollbar is set, so the
// position applies to the new height.
engine::Task<void> HQCountriesDialog::SettleAfterFilter(engine::Handle<HQCountriesDialog> self) {
  co_await engine::NextFrame();
  if (!self) co_return;
  if (GameObject* parent = self->countryParent.get())
    if (auto* rt = parent->GetComponent<ui::RectTransform>()) ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  if (self->scrollbar) self->scrollbar->SetValue(1);
}

// Tapping the current mode flips its direction. A newly chosen mode starts with the largest value
// first, except names, which start from A.
void HQCountriesDialog::OnSortButtonClicked(ui::Button* button) {
  if (!button) return;
  const SortMode mode = ModeOfButton(button->gameObject()->name());
  if (!IsAvailable(mode)) return;
  if (mode == currentSortMode_) {
    sortAscending_ = !sortAscending_;
  } else {
    currentSortMode_ = mode;
    sortAscending_ = mode == SortMode::Alphabetical;
  }
  Setup();
}

void HQCountriesDialog::OnCountryClicked(Country* country) {
  if (!country) return;
  // Forget lets the country view run on its own, so the modal is closed without waiting for that
  // task to finish.
  engine::Forget(country->DisplayCountry());
  if (GameObject* gui = engine::Scene::Find("GameGUI"))
    if (auto* modal = gui->GetComponentInChildren<HQModal>(true)) modal->Close();
}

}  // namespace graft
