/*
 * Holds two dialogs of the country modal: planting an existing leader in the open country, and
 * moving the HQ there. For planting, InitDialog fills the dropdown from the candidates, and each
 * choice runs RefreshCost, which updates the price, the election line and the button.
 * ExecutePlantWorldLeader repeats the price and funds checks, pays, plants and sends the modal
 * back to its start. The HQ dialog reads its price once per InitDialog, keeps it in totalCost and
 * gates its own button by it. Both write to the same "ExtraInfo" line in the modal's bottom panel.
 */
#include <algorithm>
#include <cmath>

#include "core/EconomyService.h"
#include "core/Player.h"
#include "core/records/CountryConfig.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
#include "operations/PlantLeaderService.h"
#include "presentation/AudioService.h"
#include "presentation/ColorService.h"
#include "screens/CountryModal.h"
#include "screens/CountrySubDialogs.h"
#include "world/Country.h"
#include "world/ElectionService.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
// ToHex gives the digits without the leading sign that the colour tag needs.
std::string BrightHex() { return "#" + ColorService::ToHex(ColorService::BrightFontColor); }

GameObject* PanelChild(CountryModal* modal, const char* name) {
  GameObject* panel = modal ? modal->gameObject()->Find("Holder/Bottom/Panel") : nullptr;
  return panel ? panel->FindChild(name) : nullptr;
}

// A hidden line keeps its old text, so the text is written only when the line is shown.
void SetLine(GameObject* line, bool shown, const std::string& text) {
  if (!line) return;
  line->SetActive(shown);
  if (!shown) return;
  if (auto* t = line->GetComponentInChildren<ui::Text>(true)) {
    // The election line is longer than the line was made for.
    t->SetBestFit(true, 12, std::max(t->fontSize(), 14));
    t->SetText(text);
  }
}
}  // namespace

// --- planting ------------------------------------------------------------------------------

void PlantDialog::Awake() {
  CacheRefs();
  EnableDropdownRichText();
  ColorService::ColorDropdown(leaderDropdown.get());
  ColorService::ColorScrollbar(scrollbarDropdown.get());
}

void PlantDialog::CacheRefs() {
  if (!countryModal) countryModal = gameObject()->GetComponentInParent<CountryModal>();
  if (GameObject* info = PanelChild(countryModal.get(), "ExtraInfo")) extraInfoObject = info;
  if (!executePlantLeaderButton)
    if (GameObject* b = PanelChild(countryModal.get(), "ExecutePlantLeaderButton"))
      executePlantLeaderButton = b->GetComponent<ui::Button>();
}

// Also used by MoveLeader. The option texts carry colour tags, so both the closed caption and the
// item in the template need rich text; otherwise the tags would show as plain characters.
void EnableDropdownRichText(ui::Dropdown* d) {
  if (!d) return;
  if (auto* caption = d->captionText()) caption->SetSupportRichText(true);
  if (auto* templ = d->templateRect())
    if (auto* toggle = templ->gameObject()->GetComponentInChildren<ui::Toggle>(true))
      if (auto* t = toggle->gameObject()->GetComponentInChildren<ui::Text>(true)) t->SetSupportRichText(true);
}

void PlantDialog::EnableDropdownRichText() { graft::EnableDropdownRichText(leaderDropdown.get()); }

void PlantDialog::InitDialog() {
  if (!countryModal) CacheRefs();
  CountryModal* modal = countryModal.get();
  if (!modal || !modal->country) return;
  country = modal->country;
  PopulateLeaderDropdown();
  RefreshCost();
  if (ui::Button* b = executePlantLeaderButton.get()) {
    // Only this dialog's own listener is removed, and from the button it was added to, so
    // listeners of others stay. Without this, each InitDialog would add one more and a single
    // click would run the planting several times.
    if (auto* old = listenedButton_.get()) old->onClick.RemoveListener(executeListener_);
    executeListener_ = b->onClick.AddListener([this] { ExecutePlantWorldLeader(); });
    listenedButton_ = b;
  }
  if (ui::Dropdown* d = leaderDropdown.get()) {
    d->onValueChanged.RemoveAllListeners();
    d->onValueChanged.AddListener([this](int) { RefreshCost(); });
  }
}

