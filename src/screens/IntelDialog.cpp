/*
 * Fills the intel part of the country window with relations, influence, status rows and a text
 * about the leader. CacheRefs resolves the widgets by path and must run before anything can be
 * shown; InitDialog then starts a routine that puts up loading text, waits a frame and calls Fill.
 * Fill copies the modal's current country into a member that the update methods read, so it has to
 * be set before they run. Each update method returns quietly when its widget or the country is
 * absent, so a partly built panel still fills the rest.
 */
#include "core/records/CountryConfig.h"
#include "core/records/WorldLeaderConfig.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Graphic.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderStatus.h"
#include "operations/PrisonerService.h"
#include "presentation/ColorService.h"
#include "screens/CountryModal.h"
#include "screens/CountrySubDialogs.h"
#include "world/AllianceService.h"
#include "world/Country.h"
#include "world/CountryStatus.h"
#include "world/ElectionService.h"
#include "world/NeighbourService.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
// Yields null when the root, the path or the component is absent, which lets CacheRefs assign
// results unchecked and leaves the null tests to the update methods.
template <class T>
T* ComponentAt(GameObject* root, const char* path) {
  GameObject* o = root ? root->Find(path) : nullptr;
  return o ? o->GetComponent<T>() : nullptr;
}
void SetText(const engine::Handle<ui::Text>& t, const std::string& text) {
  if (auto* x = t.get()) x->SetText(text);
}
void SetShown(const engine::Handle<ui::Text>& t, bool on) {
  if (auto* x = t.get()) x->gameObject()->SetActive(on);
}
}  // namespace

// The colour is copied on the first call and that copy is returned from then on, so a later change
// to the source does not reach the rows.
ui::Color IntelDialog::StatusTextColor() {
  static const ui::Color copy = ColorService::BrightFontColor;
  return copy;
}

void IntelDialog::CacheRefs() {
  if (!countryModal) countryModal = gameObject()->GetComponentInParent<CountryModal>();
  CountryModal* modal = countryModal.get();
  GameObject* intel = modal ? modal->gameObject()->Find("Holder/MainDialog/Main/Right/Intel") : nullptr;
  if (!intel) return;
  GameObject* root = intel;
  if (auto* scroll = ComponentAt<ui::ScrollRect>(intel, "Scroll View")) {
    intelScrollRect = scroll;
    intelScrollbar = scroll->verticalScrollbar();
    ColorService::ColorScrollbar(scroll->verticalScrollbar());
    // With a scroll view the widgets sit under its content, otherwise directly under the panel;
    // the relative paths below are the same for both.
    if (GameObject* content = intel->Find("Scroll View/Viewport/Content")) root = content;
  }
  worldLeaderDescription = ComponentAt<ui::Text>(root, "MainIntel/WorldLeader/Description");
  neighbourLayoutElement = ComponentAt<ui::LayoutElement>(root, "Relations/NeighbourHolder");
  neighboursText = ComponentAt<ui::Text>(root, "Relations/NeighbourHolder/Neighbours");
  influenceText = ComponentAt<ui::Text>(root, "Relations/NeighbourHolder/Influence");
  allianceText = ComponentAt<ui::Text>(root, "Relations/Alliance");
  statusHolder = root->Find("MainIntel/StatusHolder");
  statusTemplate = root->Find("MainIntel/StatusHolder/Status");
  // The template stays hidden and serves only as the source for the clones made in
  // CreateStatusRow.
  if (GameObject* t = statusTemplate.get()) t->SetActive(false);
}

// Stopping the earlier routine means that two calls within one frame lead to a single Fill, not
// two.
void IntelDialog::InitDialog() {
  StopRoutine(initRoutine);
  initRoutine = StartRoutine(InitDialogRoutine());
}

void IntelDialog::SetLoadingState() {
  SetText(worldLeaderDescription, LoadingText);
  SetText(neighboursText, "");
  SetText(allianceText, "");
  // UpdateInfluenceText may have hidden this text for the country shown before, so it is switched
  // on again here.
  SetShown(influenceText, true);
  SetText(influenceText, "");
}

engine::Routine IntelDialog::InitDialogRoutine() {
  SetLoadingState();
  // Gives the loading text a frame on screen before Fill does its work. The country is read after
  // the wait, so Fill uses whichever one the modal holds by then.
  co_await engine::wait::NextFrame{};
  Fill();
  initRoutine = {};
}

