/*
 * Runs the headquarters screen: opens and closes the modal, switches between its four panels and
 * refreshes what the chosen one shows. Show, Close and the tab buttons all go through ShowDialog,
 * which hides the registered panels, activates one, fills it if it is a list, and ends by matching
 * the tab buttons to currentDialog_. Awake has to build the panel map from the handles before a
 * panel can be shown. The flag open_ pairs one ModalOpened with one ModalClosed. ThemeButton,
 * RowText and StyleListRow are styling helpers that the upgrades list uses too.
 */
#include "screens/HQModal.h"

#include <algorithm>

#include "core/EconomyService.h"
#include "core/GUIService.h"
#include "core/Player.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Layout.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "headquarters/HQUpgradesService.h"
#include "leaders/WorldLeader.h"
#include "narration/BossBossService.h"
#include "narration/BountyService.h"
#include "presentation/CameraService.h"
#include "presentation/ColorService.h"
#include "screens/HQCountriesDialog.h"
#include "screens/HQUpgradesDialog.h"
#include "screens/ScreenKit.h"
#include "screens/Widgets.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
ui::Color Scaled(ui::Color c, float factor, float alpha) {
  return {std::min(1.0f, c.r * factor), std::min(1.0f, c.g * factor), std::min(1.0f, c.b * factor), alpha};
}
}  // namespace

ui::Image* ThemeButton(ui::Button* button) {
  if (!button) return nullptr;
  ColorService::ColorImageTextButton(button);
  auto* image = dynamic_cast<ui::Image*>(button->targetGraphic());
  // A target graphic on another object than the button is a separate fill. It is put back to
  // ButtonFill on each call, because callers multiply the returned image's colour and repeated
  // refreshes would otherwise darken it step by step.
  if (image && image->gameObject() != button->gameObject()) {
    image->SetColor(kit::ButtonFill);
    return image;
  }
  return button->gameObject()->GetComponent<ui::Image>();
}

// Takes a null row, and also gives null when the object exists but has no Text, so a caller needs
// just one test.
ui::Text* RowText(GameObject* row, const char* path) {
  GameObject* go = row ? row->Find(path) : nullptr;
  return go ? go->GetComponent<ui::Text>() : nullptr;
}

void StyleListRow(GameObject* row, float separatorHeight) {
  if (auto* bg = row->GetComponent<ui::Image>()) bg->SetColor(HQModal::RowBackgroundColor);
  GameObject* separator = row->FindChild("RowSeparator");
  // Looked up before it is made, so styling the same row twice reuses its separator.
  if (!separator) {
    auto* image = ui::CreateImage(row, "RowSeparator");
    separator = image->gameObject();
    separator->AddComponent<ui::LayoutElement>();
  }
  // Rows lay their children out side by side; without this the separator would take a slot among
  // the cells.
  if (auto* element = separator->GetComponent<ui::LayoutElement>()) element->SetIgnoreLayout(true);
  // Anchored from the left to the right end of the bottom edge, so the width follows the row and
  // only the height is fixed.
  if (auto* rt = separator->GetComponent<ui::RectTransform>()) rt->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, separatorHeight});
  if (auto* image = separator->GetComponent<ui::Image>()) {
    image->SetColor(HQModal::RowSeparatorColor);
    image->SetRaycastTarget(false);
  }
}

void HQModal::Awake() {
  const std::pair<DialogType, engine::Handle<GameObject>> panels[] = {
      {DialogType::Main, mainDialog}, {DialogType::Shop, shopDialog},
      {DialogType::Bounties, bountiesDialog}, {DialogType::Countries, countriesDialog}};
  for (const auto& [type, panel] : panels) {
    // A missing panel stays out of the map, and ShowDialog then warns and returns for that tab.
    if (panel)
      dialogs_[type] = panel;
    else
      engine::Log::Warning(engine::Format("HQModal: Missing dialog reference for {0}.", engine::EnumName(type)));
  }
  // Clears earlier listeners first, so a click runs one action; a button that was not set is
  // skipped.
  auto wire = [](engine::Handle<ui::Button>& button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
  };
  wire(closeButton, [this] { Close(); });
  wire(mainButton, [this] { ShowDialog(DialogType::Main); });
  wire(shopButton, [this] { ShowDialog(DialogType::Shop); });
  wire(bountiesButton, [this] { ShowDialog(DialogType::Bounties); });
  wire(countriesButton, [this] { ShowDialog(DialogType::Countries); });
  UpdateButtonStates();
}

bool HQModal::IsActive() const { return gameObject()->activeSelf(); }

void HQModal::SetOutline(bool on) {
  // The outline is searched for on first use and then kept in the handle. While there is no HQ or
  // no outline the call does nothing, and the next one searches again.
  if (!hqOutline_)
    if (HQ* hq = HQService::GetHQ()) hqOutline_ = hq->gameObject()->GetComponentInChildren<engine::OutlineHighlight>(true);
  if (auto* outline = hqOutline_.get()) outline->SetOn(on);
}

