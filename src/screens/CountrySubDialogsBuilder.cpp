// The scenes of the country modal's planting, HQ move, intel and leader swap views, each
// filling the modal's right-hand column.
#include "screens/CountrySubDialogsBuilder.h"

#include "engine/scene/GameObject.h"
#include "presentation/ColorService.h"
#include "screens/CountrySubDialogs.h"
#include "screens/ScreenKit.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
// A view over the start view: opaque, so the description under it does not show through.
GameObject* Cover(GameObject* parent, const char* name) {
  auto* img = ui::CreateImage(parent, name, {kit::PanelColor.r, kit::PanelColor.g, kit::PanelColor.b, 1});
  img->rectTransform()->Stretch(0);
  return img->gameObject();
}

ui::Text* DialogTitle(GameObject* dialog, const std::string& text) {
  auto* t = kit::Label(dialog, "Title", text, 34, ui::TextAnchor::MiddleLeft);
  t->SetBold(true);
  kit::Fix(t->gameObject(), 56);
  return t;
}

// Makes an empty rich-text label. A height of 0 or more is fixed, while a negative one leaves the
// label to its preferred height, as the intel texts need because their length is not known here.
ui::Text* Body(GameObject* parent, const char* name, int size, float height) {
  auto* t = kit::Label(parent, name, "", size, ui::TextAnchor::UpperLeft);
  t->SetSupportRichText(true);
  if (height >= 0) kit::Fix(t->gameObject(), height);
  return t;
}
}  // namespace

// Restyles a stock dropdown piece by piece. Caption, template, item and content are each looked up
// and skipped if absent, so the dropdown is returned with defaults for whatever was not found.
ui::Dropdown* StyledDropdown(GameObject* parent, const std::string& name, int fontSize, float listHeight) {
  ui::Dropdown* dropdown = ui::CreateDropdown(parent, name);
  kit::Fix(dropdown->gameObject(), kit::ButtonHeight);
  if (auto* caption = dropdown->captionText()) {
    caption->SetFontSize(fontSize);
    // A long caption shrinks to 14 at the least; `fontSize` is the upper limit as well as the
    // normal size.
    caption->SetBestFit(true, 14, fontSize);
    caption->SetColor(ColorService::BrightFontColor);
  }
  if (auto* templ = dropdown->templateRect()) {
    templ->SetSizeDelta({0, listHeight});
    if (GameObject* item = templ->gameObject()->Find("Viewport/Content/Item")) {
      item->GetComponent<ui::RectTransform>()->SetSizeDelta({0, kit::ButtonHeight});
      // List entries are two sizes smaller than the caption: 26 under a caption of 28, 22 under
      // one of 24.
      if (auto* label = item->FindChild("Item Label")) label->GetComponent<ui::Text>()->SetFontSize(fontSize - 2);
    }
    // The content is one item high plus 4 units, so it has to follow any change to the item height
    // above.
    if (GameObject* content = templ->gameObject()->Find("Viewport/Content"))
      content->GetComponent<ui::RectTransform>()->SetSizeDelta({0, kit::ButtonHeight + 4});
  }
  return dropdown;
}

PlantDialog* BuildPlantDialog(GameObject* right) {
  GameObject* view = Cover(right, "PlantDialog");
  kit::Column(view, 14);
  DialogTitle(view, "Plant a Leader");
  Body(view, "Description", 24, 90)
      ->SetText("Pick one of your super corrupted leaders. He leaves his country to a new puppet and waits here, "
                "hidden, for the next election.");
  ui::Dropdown* dropdown = StyledDropdown(view, "LeaderDropdown", 28, 360);
  auto* cost = kit::Label(view, "Cost", "", 36, ui::TextAnchor::MiddleCenter);
  cost->SetSupportRichText(true);
  cost->SetBold(true);
  kit::Fix(cost->gameObject(), 60);
  view->SetActive(false);
  auto* d = view->AddComponent<PlantDialog>();
  // Only pieces made in this view are handed over. The confirm button and the extra-info object
  // are on the modal's bottom bar, which BuildCountryModal creates after this call, so they cannot
  // be set here.
  d->leaderDropdown = dropdown;
  d->costText = cost;
  // The scrollbar is part of the dropdown's template. If either is absent, scrollbarDropdown stays
  // empty.
  if (auto* templ = dropdown->templateRect())
    if (GameObject* bar = templ->gameObject()->FindChild("Scrollbar"))
      d->scrollbarDropdown = bar->GetComponent<ui::Scrollbar>();
  return d;
}

MoveHQDialog* BuildMoveHQDialog(GameObject* right) {
  GameObject* view = Cover(right, "MoveHQDialog");
  kit::Column(view, 14);
  DialogTitle(view, "Move the HQ");
  Body(view, "PriceText", 28, 160);
  view->SetActive(false);
  // No field is set here, priceText included. The dialog's Awake calls CacheRefs, so treat the
  // object names above as something its lookups may depend on.
  return view->AddComponent<MoveHQDialog>();
}