void IntelDialog::Fill() {
  if (!countryModal) countryModal = gameObject()->GetComponentInParent<CountryModal>();
  CountryModal* modal = countryModal.get();
  if (!modal || !modal->country) return;
  country = modal->country;
  // Old rows go before UpdateStatusList adds new ones; otherwise the rows of the previous country
  // would pile up above them.
  ClearStatusRows();
  UpdateRelationsLayout();
  UpdateNeighboursText();
  UpdateAllianceText();
  UpdateInfluenceText();
  UpdateStatusList();
  UpdateWorldLeaderDescription();
  // The layout has to take in the new texts and rows first, so that the scroll position is applied
  // to the final content height; 1 is the top.
  ui::Canvas::ForceUpdateCanvases();
  if (auto* s = intelScrollRect.get()) s->SetVerticalNormalizedPosition(1);
}

bool IntelDialog::ShouldShowAllianceText() const {
  const Country* c = country.get();
  return c && c->IsAlliance();
}

// The neighbour holder's minimum width depends on whether the alliance text shares the row, so
// both are set from the same test.
void IntelDialog::UpdateRelationsLayout() {
  const bool a = ShouldShowAllianceText();
  SetShown(allianceText, a);
  if (auto* le = neighbourLayoutElement.get())
    le->SetMinWidth(a ? NeighbourHolderNormalMinWidth : NeighbourHolderFullMinWidth);
}

// Wraps the text in the source country's colour, as in <color=#...><b>Name</b></color> when bold.
// The receiving text must have rich text enabled or the tags show as plain characters.
std::string IntelDialog::CountryColoredText(const std::string& text, const Country* source, bool bold) {
  return "<color=#" + ColorService::ToHex(ColorService::GetColor(source, false)) + ">" +
         (bold ? "<b>" + text + "</b>" : text) + "</color>";
}

void IntelDialog::UpdateNeighboursText() {
  Country* c = country.get();
  ui::Text* t = neighboursText.get();
  if (!c || !c->data || !t) return;
  std::string list;
  for (Country* n : NeighbourService::GetNeighbourCountries(c->data->formatName)) {
    if (!n || !n->data) continue;
    // Testing the list rather than a loop index means that skipped neighbours leave no stray comma
    // at the front.
    if (!list.empty()) list += ", ";
    list += CountryColoredText(n->data->name, n, false);
  }
  if (list.empty()) {
    t->SetText("Neighbour countries: NONE");
    return;
  }
  t->SetSupportRichText(true);
  t->SetText("Neighbour countries: " + list);
}

void IntelDialog::UpdateAllianceText() {
  if (!ShouldShowAllianceText() || !allianceText) return;
  allianceText->SetText("Member of an alliance with " + AllianceService::GetAllianceAsString());
}

// Lists only neighbours with a positive contribution: 3 from A, 0 from B and 2 from C gives "A +3,
// C +2". With none it returns an empty string, so the caller's sentences run on in one line
// without a gap.
std::string IntelDialog::GetInfluenceSourcesText() const {
  Country* c = country.get();
  if (!c || !c->data) return "";
  std::string list;
  for (Country* n : NeighbourService::GetNeighbourCountries(c->data->formatName)) {
    if (!n || !n->data) continue;
    const int amount = NeighbourService::CountDemocraticInfluenceFromNeighbour(c, n);
    if (amount <= 0) continue;
    if (!list.empty()) list += ", ";
    list += engine::Format("{0} <b>+{1}</b>", CountryColoredText(n->data->name, n, true), amount);
  }
  return list.empty() ? "" : "\nInfluencing countries: " + list + ".\n";
}

void IntelDialog::UpdateInfluenceText() {
  Country* c = country.get();
  ui::Text* t = influenceText.get();
  if (!c || !c->data || !t) return;
  const CountryData& d = *c->data;
  // Shown only for a corrupted country with some influence to report. A total of 0 with 2 last
  // month still shows; both at 0 hides the text.
  if (c->GetMyState() != PoliticalState::CORRUPTED ||
      (d.democraticInfluenceTotal == 0 && d.democraticInfluenceLastMonth == 0)) {
    t->gameObject()->SetActive(false);
    return;
  }
  t->gameObject()->SetActive(true);
  // Only a rise is mentioned: a total of 5 with 2 last month reads "5 (increased 2 last month)",
  // while zero or a negative month adds nothing.
  const std::string increase =
      d.democraticInfluenceLastMonth > 0 ? engine::Format(" (increased {0} last month)", d.democraticInfluenceLastMonth)
                                         : "";
  t->SetText(engine::Format("Democratic Neighbour Influence: <b>{0}</b>{1}. ", d.democraticInfluenceTotal, increase) +
             GetInfluenceSourcesText() +
             engine::Format("People will start doubting above <b>{0}</b>", CountryConfig::DemocraticInfluenceBeforeDoubt()));
}

