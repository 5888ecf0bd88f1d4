/*
 * Runs the dialog that swaps the leader of the country open in the modal with the leader of a
 * corrupted country chosen in a dropdown. InitDialog lays out the dialog, fills the dropdown and
 * starts a selection; the selection stores the target, loads its portrait and prices the move
 * button. Swap takes the payment, awaits the exchange, shows the result for a while and then runs
 * InitDialog again. The dropdown's options and corruptedCountries share one order, so an option's
 * index is also the country's index. isSwapping blocks a second swap and freezes the button's text
 * while the first is under way.
 */
#include <algorithm>
#include <cmath>

#include "core/EconomyService.h"
#include "core/records/WorldLeaderConfig.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Clone.h"
#include "leaders/Portrait.h"
#include "leaders/WorldLeader.h"
#include "operations/MoveLeaderService.h"
#include "presentation/AudioService.h"
#include "presentation/ColorService.h"
#include "screens/CountryModal.h"
#include "screens/CountrySubDialogs.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
void Reset(ui::RectTransform* rt) {
  rt->SetLocalScale({1, 1, 1});
  rt->SetLocalRotationZ(0);
}
// Anchors on the parent's corners with zero offset and zero size make the rectangle follow the
// parent's size. The pivot is a parameter so that callers can keep the one the rectangle already
// has.
void StretchOver(ui::RectTransform* rt, glm::vec2 pivot) {
  rt->Set({0, 0}, {1, 1}, pivot, {0, 0}, {0, 0});
  Reset(rt);
}
// Reuses an existing layout element, because ConfigureLayout runs on each InitDialog and would
// otherwise add another one every time.
ui::LayoutElement* Element(GameObject* o) {
  auto* le = o->GetComponent<ui::LayoutElement>();
  if (!le) le = o->AddComponent<ui::LayoutElement>();
  le->SetLayoutPriority(2);
  return le;
}
}  // namespace

void MoveLeader::Awake() {
  if (!countryModal) countryModal = gameObject()->GetComponentInParent<CountryModal>();
  EnableDropdownRichText();
  ColorService::ColorDropdown(leaderDropdown.get());
  if (ui::Dropdown* d = leaderDropdown.get())
    if (auto* templ = d->templateRect())
      ColorService::ColorScrollbar(templ->gameObject()->GetComponentInChildren<ui::Scrollbar>(true));
}

void MoveLeader::EnableDropdownRichText() { graft::EnableDropdownRichText(leaderDropdown.get()); }

Country* MoveLeader::SourceCountry() const {
  CountryModal* modal = countryModal.get();
  return modal ? modal->country.get() : nullptr;
}

// PopulateDropdown returns before starting a selection when no country qualifies, so the closing
// UpdateMoveButtonText is what prices and disables the button in that case. Otherwise the
// selection updates the button again once its portrait is in.
void MoveLeader::InitDialog(Country* preferred) {
  ConfigureLayout();
  SetSwapText();
  PopulateDropdown(preferred);
  UpdateMoveButtonText();
}

void MoveLeader::ConfigureLayout() {
  auto* rt = gameObject()->GetComponent<ui::RectTransform>();
  if (!rt) return;
  StretchOver(rt, rt->pivot());
  if (auto* group = gameObject()->GetComponent<ui::HorizontalLayoutGroup>()) {
    group->SetEnabled(true);
    group->SetChildAlignment(ui::TextAnchor::UpperCenter);
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(24);
    group->SetPadding({0, 48, 0, 0});
  }
  GameObject* column = portraitCandidate ? portraitCandidate->gameObject() : nullptr;
  if (column) {
    // Last among its siblings, so the horizontal group places the portrait column after the other
    // children. It gets minimum sizes, while the loop below gives the rest equal flexible shares
    // of the space.
    column->SetSiblingIndex(static_cast<int>(gameObject()->children().size()) - 1);
    auto* le = Element(column);
    le->SetMinWidth(PortraitCandidateMinWidth);
    le->SetMinHeight(PortraitCandidateMinHeight);
  }
  NormalizePortraitHolderRect();
  for (GameObject* child : gameObject()->children()) {
    if (child == column || !child->GetComponent<ui::RectTransform>()) continue;
    auto* le = Element(child);
    le->SetFlexibleWidth(1);
    le->SetFlexibleHeight(1);
  }
}