// Leaves out leaders without data, which the sort and texts read unchecked, and the leader already
// in the target country. Higher ranks come first, and the stable sort keeps the service's order
// among equals. plantCandidates follows the option order, which Selected relies on.
void PlantDialog::PopulateLeaderDropdown() {
  ui::Dropdown* d = leaderDropdown.get();
  if (!d) return;
  std::vector<WorldLeader*> list;
  Country* target = country.get();
  for (WorldLeader* l : PlantLeaderService::GetPlantCandidates())
    if (l && l->data && l->GetMyCountry() != target) list.push_back(l);
  std::stable_sort(list.begin(), list.end(),
                   [](WorldLeader* a, WorldLeader* b) { return a->data->rank > b->data->rank; });
  plantCandidates.assign(list.begin(), list.end());
  d->ClearOptions();
  std::vector<std::string> options;
  for (WorldLeader* l : list)
    options.push_back(engine::Format("{0} {1} <color={2}>Rank {3}</color>", l->data->firstname, l->data->lastname,
                                     BrightHex(), l->data->rank));
  // This row is only for display: plantCandidates stays empty, so Selected returns null and the
  // price is 0.
  if (options.empty()) options.push_back("No leaders available");
  d->AddOptions(options);
  d->SetValueWithoutNotify(0);
  d->RefreshShownValue();
  d->SetInteractable(!list.empty());
}

WorldLeader* PlantDialog::Selected() const {
  const ui::Dropdown* d = leaderDropdown.get();
  if (!d || plantCandidates.empty()) return nullptr;
  // The clamp keeps an out-of-range dropdown value from indexing past the candidates.
  const int i = std::clamp(d->value(), 0, static_cast<int>(plantCandidates.size()) - 1);
  return plantCandidates[static_cast<std::size_t>(i)].get();
}

// Each level adds a tenth and each rank a quarter of the base, and the two factors multiply. Rank
// 4, 10 levels and a base of 2000 give (1 + 1) * (1 + 1) * 2000 = 8000. Rank and levels below 1
// count as 1.
int PlantDialog::PlantCost(int rank, int levels, int basePrice) {
  const float r = static_cast<float>(std::max(rank, 1));
  const float s = static_cast<float>(std::max(levels, 1));
  const float cost = (1.0f + 0.1f * s) * ((1.0f + r / 4.0f) * static_cast<float>(basePrice));
  const float rounded = std::nearbyint(cost);
  // 1000 is the floor: with rank 1, one level and a base of 500 the sum is 687.5, so 1000 is
  // returned. The negated tests also catch NaN, and values too large for an int never reach the
  // cast.
  if (!(rounded > 1000.0f) || !(rounded < 2147483648.0f)) return 1000;
  return static_cast<int>(rounded);
}

int PlantDialog::GetPlantCost() const {
  const Country* c = country.get();
  WorldLeader* leader = Selected();
  if (!c || !c->data || !leaderDropdown || !leader) return 0;
  const CountryData& d = *c->data;
  // The first term is widened so that the sum of the three levels cannot overflow an int; it is
  // clamped back to int range for PlantCost.
  const long long levels = static_cast<long long>(d.developmentLevel) + d.economyLevel + d.militaryLevel;
  return PlantCost(leader->data->rank, static_cast<int>(std::clamp<long long>(levels, INT32_MIN, INT32_MAX)),
                   CountryConfig::CorruptionBasePrice());
}

void PlantDialog::RefreshCost() {
  const int cost = GetPlantCost();
  if (ui::Text* t = costText.get())
    t->SetText(plantCandidates.empty()
                   ? std::string("No leaders available")
                   : engine::Format("Cost: <color={0}>$ {1}</color>", BrightHex(),
                                    EconomyService::ProperFormat(cost, false)));
  RefreshExtraInfo();
  PurchaseGateKeeper(cost);
}

void PlantDialog::RefreshExtraInfo() {
  GameObject* line = extraInfoObject.get();
  if (!line) return;
  Country* c = country.get();
  WorldLeader* leader = Selected();
  if (!c || !leader) {
    line->SetActive(false);
    return;
  }
  const int rank = leader->data->rank;
  const int months = ElectionService::GetMonthsUntilElectionAfterPlanting(c, rank);
  SetLine(line, true,
          engine::Format("Planting this leader will shorten the election time to <b>{0}</b> months. ", months) +
              engine::Format("Chance of winning: <b>{0}%</b>", PlantLeaderService::GetElectionChance(months, rank)));
}

