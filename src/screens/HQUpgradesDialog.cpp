/*
 * Fills the Upgrades tab with a row for each available upgrade, cloned from a hidden template, and
 * handles buying them and switching them on or off. Setup clears the old rows, fetches the list
 * and hands each upgrade to MakeRow, which decides between bought, locked, affordable and too
 * expensive. A purchase runs Setup again without the scroll reset and has the parent HQModal
 * refresh its tab buttons. Rows need the content and the template, so Setup retries FindReferences
 * while either is missing.
 */
#include "screens/HQUpgradesDialog.h"

#include <regex>

#include "core/EconomyService.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "headquarters/HQUpgradesService.h"
#include "presentation/ColorService.h"
#include "screens/HQModal.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
ui::Button* ButtonAt(GameObject* row, const char* name) {
  GameObject* go = row->FindChild(name);
  return go ? go->GetComponent<ui::Button>() : nullptr;
}
}  // namespace

void HQUpgradesDialog::Awake() {
  FindReferences();
  ColorService::ColorScrollbar(scrollbar.get());
}

// Looks up only the handles that are still empty, so it can be called again at no harm to those
// already set. It fails without the content or the template; a missing scroll rect is tolerated.
bool HQUpgradesDialog::FindReferences() {
  if (!scrollRect)
    if (GameObject* view = gameObject()->FindChild("Scroll View")) scrollRect = view->GetComponent<ui::ScrollRect>();
  if (!content) {
    content = gameObject()->Find("Scroll View/Viewport/Content");
    if (!content) {
      engine::Log::Error("HQUpgradesDialog: Could not find Scroll View/Viewport/Content.");
      return false;
    }
    // With the pivot at the top left, the list grows downwards from its top edge as rows are
    // added.
    if (auto* rt = content->GetComponent<ui::RectTransform>()) rt->SetPivot({0, 1});
    if (auto* list = content->GetComponent<ui::VerticalLayoutGroup>()) {
      list->SetChildAlignment(ui::TextAnchor::UpperLeft);
      list->SetChildControlWidth(true);
      list->SetChildForceExpandWidth(true);
      list->SetSpacing(4);
    }
  }
  if (!shopItemTemplate) {
    shopItemTemplate = content->FindChild("ShopItem");
    if (!shopItemTemplate) {
      engine::Log::Error("HQUpgradesDialog: Could not find ShopItem template.");
      return false;
    }
    shopItemTemplate->SetActive(false);
  }
  return true;
}

// Direct predecessors only: MK3 names MK2, not MK1. An upgrade left out here is judged by its name
// in HasPreviousMarkUpgradeBought.
std::optional<UpgradeNames> HQUpgradesDialog::GetRequiredPreviousUpgrade(UpgradeNames upgrade) {
  switch (upgrade) {
    case UpgradeNames::ASSASSINS_SPEED_MK2: return UpgradeNames::ASSASSINS_SPEED_MK1;
    case UpgradeNames::ASSASSINS_AIM_MK2: return UpgradeNames::ASSASSINS_AIM_MK1;
    case UpgradeNames::ASSASSINS_AIM_MK3: return UpgradeNames::ASSASSINS_AIM_MK2;
    default: return std::nullopt;
  }
}

bool HQUpgradesDialog::HasPreviousMarkUpgradeBought(const ShopUpgrade* upgrade, const std::vector<ShopUpgrade*>& list) {
  if (auto previous = GetRequiredPreviousUpgrade(upgrade->upgradeName))
    return HQUpgradesService::HasUpgrade(*previous);
  // Static, so the pattern is compiled once and not for each row.
  static const std::regex kMark("MK(\\d+)");
  const std::string name(engine::EnumName(upgrade->upgradeName));
  std::smatch match;
  // A name without a mark, or with mark 1, has no predecessor and counts as unlocked.
  if (!std::regex_search(name, match, kMark)) return true;
  const int mark = std::stoi(match[1].str());
  if (mark <= 1) return true;
  // Rebuilds the name with the mark lowered by one: for "X_MK3" the prefix is "X_" and the mark 3,
  // which gives "X_MK2".
  const std::string previousName = std::string(match.prefix()) + "MK" + std::to_string(mark - 1) +
                                   std::string(match.suffix());
  // Only the list passed in is searched; a predecessor that is not in it leaves the upgrade
  // locked, with a warning.
  for (const ShopUpgrade* other : list)
    if (engine::EnumName(other->upgradeName) == previousName) return HQUpgradesService::HasUpgrade(other->upgradeName);
  engine::Log::Warning("HQUpgradesDialog: Could not find previous upgrade '" + previousName + "' for '" + name + "'.");
  return false;
}

// Reads interactable(), so it has to run after the caller has set that. The theme is applied first
// because the disabled colours must go over it.
void HQUpgradesDialog::ApplyShopButtonState(ui::Button* button) {
  if (!button) return;
  ui::Image* image = ThemeButton(button);
  auto* text = button->gameObject()->GetComponentInChildren<ui::Text>(true);
  if (!button->interactable()) {
    if (image) image->SetColor(DisabledButtonColor);
    if (text) {
      text->SetColor(DisabledButtonTextColor);
      text->SetItalic(true);
    }
  } else if (text) {
    text->SetItalic(false);
  }
}

