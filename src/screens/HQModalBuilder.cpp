// The HQ overview's scene: the modal with its header, four tab panels and tab buttons, the
// row templates of the lists and the card of the countries grid; and the corruption meter.
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "presentation/ColorService.h"
#include "screens/CorruptionMeter.h"
#include "screens/HQCountriesDialog.h"
#include "screens/HQModal.h"
#include "screens/HQUpgradesDialog.h"
#include "screens/ScreenKit.h"
#include "screens/Widgets.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
// The four tab panels are made this way and so cover the same area; ShowDialog keeps one of them
// active at a time.
GameObject* Fill(GameObject* parent, const char* name) {
  auto* rt = ui::CreateRect(parent, name);
  rt->Stretch(0);
  return rt->gameObject();
}

// Rich text is on because the screens write tags such as <b> and <color> into these texts. They
// start empty and are filled at run time.
ui::Text* Wrapped(GameObject* parent, const char* name, int size, ui::TextAnchor anchor = ui::TextAnchor::UpperLeft) {
  auto* t = kit::Label(parent, name, "", size, anchor);
  t->SetSupportRichText(true);
  t->SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Wrap);
  return t;
}

// A vertical list in a scroll view filling `panel`; its content.
GameObject* ScrollList(GameObject* panel, float spacing) {
  // The name is part of a path: BuildShop and HQUpgradesDialog find the scrollbar and the content
  // through "Scroll View/...".
  auto* scroll = ui::CreateScrollView(panel, "Scroll View");
  scroll->gameObject()->GetComponent<ui::RectTransform>()->Stretch(0);
  if (auto* bg = scroll->gameObject()->GetComponent<ui::Image>()) bg->SetColor({0, 0, 0, 0.25f});
  GameObject* content = scroll->content()->gameObject();
  auto* list = kit::Column(content, spacing, {8, 8, 8, 8});
  // Rows take the heights fixed on them and are not stretched when few of them leave space over.
  list->SetChildControlHeight(true);
  list->SetChildForceExpandHeight(false);
  // Lets the content grow with its rows, so the scroll range follows the length of the list.
  auto* fit = content->AddComponent<ui::ContentSizeFitter>();
  fit->SetVerticalFit(ui::ContentSizeFitter::FitMode::PreferredSize);
  return content;
}

// Makes a live row inside the list itself; the dialogs hide it and clone it when they fill the
// list, so a change here reaches each row made later.
GameObject* RowTemplate(GameObject* content, const char* name, float height) {
  auto* row = kit::Panel(content, name, HQModal::RowBackgroundColor);
  kit::Fix(row->gameObject(), height);
  // The cells share the row's full height, which is why cells such as the price need to fix only
  // their width.
  auto* h = kit::Row(row->gameObject(), 12, {16, 12, 8, 8});
  h->SetChildControlHeight(true);
  h->SetChildForceExpandHeight(true);
  return row->gameObject();
}

// The two names become the paths "Text/<name>" that the dialogs read, so renaming one breaks the
// lookup. Heights of 40 and 44 with a gap of 2 need 86 units, which the 112 high shop row can
// hold.
GameObject* TextColumn(GameObject* row, const char* first, const char* second) {
  auto* text = ui::CreateRect(row, "Text");
  // Flexible width makes this column take whatever the price and the buttons leave over.
  text->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleWidth(1);
  kit::Column(text->gameObject(), 2);
  auto* a = Wrapped(text->gameObject(), first, 30, ui::TextAnchor::MiddleLeft);
  a->SetBold(true);
  kit::Fix(a->gameObject(), 40);
  auto* b = Wrapped(text->gameObject(), second, 22, ui::TextAnchor::UpperLeft);
  b->SetBestFit(true, 14, 22);  // two lines at phone width rather than one cut short
  kit::Fix(b->gameObject(), 44);
  return text->gameObject();
}

// A fixed width with right-aligned text lines the prices up from row to row. Both lists find the
// text as "Price/Text".
ui::Text* PriceCell(GameObject* row, float width) {
  auto* price = ui::CreateRect(row, "Price");
  kit::Fix(price->gameObject(), -1, width);
  auto* t = Wrapped(price->gameObject(), "Text", 26, ui::TextAnchor::MiddleRight);
  t->rectTransform()->Stretch(0);
  return t;
}

