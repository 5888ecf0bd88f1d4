/*
 * Fills the country modal with shop rows cloned from a hidden template and starts the purchase
 * when a Buy button is tapped. BuildBuildingsDialog makes the hierarchy and the template once;
 * SetupBuildingsList then rebuilds the rows for a given country, fixing each price and button
 * state at that moment. A purchase runs as a detached task that outlives the tap, so it holds
 * handles and reports its outcome by a sound or a speech bubble after the modal has been told to
 * close. The child names used by the builder are the ones the set-up looks up, so they have to
 * change together.
 */
#include "screens/BuildingsDialog.h"

#include "core/EconomyService.h"
#include "core/Player.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Layout.h"
#include "headquarters/BuildingService.h"
#include "leaders/WorldLeader.h"
#include "presentation/AudioService.h"
#include "presentation/BubbleService.h"
#include "presentation/ColorService.h"
#include "screens/CountryModal.h"
#include "screens/HQModal.h"
#include "screens/HQUpgradesDialog.h"
#include "screens/ScreenKit.h"
#include "world/Country.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {

// The markup carries its own colour, which is needed because the price label it goes into has been
// given the price colour.
std::string BoughtText() { return "<color=#" + ColorService::ToHex(ColorService::BrightFontColor) + ">Bought</color>"; }

// The buy: paid only when it stands; a build with no room says so over the leader.
engine::Task<void> BuyAndTell(engine::Handle<Country> country, BuildingNames kind, int price) {
  if (!country) co_return;
  const bool paid = co_await BuildingService::BuildAndPay(country.get(), kind, price);
  if (paid) {
    AudioService::PlayChaChing();
    co_return;
  }
  // The country can disappear while the build is awaited, so the handle is tested again before its
  // leader is looked up. A country without a leader gets no bubble.
  if (!country) co_return;
  if (WorldLeader* leader = country->GetMyWorldLeader())
    BubbleService::CreateSpeechBubble(leader->gameObject(), BuildingsDialog::NoRoomText, 0.8f);
}
}  // namespace

// Each label is assigned only when its path exists, so a descriptionText set by the builder is not
// overwritten with null.
void BuildingsDialog::Awake() {
  if (GameObject* go = gameObject()->Find("Holder/Top/Title")) titleText = go->GetComponent<ui::Text>();
  if (GameObject* go = gameObject()->Find("Holder/Content/MainDialog/Text")) descriptionText = go->GetComponent<ui::Text>();
  buildingItemTemplate = gameObject()->FindChild("BuildingItem");
  // The template stays hidden and serves only as the source of clones; the visible rows are the
  // copies.
  if (buildingItemTemplate) buildingItemTemplate->SetActive(false);
  if (auto* list = gameObject()->GetComponent<ui::VerticalLayoutGroup>()) {
    list->SetChildAlignment(ui::TextAnchor::UpperLeft);
    list->SetChildControlWidth(true);
    list->SetSpacing(4);
  }
}

// Reads the dialog's own active flag, not whether its parents are showing.
bool BuildingsDialog::IsActive() const { return gameObject()->activeSelf(); }
void BuildingsDialog::SetDescription(const std::string& text) {
  if (descriptionText) descriptionText->SetText(text);
}
void BuildingsDialog::SetTitle(const std::string& text) {
  if (titleText) titleText->SetText(text);
}