void HQUpgradesDialog::Setup(bool refresh) {
  if ((!content || !shopItemTemplate) && !FindReferences()) return;
  for (GameObject* child : content->children())
    if (child != shopItemTemplate.get()) engine::Scene::Destroy(child);
  const auto list = HQUpgradesService::GetAvailableUpgrades();
  for (ShopUpgrade* upgrade : list) MakeRow(upgrade, list);
  // After a purchase the scroll reset is left out, so the list does not jump to the top under the
  // player.
  if (refresh) return;
  // Lays the new rows out first, since the scroll position is relative to the content's height; 1
  // is the top. The second update applies the position.
  ui::Canvas::ForceUpdateCanvases();
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
  if (scrollbar) scrollbar->SetValue(1);
  ui::Canvas::ForceUpdateCanvases();
}

void HQUpgradesDialog::MakeRow(ShopUpgrade* upgrade, const std::vector<ShopUpgrade*>& list) {
  GameObject* row = ui::Instantiate(shopItemTemplate.get(), content.get());
  row->SetName("ShopItem_" + std::string(engine::EnumName(upgrade->upgradeName)));
  row->SetActive(true);
  ui::Text* name = RowText(row, "Text/Name");
  ui::Text* summary = RowText(row, "Text/Summary");
  ui::Text* price = RowText(row, "Price/Text");
  ui::Button* buy = ButtonAt(row, "BuyButton");
  ui::Button* activate = ButtonAt(row, "ActivateButton");
  ui::Text* buyText = buy ? RowText(buy->gameObject(), "Text") : nullptr;
  ui::Text* activateText = activate ? RowText(activate->gameObject(), "Text") : nullptr;
  // One test for all the parts, so the code below can use them without null checks.
  if (!name || !summary || !price || !buy || !activate || !buyText || !activateText) {
    engine::Log::Error("HQUpgradesDialog: ShopItem is missing one or more required child references.");
    return;
  }
  const ui::Color rowText = ColorService::BrightFontColor;
  const std::string rowHex = ColorService::ToHex(rowText);
  name->SetText(upgrade->displayName);
  summary->SetText(upgrade->description);
  name->SetColor(rowText);
  summary->SetColor(rowText);
  price->SetColor(HQModal::PriceTextColor);
  price->SetBold(true);
  StyleListRow(row, RowSeparatorHeight);

  const bool owned = HQUpgradesService::HasUpgrade(upgrade->upgradeName);
  // An owned upgrade that can be toggled shows the activate button in place of the buy button; the
  // two are never shown together.
  const bool switchable = upgrade->togglable && owned;
  buy->gameObject()->SetActive(!switchable);
  activate->gameObject()->SetActive(switchable);

  buy->onClick.RemoveAllListeners();
  // Ownership is tested first, so an owned upgrade cannot read as locked or too expensive. The
  // predecessor comes before the price, so a locked one shows no price.
  if (owned) {
    buyText->SetText("Bought");
    price->SetText("<color=#" + rowHex + ">Bought</color>");
    buy->SetInteractable(false);
  } else if (!HasPreviousMarkUpgradeBought(upgrade, list)) {
    buyText->SetText("Locked");
    price->SetText("<color=#" + rowHex + ">Requires previous</color>");
    buy->SetInteractable(false);
  } else {
    price->SetText("<b><color=#" + ColorService::ToHex(HQModal::PriceTextColor) + ">" +
                   EconomyService::ProperFormat(upgrade->price, true) + "</color></b>");
    const bool affordable = EconomyService::CanAfford(upgrade->price);
    buyText->SetText(affordable ? "Buy" : "Can't Afford");
    buy->SetInteractable(affordable);
    // The purchase is wired only when the money suffices at the time the row is made; a later
    // change in funds shows after the next Setup.
    if (affordable)
      buy->onClick.AddListener([this, upgrade] {
        // Buying comes first because the rebuild and the tab label both read what is owned. The
        // rebuild covers the other rows too, where a next mark may unlock or the money may no
        // longer suffice.
        HQUpgradesService::BuyUpgrade(upgrade);
        Setup(true);
        if (auto* modal = gameObject()->GetComponentInParent<HQModal>()) modal->UpdateButtonStates();
      });
  }
  ApplyShopButtonState(buy);
  if (!switchable) return;
  activateText->SetText(upgrade->isToggledOn() ? "Deactivate" : "Activate");
  activate->onClick.RemoveAllListeners();
  // Toggling changes only this row, so its label and style are updated in place and the list is
  // not rebuilt.
  activate->onClick.AddListener([upgrade, activate, activateText] {
    upgrade->SetToggledOn(!upgrade->isToggledOn());
    activateText->SetText(upgrade->isToggledOn() ? "Deactivate" : "Activate");
    ApplyShopButtonState(activate);
  });
  ApplyShopButtonState(activate);
}

}  // namespace graft