ui::Button* TabButton(GameObject* bar, const char* name, const char* label, bool lockable) {
  auto* b = kit::ImageTextButton(bar, name, label);
  // Relies on the kit's button already having a LayoutElement. The same weight on each tab shares
  // the bar out between them.
  b->gameObject()->GetComponent<ui::LayoutElement>()->SetFlexibleWidth(1);
  if (lockable) {
    // HQModal::UpdateButtonStates finds this image by the name "LockImage" and makes it
    // transparent while the tab is available.
    auto* lock = ui::CreateImage(b->gameObject(), "LockImage", ColorService::BrightFontColor);
    // Anchored to the middle of the right edge and moved 10 units inwards, so it keeps its place
    // whatever width the tab gets.
    lock->rectTransform()->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {34, 40});
    // Keeps the lock from catching clicks meant for the button under it.
    lock->SetRaycastTarget(false);
    kit::LockIcon(lock->gameObject(), "Lock")->GetComponent<ui::RectTransform>()->Stretch(4);
    lock->gameObject()->AddComponent<ui::LayoutElement>()->SetIgnoreLayout(true);
    // UpdateButtonStates calls SetLocked through this component and skips the tabs that lack it.
    b->gameObject()->AddComponent<CorruptedButton>()->lockImage = lock->gameObject();
  }
  return b;
}

// The texts are left empty for HQModal::SetDescription. The blocks of 64, 220 and 220 with two
// gaps of 18 take 540 units of height, before padding.
void BuildMain(HQModal* modal, GameObject* panel) {
  kit::Column(panel, 18, {24, 24, 16, 16});
  modal->titleText = Wrapped(panel, "TitleText", 44, ui::TextAnchor::MiddleCenter);
  modal->titleText->SetBold(true);
  kit::Fix(modal->titleText->gameObject(), 64);
  auto* card = kit::Panel(panel, "AggressionCard", {0.94f, 0.88f, 0.72f, 0.95f});
  kit::Fix(card->gameObject(), 220);
  modal->aggressionText = Wrapped(card->gameObject(), "AggressionText", 30, ui::TextAnchor::MiddleCenter);
  // The card has no layout group here, so the text is stretched over it by hand with a margin of
  // 18.
  modal->aggressionText->rectTransform()->Stretch(18);
  modal->bossText = Wrapped(panel, "BossText", 28, ui::TextAnchor::UpperCenter);
  modal->bossText->SetItalic(true);
  kit::Fix(modal->bossText->gameObject(), 220);
}

void BuildShop(HQModal* modal, GameObject* panel) {
  GameObject* content = ScrollList(panel, 4);
  GameObject* row = RowTemplate(content, "ShopItem", 112);
  TextColumn(row, "Name", "Summary");
  PriceCell(row, 240);
  // Both buttons start as "Buy"; HQUpgradesDialog::MakeRow shows one of the two and writes its
  // label. It gives up on a row that lacks either.
  for (const char* name : {"BuyButton", "ActivateButton"}) kit::ImageTextButton(row, name, "Buy", 72, 220);
  // Added after the list is built, because the dialog's Awake looks up the content and the
  // "ShopItem" row by name.
  auto* dialog = panel->AddComponent<HQUpgradesDialog>();
  // The path is followed without a null test, so the scroll view has to keep a child of exactly
  // this name.
  dialog->scrollbar = panel->Find("Scroll View/Scrollbar Vertical")->GetComponent<ui::Scrollbar>();
  modal->upgradeDialogScript = dialog;
}

void BuildBounties(HQModal* modal, GameObject* panel) {
  GameObject* content = ScrollList(panel, 4);
  GameObject* row = RowTemplate(content, "BountyItem", 96);
  auto* text = ui::CreateRect(row, "Text");
  text->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleWidth(1);
  // A bounty has a single line, so the text fills its cell directly instead of sitting in a
  // column.
  Wrapped(text->gameObject(), "Name", 28, ui::TextAnchor::MiddleLeft)->rectTransform()->Stretch(0);
  PriceCell(row, 240);
  kit::ImageTextButton(row, "DisplayButton", "Show", 72, 180);
  modal->bountiesContainer = content;
  // The template stays a child of the container; FillBounties hides it and leaves it out when it
  // clears the rows.
  modal->bountyTemplate = row;
}