void IntelDialog::UpdateStatusList() {
  Country* c = country.get();
  if (!statusHolder || !statusTemplate || !c) return;
  // The country's statuses come first and the leader's after them. A planted leader gets no row;
  // for a democratic country UpdateWorldLeaderDescription names that person in its text.
  for (const CountryStatus* s : StatusService::GetCountryStatuses(c))
    if (s && s->countryStatus != CountryStatuses::PLANTED_LEADER) CreateStatusRow(s->displayName, s->description);
  if (WorldLeader* leader = c->GetMyWorldLeader())
    for (const WorldLeaderStatus* s : StatusService::GetWorldLeaderStatuses(leader))
      if (s) CreateStatusRow(s->displayName, s->description);
}

void IntelDialog::CreateStatusRow(const std::string& name, const std::string& description) {
  GameObject* holder = statusHolder.get();
  GameObject* templ = statusTemplate.get();
  if (!holder || !templ) return;
  GameObject* row = ui::Instantiate(templ, holder);
  // The template is kept inactive, so the clone has to be switched on explicitly.
  row->SetActive(true);
  if (auto* t = ComponentAt<ui::Text>(row, "StatusName")) {
    t->SetText("<b>" + name + "</b>");
    t->SetColor(StatusTextColor());
  }
  if (auto* t = ComponentAt<ui::Text>(row, "StatusDescription")) {
    t->SetText(description);
    t->SetColor(StatusTextColor());
  }
  auto* image = row->GetComponent<ui::Image>();
  // The template may lack an Image, so the row gets one to carry its background; raycasts are
  // turned off so that the background does not catch pointer input.
  if (!image) image = row->AddComponent<ui::Image>();
  image->SetColor(StatusBackgroundColor);
  image->SetRaycastTarget(false);
}

void IntelDialog::ClearStatusRows() {
  GameObject* holder = statusHolder.get();
  GameObject* templ = statusTemplate.get();
  if (!holder || !templ) return;
  // auto takes a copy of the child list, so destroying rows cannot disturb the iteration. The
  // template is spared because later rows are cloned from it.
  auto children = holder->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (*it != templ) engine::Scene::Destroy(*it);
}

void IntelDialog::UpdateWorldLeaderDescription() {
  Country* c = country.get();
  ui::Text* t = worldLeaderDescription.get();
  if (!c || !c->data || !t) return;
  WorldLeader* leader = c->GetMyWorldLeader();
  if (!leader || !leader->data) {
    // The loading line would stay for good: say what the agents found.
    t->SetText(NoLeaderText);
    return;
  }
  t->SetSupportRichText(true);
  const WorldLeaderData& l = *leader->data;
  const std::string mood(engine::EnumName(leader->GetMyMood()));
  const std::string prisoners = PrisonerService::GetPrisonersText(c);
  const bool hasPrisoners = !c->data->prisoners.empty();
  if (l.state == PoliticalState::CORRUPTED) {
    // The comparison is strict, so the required rank itself is enough: with a requirement of 3,
    // rank 2 reads as not strong enough and rank 3 as strong enough.
    const int required = WorldLeaderConfig::RankRequiredStopShrinkPopulation();
    const std::string strength =
        l.rank < required
            ? engine::Format(", not strong enough yet to stop falling growth. Requires rank <b>{0}</b>.", required)
            : engine::Format(", strong enough (<b>{0}</b>) to stop this country's growth from going down", required);
    t->SetText(engine::Format("<b>Leader Rank:</b> {0}{1}\n", l.rank, strength) +
               engine::Format("<b>Leader promotion in:</b> {0} months", l.monthsUntilPromotion));
  } else if (l.state == PoliticalState::DEMOCRATIC) {
    const int months = ElectionService::GetMonthsUntilNextElection(c);
    const std::string election = months <= 0
                                     ? std::string("an election could happen at any moment")
                                     : engine::Format("the next election is expected in <b>{0}</b> months", months);
    // Stays empty without a planted leader. Otherwise it begins with a space and ends with its own
    // full stop, so it can follow the election sentence directly.
    std::string planted;
    if (const auto& p = c->data->plantedLeader)
      planted = " Waiting for that election is the planted leader <b>" + p->firstname + " " + p->lastname + "</b> " +
                engine::Format("(Rank <b>{0}</b>).", p->rank);
    t->SetText(engine::Format("The democratic leader is currently feeling <b>{0}</b>, ", mood) +
               "and according to our intelligence " + election + "." + planted +
               (hasPrisoners ? "\nPrisoners: " + prisoners : std::string()));
  } else {
    t->SetText(engine::Format("The lost leader appears to be <b>{0}</b>.", mood) +
               (hasPrisoners ? " Prisoners: " + prisoners + "." : std::string()));
  }
}

}  // namespace graft
