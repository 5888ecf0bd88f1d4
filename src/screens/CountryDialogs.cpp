/*
 * Lets the player choose a price on a slider for an action on a country, with one base for the
 * common steps and subclasses for bribe and assassination. InitDialog takes the country from the
 * modal, asks the subclass for PriceRange, restores the saved slider position and connects slider
 * and button. SliderChanged then passes the percentage to ShowChance and the price to
 * PurchaseGateKeeper, which shows either the button or a note. A bribe closes the modal before it
 * acts, while a hire closes it when finished.
 */
#include "screens/CountryDialogs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/EconomyService.h"
#include "engine/core/Format.h"
#include "engine/core/Rounding.h"
#include "engine/data/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "leaders/WorldLeader.h"
#include "operations/BribeService.h"
#include "operations/AssassinService.h"
#include "operations/CovertServices.h"
#include "presentation/ColorService.h"
#include "screens/CountryModal.h"
#include "screens/Widgets.h"
#include "world/Country.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

// --- the shared price dialog --------------------------------------------------------------

void PriceDialog::Awake() {
  CacheRefs();
  ColorService::ColorSlider(StyledSlider());
}

void PriceDialog::OnDestroy() {
  // The listeners capture this, so they must not outlive the dialog. They are removed from the
  // widgets they were added to, which need not be the current ones.
  if (auto* s = listenedSlider_.get()) s->onValueChanged.RemoveListener(sliderListener_);
  if (auto* b = listenedButton_.get()) b->onClick.RemoveListener(executeListener_);
}

// Fills only references that are still empty, so it can run again when the modal was not found
// earlier. Button and extra info are looked up in the modal's bottom panel, not under the dialog.
void PriceDialog::CacheRefs() {
  if (!countryModal) countryModal = gameObject()->GetComponentInParent<CountryModal>();
  if (!corruptedSlider) corruptedSlider = gameObject()->GetComponentInChildren<CorruptedSlider>(true);
  CountryModal* modal = countryModal.get();
  GameObject* panel = modal ? modal->gameObject()->Find("Holder/Bottom/Panel") : nullptr;
  if (!panel) return;
  if (!ExecuteButton())
    if (GameObject* b = panel->FindChild(buttonName_)) SetExecuteButton(b->GetComponent<ui::Button>());
  if (!extraInfoObject) extraInfoObject = panel->FindChild("ExtraInfo");
}

void PriceDialog::InitDialog() {
  if (!countryModal) CacheRefs();
  CountryModal* modal = countryModal.get();
  if (!modal || !modal->country) return;
  country = modal->country;
  if (!corruptedSlider) corruptedSlider = gameObject()->GetComponentInChildren<CorruptedSlider>(true);
  CorruptedSlider* widget = corruptedSlider.get();
  ui::Slider* slider = widget ? widget->slider.get() : nullptr;
  // A dialog whose StopsWithoutSlider gives false carries on without a slider, and the block below
  // is skipped.
  if (StopsWithoutSlider() && (!country || !widget || !slider)) return;
  int min = 0, max = 0;
  // Without a range the dialog keeps its earlier limits and listeners.
  if (!PriceRange(min, max)) return;
  if (slider) {
    // The limits come before the value, because GetSavedSliderValue computes the value from them.
    slider->SetMinValue(static_cast<float>(min));
    slider->SetMaxValue(static_cast<float>(max));
    // InitDialog can run again on the same slider; with the old listener left in place, one move
    // would be handled twice.
    if (auto* old = listenedSlider_.get()) old->onValueChanged.RemoveListener(sliderListener_);
    sliderListener_ = slider->onValueChanged.AddListener([this](float v) { OnSliderValueChanged(v); });
    listenedSlider_ = slider;
    slider->SetValue(GetSavedSliderValue());
  }
  if (ui::Button* b = ExecuteButton()) {
    if (auto* old = listenedButton_.get()) old->onClick.RemoveListener(executeListener_);
    executeListener_ = b->onClick.AddListener([this] { Execute(); });
    listenedButton_ = b;
  }
  // Called directly too, since setting an unchanged value need not notify the listener and a
  // dialog without a slider still needs its text and button updated.
  SliderChanged();
}

// The store holds a share of the range instead of a price, so it fits a country with other limits.
// With 200 to 1000 and the default 0.5 the slider starts at 600.
float PriceDialog::GetSavedSliderValue() const {
  const float p = std::clamp(engine::KeyValueStore::GetFloat(key_, 0.5f), 0.0f, 1.0f);
  const CorruptedSlider* widget = corruptedSlider.get();
  const ui::Slider* s = widget ? widget->slider.get() : nullptr;
  if (!s) return 0;
  return s->minValue() + (s->maxValue() - s->minValue()) * p;
}

void PriceDialog::SaveSliderValue() {
  const CorruptedSlider* widget = corruptedSlider.get();
  const ui::Slider* s = widget ? widget->slider.get() : nullptr;
  if (!s) return;
  const float min = s->minValue(), max = s->maxValue();
  // Guards the division below against a range of no width, such as 1000 to 1000, and keeps the
  // earlier share. The tiny lower bound covers 0 to 0, where the relative part alone would be 0
  // and the test would let it through.
  const float tolerance = std::max(1e-6f * std::max(std::fabs(min), std::fabs(max)),
                                   8 * std::numeric_limits<float>::denorm_min());
  if (std::fabs(max - min) < tolerance) return;
  // A value of 400 between 200 and 1000 is stored as 0.25.
  engine::KeyValueStore::SetFloat(key_, std::clamp((s->value() - min) / (max - min), 0.0f, 1.0f));
  engine::KeyValueStore::Save();
}