void BuildCountries(HQModal* modal, GameObject* panel) {
  auto* dialog = panel->AddComponent<HQCountriesDialog>();
  auto* top = ui::CreateRect(panel, "Top");
  // Hangs from the panel's top edge at full width. Its 78 units hold the 64 high buttons plus 4 of
  // padding above and below, which is 72.
  top->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 78});
  kit::Row(top->gameObject(), 8, {4, 4, 4, 4})->SetChildForceExpandWidth(false);
  auto* sub = Wrapped(top->gameObject(), "SubTitle", 26, ui::TextAnchor::MiddleLeft);
  sub->SetBestFit(true, 14, 26);
  // Only the subtitle stretches. The other seven children take 250 + 6 x 150 = 1150 and the seven
  // gaps 56, so it gets what is left after 1206 units and the padding, shrinking its font if
  // needed.
  sub->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleWidth(1);
  dialog->subTitleText = sub;
  // The label names what a click will show; it fits the dialog's default, which lists the
  // corrupted countries.
  dialog->corruptedButton = kit::ImageTextButton(top->gameObject(), "CorruptedButton", "Show Non-Corrupted", 64, 250);
  for (const auto& [name, label] : std::initializer_list<std::pair<const char*, const char*>>{
           {"AlphaSortButton", "Name"}, {"PaySortButton", "Income"}, {"RankSortButton", "Rank"},
           {"DisciplineSortButton", "Discipline"}, {"SuspicionSortButton", "Suspicion"},
           {"PrisonersSortButton", "Prisoners"}}) {
    auto* b = kit::ImageTextButton(top->gameObject(), name, label, 64, 150);
    // A std::string, so the tests below compare characters and not pointers. Four names have a
    // handle of their own; the name and income buttons fall through to sortButtons.
    const std::string n = name;
    if (n == "RankSortButton") dialog->rankSortButton = b;
    else if (n == "DisciplineSortButton") dialog->disciplineSortButton = b;
    else if (n == "SuspicionSortButton") dialog->suspicionSortButton = b;
    else if (n == "PrisonersSortButton") dialog->prisonersSortButton = b;
    else dialog->sortButtons.emplace_back(b);
  }
  GameObject* gridPanel = Fill(panel, "GridPanel");
  auto* scroll = ui::CreateScrollView(gridPanel, "Scroll View");
  if (auto* bg = scroll->gameObject()->GetComponent<ui::Image>()) bg->SetColor({0, 0, 0, 0.25f});
  GameObject* content = scroll->content()->gameObject();
  auto* grid = content->AddComponent<ui::GridLayoutGroup>();
  // With 8 between cells and 8 of padding at each side, four columns need 4 x 300 + 3 x 8 + 16 =
  // 1240 units of width. The dialog derives its column count from such figures.
  grid->SetCellSize({300, 130});
  grid->SetSpacing({8, 8});
  grid->SetPadding({8, 8, 8, 8});
  auto* card = kit::Panel(content, "CountryCard", HQCountriesDialog::CardBackgroundColor);
  // Makes the whole card clickable, with its background as the graphic that shows the button's
  // state.
  card->gameObject()->AddComponent<ui::Button>()->SetTargetGraphic(card);
  // The lines of 40, 34 and 34 with two gaps of 2 need 112. The 130 high cell less 16 of padding
  // leaves 114, so a taller line needs a taller cell.
  kit::Column(card->gameObject(), 2, {12, 8, 8, 8});
  auto* first = Wrapped(card->gameObject(), "NameAndIncome", 24, ui::TextAnchor::MiddleLeft);
  first->SetBold(true);
  first->SetBestFit(true, 14, 24);  // a long name keeps its income in sight
  kit::Fix(first->gameObject(), 40);
  kit::Fix(Wrapped(card->gameObject(), "SecondRow", 22, ui::TextAnchor::MiddleLeft)->gameObject(), 34);
  kit::Fix(Wrapped(card->gameObject(), "ThirdRow", 22, ui::TextAnchor::MiddleLeft)->gameObject(), 34);
  dialog->countryParent = content;
  dialog->template_ = card->gameObject();
  dialog->scrollbar = scroll->verticalScrollbar();
  modal->countriesDialogScript = dialog;
}
}  // namespace