// Three states: without candidates the button is shown but disabled, with candidates the player
// cannot afford it is hidden, and otherwise it is shown and enabled. The result tells
// ExecutePlantWorldLeader whether to go on.
bool PlantDialog::PurchaseGateKeeper(int price) {
  const bool any = !plantCandidates.empty();
  const bool a = any && EconomyService::CanAfford(price);
  if (ui::Button* b = executePlantLeaderButton.get()) {
    b->gameObject()->SetActive(!any || a);
    b->SetInteractable(a);
  }
  return a;
}

void PlantDialog::SetPlantButtonEnabled(bool enabled) {
  if (ui::Button* b = executePlantLeaderButton.get()) b->SetInteractable(enabled);
}

void PlantDialog::ExecutePlantWorldLeader() {
  if (isPlanting || !country || plantCandidates.empty()) return;
  // The cost is computed and gated again at the click, because the player's money may have changed
  // since the last RefreshCost.
  const int cost = GetPlantCost();
  if (!PurchaseGateKeeper(cost)) return;
  WorldLeader* leader = Selected();
  if (!leader) return;
  isPlanting = true;
  // Nothing here enables the button again; the next InitDialog does so through RefreshCost and
  // PurchaseGateKeeper.
  SetPlantButtonEnabled(false);
  EconomyService::Pay(cost, CostCategories::OTHER);
  // A cost enters the income statement as a negative amount.
  EconomyService::CreateIncomeStatement(-static_cast<long long>(cost));
  AudioService::PlayChaChing();
  PlayerLogService::AddOrModifyStat(StatNames::PlantAttempt, 1);
  PlantLeaderService::PlantExistingLeader(leader, country.get());
  if (CountryModal* modal = countryModal.get()) {
    modal->Refresh();
    modal->ResetToStartDialog();
  }
  isPlanting = false;
}

// --- the HQ move ---------------------------------------------------------------------------

void MoveHQDialog::CacheRefs() {
  if (!countryModal) countryModal = gameObject()->GetComponentInParent<CountryModal>();
  if (!priceText)
    if (GameObject* t = gameObject()->FindChild("PriceText")) priceText = t->GetComponent<ui::Text>();
  if (!executeMoveHQButton)
    if (GameObject* b = PanelChild(countryModal.get(), "ExecuteMoveHQButton"))
      executeMoveHQButton = b->GetComponent<ui::Button>();
  if (!extraInfoObject) extraInfoObject = PanelChild(countryModal.get(), "ExtraInfo");
}

void MoveHQDialog::InitDialog() {
  if (!countryModal) CacheRefs();
  CountryModal* modal = countryModal.get();
  if (!modal || !modal->country || !modal->country->data) return;
  country = modal->country;
  // Kept in a member because UpdateMoveButtonText reads it, so it must be set before that call.
  totalCost = HQService::GetPriceToMove(country->data->formatName);
  if (ui::Text* t = priceText.get())
    t->SetText("Sneaky Move Inc. accepts a payment of " + EconomyService::ProperFormat(totalCost, true) +
               " to move the HQ in a shady manner. ");
  UpdateMoveButtonText();
  PurchaseGateKeeper(totalCost);
}

void MoveHQDialog::UpdateMoveButtonText() {
  ui::Button* b = executeMoveHQButton.get();
  if (!b) return;
  if (auto* t = b->gameObject()->GetComponentInChildren<ui::Text>(true))
    t->SetText("Move (<color=#" + ColorService::ToHex(ColorService::CashGoldColor) + ">" +
               EconomyService::ProperFormat(totalCost, true) + "</color>)");
}

bool MoveHQDialog::PurchaseGateKeeper(int price) {
  const bool a = EconomyService::CanAfford(price);
  if (ui::Button* b = executeMoveHQButton.get()) b->SetInteractable(a);
  // The line appears only when the money is short. It is the object the planting dialog uses for
  // its election text, so showing it replaces that text, and having enough money hides it.
  SetLine(extraInfoObject.get(), !a, "Not Enough Dollars");
  return a;
}

}  // namespace graft