void PriceDialog::SliderChanged() {
  CorruptedSlider* widget = corruptedSlider.get();
  ShowChance(widget ? widget->GetPercent() : 0);
  PurchaseGateKeeper(widget ? widget->GetPrice() : 0);
}

// Button and note swap places: exactly one of them is active when both exist.
bool PriceDialog::PurchaseGateKeeper(int price) {
  const bool a = EconomyService::CanAfford(price);
  if (ui::Button* b = ExecuteButton()) {
    b->gameObject()->SetActive(a);
    b->SetInteractable(a);
  }
  if (GameObject* info = extraInfoObject.get()) {
    if (auto* t = info->GetComponentInChildren<ui::Text>(true)) t->SetText("Not Enough Dollars");
    info->SetActive(!a);
  }
  return a;
}

// --- bribe ---------------------------------------------------------------------------------

const char* BribeDialog::ChanceWord(int c) {
  // Each limit belongs to the higher word: 75 is High and 74 is Medium.
  if (c >= 90) return "Very High";
  if (c >= 75) return "High";
  if (c >= 60) return "Medium";
  if (c >= 40) return "Low";
  return "Very Low";
}

bool BribeDialog::PriceRange(int& min, int& max) {
  Country* c = country.get();
  WorldLeader* leader = c ? c->GetMyWorldLeader() : nullptr;
  if (!leader) return false;
  std::tie(min, max) = BribeService::GetBribePriceRange(leader);
  return true;
}

void BribeDialog::ShowChance(int percent) {
  // The chance is a fraction, and halves round to the even number: 0.625 becomes 62, which reads
  // Medium.
  const int c = engine::RoundToIntHalfEven(BribeService::BribeChance(percent) * 100.0f);
  if (auto* t = riskLevelText.get()) t->SetText(engine::Format("Chance: {0} ({1}%)", ChanceWord(c), c));
}

void BribeDialog::ExecuteBribeAction() {
  if (!country && countryModal) country = countryModal->country;
  Country* c = country.get();
  CorruptedSlider* widget = corruptedSlider.get();
  if (!c || !widget) return;
  // Price and percentage are read and saved before the modal closes, while the slider still holds
  // the player's choice. The leader is kept by handle and checked again after the close.
  const int price = widget->GetPrice(), percent = widget->GetPercent();
  SaveSliderValue();
  engine::Handle<WorldLeader> leader(c->GetMyWorldLeader());
  if (auto* modal = countryModal.get()) modal->Close();
  if (auto* l = leader.get()) BribeService::Bribe(l, price, percent);
}

// --- assassination -------------------------------------------------------------------------

bool AssassinateDialog::PriceRange(int& min, int& max) {
  Country* c = country.get();
  if (!c || !c->data) return false;
  std::tie(min, max) = AssassinService::GetAssassinPriceRange(c->data.get());
  return true;
}

void AssassinateDialog::ShowChance(int percent) {
  auto* t = assassinTypeText.get();
  if (!t) return;
  Country* c = country.get();
  WorldLeader* leader = c ? c->GetMyWorldLeader() : nullptr;
  const int chance = engine::RoundToIntHalfEven(AssassinService::GetAssassinationChance(leader, percent) * 100.0f);
  t->SetText(engine::Format("{0} (Chance: {1}%)", AssassinService::GetAssassinTitle(percent), chance));
}

void AssassinateDialog::ExecuteAssassinateAction() {
  // Drops further clicks while a hire is still being awaited.
  if (hiring_) return;
  if (!country) {
    if (!countryModal) CacheRefs();
    if (countryModal) country = countryModal->country;
  }
  Country* c = country.get();
  CorruptedSlider* widget = corruptedSlider.get();
  if (!countryModal || !c || !c->data || !widget) return;
  const int price = widget->GetPrice(), percent = widget->GetPercent();
  SaveSliderValue();
  hiring_ = true;
  engine::Handle<ui::Button> button(executeAssassinateButton.get());
  if (auto* b = button.get()) b->SetInteractable(false);
  // The values are passed as parameters because a coroutine copies those into its own frame.
  // Captures would live in the temporary lambda, which is gone once this statement ends.
  engine::Forget([](engine::Handle<AssassinateDialog> self, engine::Handle<ui::Button> hireButton, int hirePrice,
                    int hirePercent, std::string target) -> engine::Task<void> {
    // Its destructor runs on a normal end and on an exception alike, so the dialog can hire again
    // either way. Handles are used because dialog and button may be destroyed during the wait.
    struct Release {
      engine::Handle<AssassinateDialog> dialog;
      engine::Handle<ui::Button> confirm;
      ~Release() {
        if (auto* d = dialog.get()) d->hiring_ = false;
        if (auto* b = confirm.get()) b->SetInteractable(true);
      }
    } release{self, hireButton};
    co_await AssassinService::HireAssassin(hirePrice, hirePercent, target);
    if (auto* d = self.get())
      if (auto* modal = d->countryModal.get()) modal->Close();
  }(engine::Handle<AssassinateDialog>(this), button, price, percent, c->data->formatName));
}

// --- stand-ins -----------------------------------------------------------------------------

void PendingDialog::InitDialog() {
  // A missing Title or Body child is skipped without an error.
  if (GameObject* t = gameObject()->FindChild("Title"))
    if (auto* text = t->GetComponent<ui::Text>()) text->SetText(title);
  if (GameObject* t = gameObject()->FindChild("Body"))
    if (auto* text = t->GetComponent<ui::Text>()) text->SetText("Not available yet");
}

}  // namespace graft