// Call it again whenever ownership, money or prices may have changed, since nothing here refreshes
// existing rows. The target must be a live country if there are buildings to list, because each
// row asks it for a price and for what it already has.
void BuildingsDialog::SetupBuildingsList(Country* target) {
  country = target;
  // Looked up again so that a set-up does not depend on Awake having found the template.
  if (!buildingItemTemplate) buildingItemTemplate = gameObject()->FindChild("BuildingItem");
  if (!buildingItemTemplate) {
    engine::Log::Error("BuildingsDialog: BuildingItem template not found.");
    return;
  }
  buildingItemTemplate->SetActive(false);
  // Only the rows made here go: the title and the description stay.
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
    if (*it) engine::Scene::Destroy(it->get());
  rows_.clear();
  SetDescription(Prompt);
  const auto entries = BuildingService::GetAvailableShopBuildings(target, PlayerService::GetPlayer());
  // The modal is optional: without one above the dialog, a purchase still goes through and there
  // is simply nothing to close.
  CountryModal* modal = gameObject()->GetComponentInParent<CountryModal>();
  engine::Handle<CountryModal> modalHandle(modal);
  const std::string priceHex = ColorService::ToHex(HQModal::PriceTextColor);
  for (ShopBuilding* entry : entries) {
    GameObject* row = ui::Instantiate(buildingItemTemplate.get(), gameObject());
    // The suffix keeps a row's name different from the template's, which is itself looked up by
    // the name BuildingItem.
    row->SetName("BuildingItem_" + engine::ToLowerAscii(engine::EnumName(entry->buildingName)));
    // The clone is taken from an inactive template, so it has to be switched on.
    row->SetActive(true);
    rows_.emplace_back(row);
    // This one value is shown, checked against the player's money and later passed to the
    // purchase, so the player is charged the price the row displayed even if it has changed since.
    const int price = entry->GetPrice(target);
    const std::string priceText =
        "<b><color=#" + priceHex + ">" + EconomyService::ProperFormat(price, true) + "</color></b>";
    auto* tap = row->GetComponent<ui::Button>();
    if (!tap) tap = row->AddComponent<ui::Button>();
    tap->SetTransition(ui::Selectable::Transition::None);
    tap->onClick.RemoveAllListeners();
    // A blank long description falls back to the short one, so a tap never empties the description
    // area. The text is copied into the listener and does not depend on the entry staying alive.
    const std::string detail = engine::IsBlank(entry->longDescription) ? entry->description : entry->longDescription;
    tap->onClick.AddListener([this, detail] { SetDescription(detail); });

    ui::Text* name = RowText(row, "Name/Text");
    ui::Text* summary = RowText(row, "Description/Text");
    ui::Text* priceLabel = RowText(row, "Price/Text");
    // Each label is optional: a template lacking one still gives a working row.
    if (name) {
      name->SetText(entry->displayName);
      name->SetColor(ColorService::BrightFontColor);
    }
    if (summary) {
      summary->SetText(entry->description);
      summary->SetColor(ColorService::BrightFontColor);
    }
    if (priceLabel) {
      priceLabel->SetText(priceText);
      priceLabel->SetColor(HQModal::PriceTextColor);
      priceLabel->SetBold(true);
    }
    StyleListRow(row, RowSeparatorHeight);
    // Applied after StyleListRow so that RowHeight is the height that stands.
    if (auto* element = row->GetComponent<ui::LayoutElement>()) {
      element->SetMinHeight(RowHeight);
      element->SetPreferredHeight(RowHeight);
    }
    if (auto* h = row->GetComponent<ui::HorizontalLayoutGroup>()) {
      // Only the top and bottom padding are cleared; the template's left and right values are
      // kept.
      ui::Padding p = h->padding();
      p.top = p.bottom = 0;
      h->SetPadding(p);
      h->SetChildControlHeight(true);
    }
    GameObject* buyObject = row->FindChild("BuyButton");
    ui::Button* buy = buyObject ? buyObject->GetComponent<ui::Button>() : nullptr;
    // Without a Buy button the row still shows its texts and answers taps, but nothing can be
    // bought from it.
    if (!buy) continue;
    auto* buyElement = buyObject->GetComponent<ui::LayoutElement>();
    if (!buyElement) buyElement = buyObject->AddComponent<ui::LayoutElement>();
    buyElement->SetMinHeight(RowHeight);
    buyElement->SetPreferredHeight(RowHeight);
    ui::Text* buyText = RowText(buyObject, "Text");
    auto setLabel = [buyText](const char* text) {
      if (buyText) buyText->SetText(text);
    };
    buy->onClick.RemoveAllListeners();
    // Ownership is tested before money: a building already in the country reads Bought even when
    // the player could not afford another.
    if (target->HasBuilding(entry->buildingName)) {
      setLabel("Bought");
      if (priceLabel) priceLabel->SetText(BoughtText());
      buy->SetInteractable(false);
    } else if (!EconomyService::CanAfford(price)) {
      setLabel("Can't Afford");
      buy->SetInteractable(false);
    } else {
      setLabel("Buy");
      buy->SetInteractable(true);
      // The listener keeps handles and plain values, as the country, the row or the modal may be
      // gone by the time it runs or while it is running.
      engine::Handle<Country> countryHandle(target);
      engine::Handle<ui::Button> buyHandle(buy);
      engine::Handle<ui::Text> buyTextHandle(buyText), priceHandle(priceLabel);
      const BuildingNames kind = entry->buildingName;
      buy->onClick.AddListener([countryHandle, kind, price, buyHandle, buyTextHandle, priceHandle, modalHandle] {
        // Starts the build without waiting for it. The button is disabled in the same tap, so a
        // second tap cannot start a second purchase while the first is pending.
        engine::Forget(BuyAndTell(countryHandle, kind, price));
        if (buyTextHandle) buyTextHandle->SetText("Bought");
        if (priceHandle) priceHandle->SetText(BoughtText());
        if (buyHandle) {
          buyHandle->SetInteractable(false);
          HQUpgradesDialog::ApplyShopButtonState(buyHandle.get());
        }
        // Comes last because closing may take the row down with it. The modal closes whatever the
        // build's outcome, which is why BuyAndTell reports over the leader and not in the dialog.
        if (modalHandle) modalHandle->Close();
      });
    }
    // Runs after the branches above, once the button's interactable state is settled.
    HQUpgradesDialog::ApplyShopButtonState(buy);
  }
}

}  // namespace graft