GameObject* BuildHQModal(GameObject* modals) {
  // HQModal's Awake copies the panel handles and wires the buttons, yet the component is added
  // before either exists. The batch holds the waking back until they are set.
  engine::Scene::BuildBatch batch;
  const kit::ModalShell shell = kit::ModalShellOf(modals, "HQModal", {1760, 1000}, 10, {16, 16, 12, 12});
  shell.fit->margin = {12, 12};
  GameObject* holder = shell.holder;

  // Sits on the shell's root, since Show and Close switch the component's own object on and off
  // and the whole modal has to follow.
  auto* modal = shell.root->AddComponent<HQModal>();
  auto* top = ui::CreateRect(holder, "Top");
  kit::Fix(top->gameObject(), kit::ButtonHeight);
  kit::Row(top->gameObject(), 12)->SetChildForceExpandWidth(false);
  auto* nav = kit::Label(top->gameObject(), "NavText", "", 40, ui::TextAnchor::MiddleLeft);
  nav->SetBold(true);
  nav->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleWidth(1);
  modal->navText = nav;
  modal->closeButton = kit::ImageTextButton(top->gameObject(), "CloseButton", "Close", kit::ButtonHeight, 200);

  auto* content = ui::CreateRect(holder, "Content");
  // The content takes the height that the header and the tab bar, each ButtonHeight high, leave
  // over.
  content->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  GameObject* main = Fill(content->gameObject(), "MainDialog");
  GameObject* shop = Fill(content->gameObject(), "ShopDialog");
  GameObject* bounties = Fill(content->gameObject(), "BountiesDialog");
  GameObject* countries = Fill(content->gameObject(), "CountriesDialog");
  BuildMain(modal, main);
  BuildShop(modal, shop);
  BuildBounties(modal, bounties);
  BuildCountries(modal, countries);
  modal->mainDialog = main;
  modal->shopDialog = shop;
  modal->bountiesDialog = bounties;
  modal->countriesDialog = countries;

  auto* tabs = ui::CreateRect(holder, "Tabs");
  kit::Fix(tabs->gameObject(), kit::ButtonHeight);
  kit::Row(tabs->gameObject(), 10);
  modal->mainButton = TabButton(tabs->gameObject(), "MainButton", "Main", false);
  modal->shopButton = TabButton(tabs->gameObject(), "ShopButton", "Upgrades", false);
  // The one tab built with a lock; an unavailable Upgrades tab is shown by its dimmed colours
  // alone.
  modal->bountiesButton = TabButton(tabs->gameObject(), "BountiesButton", "Bounties", true);
  modal->countriesButton = TabButton(tabs->gameObject(), "CountriesButton", "Countries", false);
  // UpdateButtonStates writes colour and bold tags into this label, which would show as plain text
  // without it.
  modal->shopButton->gameObject()->GetComponentInChildren<ui::Text>(true)->SetSupportRichText(true);
  return shell.root;
}

void BuildCorruptionMeter(GameObject* meter) {
  // The meter reads its parts and pictures when it wakes: it wakes once all are set.
  engine::Scene::BuildBatch batch;
  // Widens the meter to 380 and keeps the height it already had.
  if (auto* slot = meter->GetComponent<ui::RectTransform>()) slot->SetSizeDelta({380, slot->sizeDelta().y});
  auto* bg = kit::Panel(meter, "Background", {0.10f, 0.07f, 0.07f, 0.85f});
  bg->rectTransform()->Stretch(0);
  // The background catches clicks for the whole meter, while the house lets them through.
  bg->SetRaycastTarget(true);
  auto* house = ui::CreateImage(meter, "House");
  house->rectTransform()->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {76, 76});
  house->SetRaycastTarget(false);
  auto* percent = kit::Label(meter, "Percent", "0%", 44, ui::TextAnchor::MiddleLeft);
  percent->SetBold(true);
  percent->SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
  // Reaches to 55 percent of the width, 209 of 380, and starts at 88, just clear of the house,
  // which ends at 8 + 76 = 84.
  percent->rectTransform()->Set({0, 0}, {0.55f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  percent->rectTransform()->SetOffsetMin({88, 0});
  auto* popup = ui::CreateRect(meter, "AddPopup");
  popup->SetSizeDelta({140, 44});
  kit::Label(popup->gameObject(), "Text", "+1%", 32, ui::TextAnchor::MiddleCenter)->rectTransform()->Stretch(0);
  auto* fist = ui::CreateImage(meter, "AggressionIcon", {0.85f, 0.25f, 0.2f, 1});
  fist->SetSprite(ui::RoundedSprite());
  fist->SetType(ui::Image::Type::Sliced);
  fist->rectTransform()->Set({0.6f, 0.5f}, {0.6f, 0.5f}, {0, 0.5f}, {0, 0}, {44, 44});
  auto* aggression = kit::Label(meter, "Aggression", "0%", 34, ui::TextAnchor::MiddleLeft);
  aggression->SetHorizontalOverflow(ui::Text::HorizontalWrapMode::Overflow);
  // Starts where the fist does, at 60 percent or 228 units. The offset of 52 clears the 44 wide
  // icon and leaves a gap of 8.
  aggression->rectTransform()->Set({0.6f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  aggression->rectTransform()->SetOffsetMin({52, 0});
  // Switched off before the component is added, and not switched on again here: whoever shows the
  // meter activates it.
  meter->SetActive(false);
  auto* c = meter->AddComponent<CorruptionMeter>();
  c->corruptionMeterText = percent;
  c->corruptionMeterAddTemplate = popup->gameObject();
  c->aggressionImage = fist;
  c->aggressionText = aggression;
  c->popupSpawnParent = meter;
  c->corruptionMeterHouseImage = house;
  // Filled in descending order, so index 0 is house_5 and index 4 is house_1.
  for (int n = 5; n >= 1; --n) c->houseSprites.push_back("icons/meter/house_" + std::to_string(n) + ".png");
}

}  // namespace graft