void MoveLeader::NormalizePortraitHolderRect() {
  if (auto* column = portraitCandidate.get()) Reset(column);
  if (auto* holder = portraitHolder.get()) StretchOver(holder, holder->pivot());
}

void MoveLeader::SetSwapText() {
  ui::Text* t = mainSwapText.get();
  Country* source = SourceCountry();
  if (!t || !countryModal) return;
  WorldLeader* leader = source ? source->GetMyWorldLeader() : nullptr;
  t->SetText(leader ? "Swap " + leader->GetFancyName() + " with:" : std::string("Swap leader with:"));
}

std::string MoveLeader::GetRankColoredText(const WorldLeader* leader) {
  if (!leader || !leader->data) return "<color=#777777>Rank ?</color>";
  // The rank's share of the maximum, held to 0..1, blends dull red into gold; max(..., 1) keeps
  // the division from hitting zero. Rank 5 of 10 gives x = 0.5 and the colour (0.775, 0.535,
  // 0.265).
  const float x = std::clamp(static_cast<float>(leader->data->rank) /
                                 static_cast<float>(std::max(WorldLeaderConfig::MaxRank(), 1)),
                             0.0f, 1.0f);
  const ui::Color c{0.55f + 0.45f * x, 0.25f + 0.57f * x, 0.25f + 0.03f * x, 1};
  return engine::Format("<color=#{0}>Rank {1}</color>", ColorService::ToHex(c), leader->data->rank);
}

// Rebuilds options and corruptedCountries together from one sorted list, which keeps their indices
// equal. Countries without data are dropped first, since the sort and the option texts read
// data->name unchecked.
void MoveLeader::PopulateDropdown(Country* preferred) {
  ui::Dropdown* d = leaderDropdown.get();
  if (!d) return;
  Country* source = SourceCountry();
  std::vector<Country*> list;
  for (Country* c : WorldService::GetCountries(PoliticalState::CORRUPTED))
    if (c && c != source && c->data) list.push_back(c);
  std::stable_sort(list.begin(), list.end(), [](Country* a, Country* b) { return a->data->name < b->data->name; });
  corruptedCountries.assign(list.begin(), list.end());
  d->ClearOptions();
  std::vector<std::string> options;
  for (Country* c : list) {
    WorldLeader* l = c->GetMyWorldLeader();
    options.push_back(l && l->data ? c->data->name + " - " + l->GetFullName() + " (" + GetRankColoredText(l) + ")"
                                   : c->data->name + " - <color=#777777>No Leader</color>");
  }
  d->AddOptions(options);
  // InitDialog can run many times on one dialog; without clearing, each run would leave one more
  // listener and a single choice would start several selections.
  d->onValueChanged.RemoveAllListeners();
  d->onValueChanged.AddListener([this](int i) { OnLeaderSelected(i); });
  // Cleared before the early return, so an empty list leaves no target from an earlier run and the
  // button cannot be pressed for it.
  selectedTargetCountry = nullptr;
  if (list.empty()) return;
  int index = 0;
  if (preferred)
    if (auto it = std::find(list.begin(), list.end(), preferred); it != list.end())
      index = static_cast<int>(it - list.begin());
  // Set without notifying because the selection is started by hand just below; the listener would
  // start it a second time. A preferred country that is not in the list leaves the index at 0.
  d->SetValueWithoutNotify(index);
  d->RefreshShownValue();
  engine::Forget(OnLeaderSelectedAsync(index));
}

void MoveLeader::OnLeaderSelected(int index) { engine::Forget(OnLeaderSelectedAsync(index)); }