namespace graft {

// Returns the dialog hidden and without rows; SetupBuildingsList has to run before it has anything
// to offer.
BuildingsDialog* BuildBuildingsDialog(GameObject* parent) {
  auto* rt = ui::CreateRect(parent, "BuildingsDialog");
  rt->Stretch(0);
  GameObject* view = rt->gameObject();
  auto* list = kit::Column(view, 4);
  list->SetChildControlHeight(true);
  list->SetChildForceExpandHeight(false);
  // The description stays above the rows: a set-up replaces only the rows it made.
  auto* prompt = kit::Label(view, "Prompt", "", 24, ui::TextAnchor::MiddleLeft);
  kit::Fix(prompt->gameObject(), 60);
  // The set-up reaches the parts of this row by name: Name/Text, Description/Text, Price/Text and
  // BuyButton with its Text. A renamed child would leave its label blank or its button without a
  // purchase.
  auto* row = kit::Panel(view, "BuildingItem", HQModal::RowBackgroundColor);
  kit::Fix(row->gameObject(), BuildingsDialog::RowHeight);
  auto* h = kit::Row(row->gameObject(), 12, {16, 12, 0, 0});
  h->SetChildControlHeight(true);
  auto* name = ui::CreateRect(row->gameObject(), "Name");
  kit::Fix(name->gameObject(), -1, 260);
  auto* nameText = kit::Label(name->gameObject(), "Text", "", 30, ui::TextAnchor::MiddleLeft);
  nameText->SetBold(true);
  nameText->rectTransform()->Stretch(0);
  auto* description = ui::CreateRect(row->gameObject(), "Description");
  // The description has a flexible width, so it takes the space left over by the fixed name and
  // price columns, and its text wraps inside it.
  description->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleWidth(1);
  auto* descriptionText = kit::Label(description->gameObject(), "Text", "", 22, ui::TextAnchor::MiddleLeft);
  descriptionText->SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Wrap);
  descriptionText->rectTransform()->Stretch(0);
  auto* price = ui::CreateRect(row->gameObject(), "Price");
  kit::Fix(price->gameObject(), -1, 200);
  kit::Label(price->gameObject(), "Text", "", 26, ui::TextAnchor::MiddleRight)->rectTransform()->Stretch(0);
  kit::ImageTextButton(row->gameObject(), "BuyButton", "Buy", BuildingsDialog::RowHeight, 220);
  view->SetActive(false);
  auto* dialog = view->AddComponent<BuildingsDialog>();
  // Set by hand because the label made here is called Prompt and does not sit at the path Awake
  // searches. No title is made, so SetTitle does nothing unless titleText is assigned elsewhere.
  dialog->descriptionText = prompt;
  return dialog;
}

}  // namespace graft