void HQModal::Show() {
  // Shown again while open (a meter click, then an HQ tap during the camera's focus): the
  // tab switches, the modal is not counted twice.
  if (open_) {
    ShowDialog(DialogType::Main);
    return;
  }
  open_ = true;
  GUIService::ModalOpened("HQModal");
  gameObject()->SetActive(true);
  ShowDialog(DialogType::Main);
  SetDescription();
  SetOutline(true);
}

void HQModal::ShowCountriesDialog() {
  // Show does the opening work if the modal is closed and merely switches the tab if it is open,
  // so both cases can end on Countries.
  Show();
  ShowDialog(DialogType::Countries);
}

void HQModal::Close() {
  // A second Close stops here, so ModalClosed is not reported without an opening to match it.
  if (!open_) return;
  open_ = false;
  gameObject()->SetActive(false);
  // Puts the current tab back to Main, so currentDialog() does not go on naming the tab that was
  // left.
  ShowDialog(DialogType::Main);
  SetOutline(false);
  GUIService::ModalClosed("HQModal");
}

void HQModal::ShowDialog(DialogType type) {
  currentDialog_ = type;
  for (auto& [t, panel] : dialogs_)
    if (panel) panel->SetActive(false);
  auto it = dialogs_.find(type);
  if (it == dialogs_.end() || !it->second) {
    engine::Log::Warning(engine::Format("HQModal: Could not show dialog {0}, reference is missing.",
                                        engine::EnumName(type)));
    return;
  }
  it->second->SetActive(true);
  // Indexed by the value of DialogType, so the order must follow the enum and a new tab needs an
  // entry here. Main is 0 and has no heading.
  static const char* const kNav[] = {"", "Upgrades", "Bounties", "Countries"};
  if (navText) navText->SetText(kNav[static_cast<int>(type)]);
  // The list tabs are rebuilt each time they are shown, so they reflect purchases and bounties
  // changed since the last visit.
  if (type == DialogType::Countries && countriesDialogScript) countriesDialogScript->Setup();
  if (type == DialogType::Bounties) FillBounties();
  if (type == DialogType::Shop && upgradeDialogScript) upgradeDialogScript->Setup(false);
  UpdateButtonStates();
}

void HQModal::UpdateButtonStates() {
  const HQ* hq = HQService::GetHQ();
  // Counts as 0 without an HQ or its data. With 3 bought and 12 available the label reads
  // "Upgrades (3/12)".
  const std::size_t bought = hq && hq->data ? hq->data->upgradesBought.size() : 0;
  if (shopButton)
    if (auto* label = shopButton->gameObject()->GetComponentInChildren<ui::Text>(true))
      label->SetText(engine::Format("Upgrades (<color=#{0}><b>{1}/{2}</b></color>)", ColorService::ToHex(PriceTextColor),
                                    bought, HQUpgradesService::GetAvailableUpgrades().size()));
  struct Tab {
    ui::Button* button;
    DialogType type;
    bool available;
  };
  const Tab tabs[] = {{mainButton.get(), DialogType::Main, true},
                      {shopButton.get(), DialogType::Shop, HQUpgradesService::HasAnyUpgradeUnlocked()},
                      {bountiesButton.get(), DialogType::Bounties, !BountyService::GetAllBounties().empty()},
                      {countriesButton.get(), DialogType::Countries, true}};
  for (const Tab& tab : tabs) {
    if (!tab.button) continue;
    const bool active = tab.type == currentDialog_;
    // The open tab is disabled as well as the unavailable ones, so clicking it cannot rebuild its
    // list.
    tab.button->SetInteractable(tab.available && !active);
    if (auto* lock = tab.button->gameObject()->GetComponent<CorruptedButton>()) lock->SetLocked(!tab.available);
    if (auto* image = ThemeButton(tab.button)) {
      // Unavailable is tested before active, so it wins when both hold. A channel of 0.8 becomes
      // 0.28 when unavailable, 0.48 when active and stays 0.8 otherwise.
      const float f = !tab.available ? 0.35f : active ? 0.6f : 1.0f;
      const ui::Color c = image->color();
      image->SetColor({c.r * f, c.g * f, c.b * f, c.a});
    }
    if (auto* text = tab.button->gameObject()->GetComponentInChildren<ui::Text>(true)) {
      const float f = !tab.available ? 0.45f : active ? 1.25f : 1.0f;
      text->SetColor(Scaled(text->color(), f, 1));
      text->SetBold(active);
    }
    for (auto* image : tab.button->gameObject()->GetComponentsInChildren<ui::Image>(true))
      if (image->gameObject()->name() == "LockImage") {
        const ui::Color c = image->color();
        image->SetColor(tab.available ? ui::Color{0, 0, 0, 0} : ui::Color{c.r, c.g, c.b, 1});
        break;
      }
  }
  if (closeButton) {
    closeButton->SetInteractable(true);
    ColorService::ColorImageTextButton(closeButton.get());
  }
}

