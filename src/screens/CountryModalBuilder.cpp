// The country modal's scene: a centred panel at most 1000 x 900 canvas units, the portrait
// and stats on the left, the description, start buttons and sub-dialogs on the right, and
// the confirm buttons with the close button along the bottom.
#include "screens/CountryModalBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "presentation/ColorService.h"
#include "screens/BuildingsDialog.h"
#include "screens/CountryDialogs.h"
#include "screens/CountryModal.h"
#include "screens/CountrySubDialogsBuilder.h"
#include "screens/ScreenKit.h"
#include "screens/Widgets.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
ui::Button* StartButton(GameObject* parent, const char* name, const char* label) {
  return kit::ImageTextButton(parent, name, label);
}

// A stats row: "statName" on the left, "statValue" on the right.
GameObject* StatRow(GameObject* parent, const char* name, const char* label) {
  auto* row = ui::CreateRect(parent, name);
  kit::Fix(row->gameObject(), CountryModal::StatRowHeight);
  // Each row uses the same two child names, so a lookup for a label has to start from its row and
  // not from the stats holder.
  auto* n = kit::Label(row->gameObject(), "statName", label, 24, ui::TextAnchor::MiddleLeft);
  // The anchors split the row at 55 percent and the zero offsets make each label fill its share: a
  // row 320 wide gives 176 units to the name and 144 to the value.
  n->rectTransform()->Set({0, 0}, {0.55f, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  auto* v = kit::Label(row->gameObject(), "statValue", "", 24, ui::TextAnchor::MiddleLeft);
  v->rectTransform()->Set({0.55f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  return row->gameObject();
}

ui::Text* DialogTitle(GameObject* dialog, const std::string& text) {
  auto* t = kit::Label(dialog, "Title", text, 34, ui::TextAnchor::MiddleLeft);
  t->SetBold(true);
  kit::Fix(t->gameObject(), 56);
  return t;
}

// The child covers its parent edge to edge, so siblings made this way lie exactly on top of one
// another and SetActive decides which one is seen.
GameObject* Fill(GameObject* parent, const char* name) {
  auto* r = ui::CreateRect(parent, name);
  r->Stretch(0);
  return r->gameObject();
}

template <class T>
T* PendingView(GameObject* parent, const char* name, const char* title) {
  GameObject* view = Fill(parent, name);
  kit::Column(view, 12);
  DialogTitle(view, title);
  auto* body = kit::Label(view, "Body", "Not available yet", 26, ui::TextAnchor::UpperLeft);
  kit::Fix(body->gameObject(), 80);
  view->SetActive(false);
  auto* d = view->AddComponent<T>();
  d->title = title;
  return d;
}

// A sub-dialog shown over the start view: opaque, so the description under it neither shows
// through nor takes the slider's touches.
GameObject* DialogOverStartView(GameObject* right, const char* name) {
  GameObject* dialog = Fill(right, name);
  auto* backing = dialog->AddComponent<ui::Image>();
  // PanelColor gives red, green and blue; its own alpha is replaced by 1 because the backing has
  // to hide what lies beneath.
  backing->SetColor({kit::PanelColor.r, kit::PanelColor.g, kit::PanelColor.b, 1});
  return dialog;
}

// The price slider with its cost line above it.
CorruptedSlider* PriceSlider(GameObject* dialog, ui::Slider*& out) {
  auto* cost = kit::Label(dialog, "Cost", "", 40, ui::TextAnchor::MiddleCenter);
  cost->SetBold(true);
  cost->SetColor(ColorService::CashGoldColor);
  kit::Fix(cost->gameObject(), 60);
  // The slider leaves through the out reference because the bribe and assassin dialogs store the
  // ui::Slider itself, while the returned CorruptedSlider ties it to the cost label.
  out = ui::CreateSlider(dialog, "Slider");
  kit::Fix(out->gameObject(), 72);
  // The handle is found by its path in the slider's tree, and if the path does not match, its
  // default size stays. 56 is the width; a height delta of 0 adds nothing to the height the
  // anchors give.
  if (auto* handle = out->gameObject()->Find("Handle Slide Area/Handle"))
    handle->GetComponent<ui::RectTransform>()->SetSizeDelta({56, 0});
  auto* widget = out->gameObject()->AddComponent<CorruptedSlider>();
  // These fields are set after AddComponent, which relies on the BuildBatch in BuildCountryModal
  // to hold Awake back until they are filled.
  widget->slider = out;
  widget->costText = cost;
  return widget;
}
}  // namespace

// Works down the panel: header, main dialog with its two columns, buildings dialog, bottom bar.
// The CountryModal component is added to the root part way through, takes the buttons and
// sub-dialogs as they are made, and gets the remaining texts and holders at the end.
GameObject* BuildCountryModal(GameObject* modals) {
  // Has to come before the first AddComponent and live until the return, since the modal's fields
  // are still being filled in the last lines.
  engine::Scene::BuildBatch batch;  // Awake sees the whole modal with its fields set
  const kit::ModalShell shell = kit::ModalShellOf(modals, "CountryModal", {1000, 900}, 12, {20, 20, 16, 16});
  GameObject* root = shell.root;
  GameObject* h = shell.holder;

  auto* header = ui::CreateRect(h, "Header");
  kit::Fix(header->gameObject(), 64);
  auto* title = kit::Label(header->gameObject(), "Title", "", 36, ui::TextAnchor::MiddleCenter);
  title->rectTransform()->Stretch(0);
  // Best fit lets a long title shrink from 36 down to 18 instead of outgrowing the 64-unit header.
  title->SetBestFit(true, 18, 36);

  auto* mainDialog = ui::CreateRect(h, "MainDialog");
  // The header and bottom bar have fixed heights, so the flexible height gives this area whatever
  // is left between them.
  mainDialog->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  auto* main = ui::CreateRect(mainDialog->gameObject(), "Main");
  main->Stretch(0);
  kit::Row(main->gameObject(), 20);

  // Left: portrait with the rank title over it, then the stats.
  auto* left = ui::CreateRect(main->gameObject(), "Left");
  // The -1 leaves the height open while 320 fixes the width. With a flexible width of 0 the column
  // takes no spare room, which then goes to the right column.
  kit::Fix(left->gameObject(), -1, 320)->SetFlexibleWidth(0);
  kit::Column(left->gameObject(), 10);
  auto* frame = ui::CreateImage(left->gameObject(), "PortraitFrame", {0, 0, 0, 0.35f});
  kit::Fix(frame->gameObject(), 280);
  auto* portraitHolder = ui::CreateRect(frame->gameObject(), "PortraitHolder");
  portraitHolder->Stretch(0);
  auto* titleBar = ui::CreateImage(portraitHolder->gameObject(), "TitleBar", {0, 0, 0, 0.65f});
  // Anchored to the bottom centre of the portrait; 320 matches the width of the left column, so
  // the two should change together.
  titleBar->rectTransform()->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {320, 44});
  auto* rankTitle = kit::Label(titleBar->gameObject(), "Title", "", 22, ui::TextAnchor::MiddleCenter);
  rankTitle->rectTransform()->Stretch(4);
  rankTitle->SetBestFit(true, 12, 22);
  // Hidden at first, since an empty title would still show as a dark strip over the portrait.
  titleBar->gameObject()->SetActive(false);
  auto* stats = ui::CreateRect(left->gameObject(), "Stats");
  stats->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  kit::Column(stats->gameObject(), 0);
  GameObject* statTemplate = StatRow(stats->gameObject(), "Stat", "");
  // An inactive child takes no part in the layout, so the template leaves no gap above the
  // Aggression row.
  statTemplate->SetActive(false);
  GameObject* aggression = StatRow(stats->gameObject(), "Aggression", "Aggression");
  GameObject* discipline = StatRow(stats->gameObject(), "Discipline", "Discipline");
  // The object is named "Suspect" although the player reads "Suspicion", so lookups by name need
  // the first.
  GameObject* suspect = StatRow(stats->gameObject(), "Suspect", "Suspicion");

  // Right: three views and the sub-dialogs, each filling the column.
  auto* right = ui::CreateRect(main->gameObject(), "Right");
  right->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleWidth(1);
  // The one right-hand view that starts active; the intel, swap, bribe, assassin, plant and HQ
  // move views all start hidden above it.
  GameObject* startView = Fill(right->gameObject(), "StartView");
  kit::Column(startView, 10);
  auto* description = ui::CreateScrollView(startView, "Description");
  auto* descriptionSize = description->gameObject()->AddComponent<ui::LayoutElement>();
  descriptionSize->SetFlexibleHeight(1);
  descriptionSize->SetPreferredWidth(0);  // the text wraps to the column, never widens it
  description->SetHorizontal(false);
  if (auto* img = description->gameObject()->GetComponent<ui::Image>()) img->SetColor({0, 0, 0, 0.25f});
  GameObject* content = description->content()->gameObject();
  kit::Column(content, 0, {12, 12, 10, 10});
  // Grows the content to the height of its text. Without it the content would keep its own height
  // and a long description could not be scrolled to its end.
  content->AddComponent<ui::ContentSizeFitter>()->SetVerticalFit(ui::ContentSizeFitter::FitMode::PreferredSize);
  auto* descriptionText = kit::Label(content, "Text", "", 24, ui::TextAnchor::UpperLeft);
  auto* buttons = ui::CreateRect(startView, "Buttons");
  auto* grid = buttons->gameObject()->AddComponent<ui::GridLayoutGroup>();
  // Two cells of 296 and the gap of 12 need 604 units. The right column has at most 1000 - 320 -
  // 20 = 660, less the panel's padding, so there is little room for wider cells.
  grid->SetCellSize({296, kit::ButtonHeight});
  grid->SetSpacing({12, 10});
  grid->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
  // The ten buttons fill the grid in order of creation, five rows when all are active. The grid
  // skips inactive ones, so hiding a button moves the later ones up.
  grid->SetConstraintCount(2);
  auto* modal = root->AddComponent<CountryModal>();
  modal->bribeButton = StartButton(buttons->gameObject(), "BribeButton", "BRIBE");
  modal->assassinateButton = StartButton(buttons->gameObject(), "AssassinateButton", "ASSASSINATE");
  modal->plantButton = StartButton(buttons->gameObject(), "PlantButton", "PLANT LEADER");
  modal->cancelAssassinationButton = StartButton(buttons->gameObject(), "CancelAssassinationButton", "CANCEL HIT");
  modal->buildingsButton = StartButton(buttons->gameObject(), "BuildingsButton", "BUILDINGS");
  modal->hqButton = StartButton(buttons->gameObject(), "HQButton", "HQ");
  modal->moveHQButton = StartButton(buttons->gameObject(), "MoveHQButton", "MOVE HQ");
  modal->intelButton = StartButton(buttons->gameObject(), "IntelButton", "INTEL");
  modal->moveLeaderButton = StartButton(buttons->gameObject(), "MoveLeaderButton", "SWAP LEADER");
  ui::Button* corrupt = StartButton(buttons->gameObject(), "CorruptButton", "CORRUPT");
  modal->corruptButton = corrupt;
  // The label is fetched by the child name "Text", which ImageTextButton has to provide; the close
  // button below depends on the same name.
  modal->corruptButtonText = corrupt->gameObject()->FindChild("Text")->GetComponent<ui::Text>();
  // Makes a hidden warning line under the buttons with an empty text. It returns the line and not
  // the label, so the modal can switch the whole row, and a hidden line takes no height from the
  // description.
  auto warning = [&](const char* name) {
    auto* line = ui::CreateRect(startView, name);
    kit::Fix(line->gameObject(), 40);
    auto* t = kit::Label(line->gameObject(), "Text", "", 24, ui::TextAnchor::MiddleLeft);
    t->SetColor(ColorService::CashMinusColor);
    t->rectTransform()->Stretch(0);
    line->gameObject()->SetActive(false);
    return line->gameObject();
  };
  modal->noPopulationObject = warning("NoPopulation");
  modal->noDisciplineObject = warning("NoDiscipline");

  // This and the following views are created after StartView under the same parent, because later
  // siblings are drawn on top.
  modal->intelView = BuildIntelView(right->gameObject())->gameObject();
  modal->moveLeaderDialog = BuildMoveLeaderView(right->gameObject());
  modal->moveLeaderView = modal->moveLeaderDialog->gameObject();

  GameObject* bribe = DialogOverStartView(right->gameObject(), "BribeDialog");
  kit::Column(bribe, 14);
  DialogTitle(bribe, "Bribe");
  ui::Slider* bribeSlider = nullptr;
  // The returned widget can be dropped here, as it already holds its slider and cost label; only
  // the slider is passed on to the dialog.
  PriceSlider(bribe, bribeSlider);
  auto* risk = kit::Label(bribe, "RiskLevel", "", 30, ui::TextAnchor::MiddleCenter);
  kit::Fix(risk->gameObject(), 56);
  bribe->SetActive(false);
  auto* bribeDialog = bribe->AddComponent<BribeDialog>();
  bribeDialog->bribeSlider = bribeSlider;
  bribeDialog->riskLevelText = risk;
  modal->bribeDialog = bribeDialog;

  GameObject* kill = DialogOverStartView(right->gameObject(), "AssassinateDialog");
  kit::Column(kill, 14);
  DialogTitle(kill, "Hire an Assassin");
  ui::Slider* killSlider = nullptr;
  PriceSlider(kill, killSlider);
  auto* type = kit::Label(kill, "AssassinTypeText", "", 30, ui::TextAnchor::MiddleCenter);
  kit::Fix(type->gameObject(), 56);
  kill->SetActive(false);
  auto* killDialog = kill->AddComponent<AssassinateDialog>();
  killDialog->assassinSlider = killSlider;
  killDialog->assassinTypeText = type;
  modal->assassinateDialog = killDialog;

  modal->plantDialog = BuildPlantDialog(right->gameObject());
  modal->moveHQDialog = BuildMoveHQDialog(right->gameObject());
  // Goes into the holder and not the right column, so it can take the full width. Being created
  // between MainDialog and Bottom puts it between them in the layout.
  auto* buildings = BuildBuildingsDialog(h);
  // Has the same weight as MainDialog: were both active, they would share the free height equally,
  // so one has to be hidden for the other to get all of it.
  buildings->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleHeight(1);
  modal->buildingsDialog = buildings;

  // Bottom: one confirm at a time, the extra-info line, the close button.
  auto* bottom = ui::CreateRect(h, "Bottom");
  kit::Fix(bottom->gameObject(), kit::ButtonHeight);
  // The confirm buttons share this one row with the info line and Close, so activating one moves
  // its neighbours along.
  GameObject* panel = Fill(bottom->gameObject(), "Panel");
  kit::Row(panel, 16);
  modal->executeBribeButton = kit::ImageTextButton(panel, "ExecuteBribeButton", "BRIBE", kit::ButtonHeight, 300);
  modal->executeAssassinateButton =
      kit::ImageTextButton(panel, "ExecuteAssassinateButton", "HIRE", kit::ButtonHeight, 300);
  modal->executePlantLeaderButton =
      kit::ImageTextButton(panel, "ExecutePlantLeaderButton", "PLANT", kit::ButtonHeight, 300);
  modal->executeMoveHQButton = kit::ImageTextButton(panel, "ExecuteMoveHQButton", "MOVE", kit::ButtonHeight, 300);
  modal->executeMoveLeaderButton =
      kit::ImageTextButton(panel, "ExecuteMoveLeaderButton", "SWAP", kit::ButtonHeight, 300);
  auto* extra = ui::CreateRect(panel, "ExtraInfo");
  extra->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleWidth(1);
  auto* extraText = kit::Label(extra->gameObject(), "Text", "Not Enough Dollars", 26, ui::TextAnchor::MiddleLeft);
  extraText->SetColor(ColorService::CashMinusColor);
  extraText->rectTransform()->Stretch(0);
  extra->gameObject()->SetActive(false);
  auto* spacer = ui::CreateRect(panel, "Spacer");
  // The tiny weight pushes Close to the right while ExtraInfo is hidden, yet gives way when it is
  // shown: of 400 spare units ExtraInfo, with weight 1, gets about 399.6 and the spacer 0.4.
  spacer->gameObject()->AddComponent<ui::LayoutElement>()->SetFlexibleWidth(0.001f);
  ui::Button* close = kit::ImageTextButton(panel, "CloseButton", "Close", kit::ButtonHeight, 220);
  modal->closeButton = close;
  modal->closeButtonText = close->gameObject()->FindChild("Text")->GetComponent<ui::Text>();
  // Hides the confirm buttons through the modal's own fields, leaving Close as the only button on
  // the bar. A new confirm button has to join this list or it would be visible from the start.
  for (auto* b : {&modal->executeBribeButton, &modal->executeAssassinateButton, &modal->executePlantLeaderButton,
                  &modal->executeMoveHQButton, &modal->executeMoveLeaderButton})
    (*b)->gameObject()->SetActive(false);

  // Still inside the batch, so these are in place when Awake runs. Groups that are shown, hidden
  // or filled are passed as objects, and labels that are written to as texts.
  modal->extraInfoObject = extra->gameObject();
  modal->countryTitleText = title;
  modal->descriptionText = descriptionText;
  modal->portraitTitleText = rankTitle;
  modal->mainDialog = mainDialog->gameObject();
  modal->startView = startView;
  modal->portraitHolder = portraitHolder->gameObject();
  modal->statsHolder = stats->gameObject();
  modal->statTemplate = statTemplate;
  modal->aggressionRow = aggression;
  modal->disciplineRow = discipline;
  modal->suspectRow = suspect;
  // The root carries the CountryModal component; the holder inside it has only the layout.
  return root;
}

}  // namespace graft