engine::Task<void> MoveLeader::OnLeaderSelectedAsync(int index) {
  // The dialog may be destroyed while the portrait loads, so this handle is tested after the await
  // before any member is touched.
  engine::Handle<MoveLeader> self(this);
  if (index < 0 || index >= static_cast<int>(corruptedCountries.size())) co_return;
  selectedTargetCountry = corruptedCountries[static_cast<std::size_t>(index)];
  Country* target = selectedTargetCountry.get();
  if (WorldLeader* leader = target ? target->GetMyWorldLeader() : nullptr; leader && leader->data) {
    UpdatePortraitTitle(leader);
    co_await SetPortraitAsync(leader);
    if (!self) co_return;
  }
  UpdateMoveButtonText();
}

void MoveLeader::UpdatePortraitTitle(WorldLeader* leader) {
  if (ui::Text* t = portraitTitle.get(); t && leader && leader->data)
    t->SetText(engine::Format("{0} (Rank {1})", leader->GetTitle(), leader->data->rank));
}

// Replaces the portrait in the holder. The old copy is destroyed before the wait, and the new one
// is cloned from the leader's portrait object, so the original stays where it is. After the wait
// the dialog and the holder are both checked again, as either may have gone.
engine::Task<void> MoveLeader::SetPortraitAsync(WorldLeader* leaderPtr) {
  engine::Handle<MoveLeader> self(this);
  engine::Handle<WorldLeader> leader(leaderPtr);
  ui::RectTransform* holder = portraitHolder.get();
  if (!holder || !leader) co_return;
  NormalizePortraitHolderRect();
  auto children = holder->gameObject()->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->name() == "Portrait") engine::Scene::Destroy(*it);
  std::shared_ptr<Portrait> portrait = co_await leader->GetPortrait();
  if (!self || !portrait || !self->portraitHolder) co_return;
  GameObject* source = portrait->GetPortraitObject();
  if (!source) co_return;
  GameObject* into = self->portraitHolder->gameObject();
  GameObject* copy = ui::Instantiate(source, into);
  copy->SetName("Portrait");
  // When the title's bar sits directly in the holder, the copy takes the bar's index and pushes
  // the bar one place on, so the title is drawn over the portrait.
  if (ui::Text* title = self->portraitTitle.get())
    if (GameObject* bar = title->gameObject()->parent(); bar && bar->parent() == into)
      copy->SetSiblingIndex(bar->siblingIndex());
  std::shared_ptr<Portrait> view = portrait->CreateView(copy);
  if (view) {
    self->currentPortrait = view;
    view->HideEyesClosed();
    view->HideFrame();  // copied from wherever the portrait was shown last, frame included
    if (auto* rt = copy->GetComponent<ui::RectTransform>()) StretchOver(rt, {0.5f, 0.5f});
    copy->SetActive(true);
  }
}

void MoveLeader::UpdateMoveButtonText() {
  CountryModal* modal = countryModal.get();
  // A selection begun before the swap can finish loading during it; this test keeps it from
  // replacing "Moved!" and enabling the button again.
  if (!modal || isSwapping) return;
  Country* source = SourceCountry();
  Country* target = selectedTargetCountry.get();
  const int price = MoveLeaderService::GetSwapPrice(source, target);
  ui::Button* b = modal->executeMoveLeaderButton.get();
  if (!b) return;
  if (auto* t = b->gameObject()->GetComponentInChildren<ui::Text>(true))
    t->SetText("Move (<color=#" + ColorService::ToHex(ColorService::CashGoldColor) + ">" +
               EconomyService::ProperFormat(price, true) + "</color>)");
  // A side without a leader has nothing to swap: its price of 0 must not read as free.
  const bool bothLed = source && target && source->GetMyWorldLeader() && target->GetMyWorldLeader();
  b->SetInteractable(bothLed && EconomyService::CanAfford(price));
}