// Negative differences fall into the first band; 6 to 20 give the second, 21 and up the third.
// Aggression 30 with 12 percent corrupted gives 18, the middle sentence. Each text starts with a
// space because it is appended after a full stop.
const char* HQModal::AggressionSentence(int d) {
  if (d <= 5) return " The situation is under control. Continue expanding, but keep an eye on the fist.";
  if (d <= 20) return " Pressure is building. Proceed carefully and avoid noisy failures until the world calms down.";
  return " Warning: global hostility is dangerously high. Calm down, avoid risky operations, and let aggression fall "
         "before attracting even more police.";
}

// Show calls this only when the modal really opens, so the boss's remark stays the same while the
// player changes tabs.
void HQModal::SetDescription() {
  if (titleText) {
    Country* homeland = WorldService::GetCountry(HQService::GetHomelandFormatName());
    titleText->SetText(homeland && homeland->data ? "Headquarters - " + homeland->data->name : "Headquarters");
  }
  if (aggressionText) {
    const int aggression = WorldService::GetWorldAggression();
    aggressionText->SetColor(MainTextColor);
    aggressionText->SetText("World Aggression is currently at " +
                            engine::Format("<size=56><b>{0}%</b></size>", aggression) + "." +
                            AggressionSentence(aggression - WorldService::GetCorruptedCountriesPercent(false)));
  }
  if (bossText) {
    std::string remark;
    if (PlayerLogService::IsFirstTime(StatNames::VisitedHQ)) {
      // Raised in the branch that tests it, so the welcome is tied to the first visit; without a
      // bossText the visit is not recorded.
      PlayerLogService::AddOrModifyStat(StatNames::VisitedHQ, 1);
      remark =
          "Welcome to our crib! This is where you get an overview of the situation, what our organization should be "
          "upgraded with and list of high end targets";
    } else {
      remark = BossBossService::CreateComment();
      // Trims trailing whitespace so the closing quote sits against the last word. The empty test
      // comes first because back() needs at least one character.
      while (!remark.empty() && (remark.back() == ' ' || remark.back() == '\t' || remark.back() == '\n' ||
                                 remark.back() == '\r'))
        remark.pop_back();
    }
    bossText->SetText("\"" + remark + "\" \n\n ~ BossBoss");
  }
}

void HQModal::FillBounties() {
  GameObject* container = bountiesContainer.get();
  GameObject* tpl = bountyTemplate.get();
  if (!container || !tpl) {
    engine::Log::Warning("HQModal: Missing bounty container or bounty template.");
    return;
  }
  tpl->SetActive(false);
  if (auto* list = container->GetComponent<ui::VerticalLayoutGroup>()) {
    list->SetChildAlignment(ui::TextAnchor::UpperLeft);
    list->SetChildControlWidth(true);
    list->SetChildForceExpandWidth(true);
    list->SetSpacing(4);
  }
  // Removes the rows of the previous filling but spares the template, which lives in the same
  // container and is the source of the clones below.
  for (GameObject* child : container->children())
    if (child != tpl) engine::Scene::Destroy(child);
  std::vector<Bounty> bounties = BountyService::GetAllBounties();
  // Highest price first; bounties of equal price keep the order the service gave them.
  std::stable_sort(bounties.begin(), bounties.end(), [](const Bounty& a, const Bounty& b) { return a.price > b.price; });
  const std::string priceHex = ColorService::ToHex(PriceTextColor);
  int i = 0;
  for (const Bounty& bounty : bounties) {
    ++i;
    GameObject* row = ui::Instantiate(tpl, container);
    row->SetName("Bounty" + std::to_string(i));
    row->SetActive(true);
    StyleListRow(row, BountySeparatorHeight);
    Country* country = WorldService::GetCountry(bounty.targetFormatName);
    // Falls back to the raw format name when the country or its data is not found, so the row
    // still has a label.
    std::string label = country && country->data ? country->data->name : bounty.targetFormatName;
    WorldLeader* leader = country ? country->GetMyWorldLeader() : nullptr;
    label += leader ? " - " + leader->GetFullName() : " - No Leader";
    if (GameObject* name = row->Find("Text/Name"))
      if (auto* t = name->GetComponent<ui::Text>()) {
        t->SetText(engine::Format("{0}. {1}", i, label));
        t->SetColor(ColorService::BrightFontColor);
      }
    if (GameObject* price = row->Find("Price/Text"))
      if (auto* t = price->GetComponent<ui::Text>()) {
        t->SetText("  <b><color=#" + priceHex + ">" + EconomyService::ProperFormat(bounty.price, true) +
                   "</color></b>");
        t->SetColor(PriceTextColor);
        t->SetBold(true);
      }
    if (GameObject* display = row->FindChild("DisplayButton"))
      if (auto* button = display->GetComponent<ui::Button>()) {
        ColorService::ColorImageTextButton(button);
        // Copied because the loop's bounty belongs to a local vector that is gone by the time the
        // button is clicked.
        const std::string target = bounty.targetFormatName;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, target] {
          CameraService::FocusCountryLeader(target);
          Close();
        });
      }
  }
}

}  // namespace graft