// Puts the whole view in one vertical scroll: the leader text and statuses under MainIntel, then
// Relations with neighbours and influence beside the alliance. As with the HQ move view, the
// component is returned with its fields unset.
IntelDialog* BuildIntelView(GameObject* right) {
  GameObject* view = Cover(right, "Intel");
  auto* scroll = ui::CreateScrollView(view, "Scroll View");
  scroll->rectTransform()->Stretch(0);
  scroll->SetHorizontal(false);
  if (auto* img = scroll->gameObject()->GetComponent<ui::Image>()) img->SetColor({0, 0, 0, 0.25f});
  GameObject* content = scroll->content()->gameObject();
  kit::Column(content, 12, {12, 12, 10, 10});
  content->AddComponent<ui::ContentSizeFitter>()->SetVerticalFit(ui::ContentSizeFitter::FitMode::PreferredSize);

  auto* mainIntel = ui::CreateRect(content, "MainIntel");
  kit::Column(mainIntel->gameObject(), 8);
  auto* leader = ui::CreateRect(mainIntel->gameObject(), "WorldLeader");
  kit::Column(leader->gameObject(), 0);
  Body(leader->gameObject(), "Description", 24, -1);

  auto* relations = ui::CreateRect(content, "Relations");
  // With forced height off, the shorter of the two columns keeps its own height instead of being
  // stretched to match the longer.
  kit::Row(relations->gameObject(), 16)->SetChildForceExpandHeight(false);
  auto* neighbours = ui::CreateRect(relations->gameObject(), "NeighbourHolder");
  kit::Column(neighbours->gameObject(), 6);
  auto* le = neighbours->gameObject()->AddComponent<ui::LayoutElement>();
  le->SetFlexibleWidth(1);
  le->SetPreferredWidth(0);  // the texts wrap to the column, never widen it
  Body(neighbours->gameObject(), "Neighbours", 22, -1);
  Body(neighbours->gameObject(), "Influence", 22, -1);
  auto* alliance = Body(relations->gameObject(), "Alliance", 22, -1);
  auto* ale = alliance->gameObject()->AddComponent<ui::LayoutElement>();
  // Equal weights and a preferred width of 0 share the row evenly whatever the texts' lengths: 600
  // units less the gap of 16 give 292 each.
  ale->SetFlexibleWidth(1);
  ale->SetPreferredWidth(0);

  // Created after Relations but parented to MainIntel, so the statuses appear above the relations,
  // straight after the leader text.
  auto* statuses = ui::CreateRect(mainIntel->gameObject(), "StatusHolder");
  kit::Column(statuses->gameObject(), 6);
  auto* row = ui::CreateImage(statuses->gameObject(), "Status", IntelDialog::StatusBackgroundColor);
  kit::Column(row->gameObject(), 2, {10, 10, 6, 6});
  Body(row->gameObject(), "StatusName", 22, -1);
  Body(row->gameObject(), "StatusDescription", 20, -1);
  view->SetActive(false);
  return view->AddComponent<IntelDialog>();
}

// Two columns side by side: the swap text and dropdown on the left, the candidate's portrait on
// the right. The portrait column gets no size here; MoveLeader declares its minimum of 320 x 400.
MoveLeader* BuildMoveLeaderView(GameObject* right) {
  GameObject* view = Cover(right, "MoveLeaderView");
  view->AddComponent<ui::HorizontalLayoutGroup>();
  auto* choose = ui::CreateRect(view, "Choose");
  kit::Column(choose->gameObject(), 14);
  auto* swapText = Body(choose->gameObject(), "SwapText", 30, 90);
  swapText->SetBold(true);
  ui::Dropdown* dropdown = StyledDropdown(choose->gameObject(), "LeaderDropdown", 24, 360);

  auto* column = ui::CreateImage(view, "PortraitCandidate", {0, 0, 0, 0.35f});
  auto* holder = ui::CreateRect(column->gameObject(), "PortraitHolder");
  holder->Stretch(0);
  auto* titleBar = ui::CreateImage(holder->gameObject(), "TitleBar", {0, 0, 0, 0.65f});
  // Anchored across the full width of the holder's bottom edge, so the 44-unit bar follows the
  // portrait column's width, unlike the fixed 320 in the country modal.
  titleBar->rectTransform()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 44});
  auto* title = kit::Label(titleBar->gameObject(), "Title", "", 22, ui::TextAnchor::MiddleCenter);
  title->rectTransform()->Stretch(4);
  title->SetBestFit(true, 12, 22);
  view->SetActive(false);
  auto* d = view->AddComponent<MoveLeader>();
  d->leaderDropdown = dropdown;
  d->mainSwapText = swapText;
  // The layout column and the holder inside it are passed separately: the first takes part in the
  // row's layout, the second is stretched to fill it.
  d->portraitCandidate = column->rectTransform();
  d->portraitHolder = holder;
  d->portraitTitle = title;
  return d;
}

}  // namespace graft