// Enabling is only a request: UpdateMoveButtonText then sets the final state from the leaders and
// the price. It returns early while isSwapping is set, so clear that flag before passing true.
void MoveLeader::SetMoveButtonEnabled(bool enabled) {
  CountryModal* modal = countryModal.get();
  ui::Button* b = modal ? modal->executeMoveLeaderButton.get() : nullptr;
  if (!b) return;
  b->SetInteractable(enabled);
  if (!b->gameObject()->GetComponentInChildren<ui::Text>(true)) return;
  if (enabled)
    UpdateMoveButtonText();
  else
    b->gameObject()->GetComponentInChildren<ui::Text>(true)->SetText("Moved!");
}

void MoveLeader::ExecuteMoveLeader() { engine::Forget(Swap()); }

// Works through handles because the dialog, the modal and both countries can vanish during the
// awaits; each is tested again before use. All checks come before the payment, and the price is
// computed afresh at the click.
engine::Task<void> MoveLeader::Swap() {
  engine::Handle<MoveLeader> self(this);
  engine::Handle<CountryModal> modal = countryModal;
  engine::Handle<Country> source(SourceCountry());
  engine::Handle<Country> target = selectedTargetCountry;
  if (isSwapping || !source || !target) co_return;
  if (!source->GetMyWorldLeader() || !target->GetMyWorldLeader()) co_return;
  const int price = MoveLeaderService::GetSwapPrice(source.get(), target.get());
  if (!EconomyService::CanAfford(price)) co_return;
  // Set before the first await, so a second click during the swap stops at the check above.
  isSwapping = true;
  SetMoveButtonEnabled(false);
  if (auto* d = leaderDropdown.get()) d->gameObject()->SetActive(false);
  EconomyService::Pay(price, CostCategories::MOVE_WORLDLEADER);
  EconomyService::CreateIncomeStatement(-static_cast<long long>(price));
  AudioService::PlayChaChing();
  co_await MoveLeaderService::SwapCountries(source.get(), target.get());
  if (!self) co_return;
  // The player may have closed the modal, or opened it on another country, meanwhile:
  // only a modal still open on the source is brought back to it.
  CountryModal* m = modal.get();
  const bool stillOnSource = m && m->IsOpen() && source && m->country.get() == source.get();
  if (stillOnSource) m->Refresh();
  // The target is asked for its leader again, since the exchange has changed who leads it.
  if (target)
    if (WorldLeader* moved = target->GetMyWorldLeader()) {
      UpdatePortraitTitle(moved);
      co_await SetPortraitAsync(moved);
      if (!self) co_return;
    }
  if (ui::Text* t = mainSwapText.get(); t && source && target)
    t->SetText("Leader swapped between\n<b>" + source->data->name + "</b> and <b>" + target->data->name + "</b>");
  // Rounds the wait to whole milliseconds: 1.2344 seconds becomes 1234 ms, then 1.234.
  co_await engine::DelayReal(std::nearbyint(swapTextSeconds * 1000.0f) / 1000.0);
  if (!self) co_return;
  // The dropdown and the flag are restored before the modal is checked, so a modal closed or moved
  // to another country does not leave the dialog hidden or locked for its next use.
  if (auto* d = leaderDropdown.get()) d->gameObject()->SetActive(true);
  isSwapping = false;
  m = modal.get();
  if (!m || !m->IsOpen() || m->country.get() != source.get()) co_return;
  InitDialog(target.get());
  // InitDialog has just rebuilt the list, so the target's index is looked up anew; the target may
  // no longer be in it.
  const auto it = std::find(corruptedCountries.begin(), corruptedCountries.end(), target);
  if (target && it != corruptedCountries.end()) {
    const int index = static_cast<int>(it - corruptedCountries.begin());
    if (auto* d = leaderDropdown.get()) d->SetValueWithoutNotify(index);
    co_await OnLeaderSelectedAsync(index);
    if (!self) co_return;
  }
  SetMoveButtonEnabled(true);
}

}  // namespace graft
