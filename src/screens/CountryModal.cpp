/*
 * Runs the country panel from opening to closing. Show sets the country, Refresh fills title,
 * description, stats, rank and portrait from it and its leader, and ResetToStartDialog then brings
 * back the start view with the buttons the current state allows. The handlers wired in Awake open
 * a sub-dialog, swap the right-hand view, or act on a service and close the panel. The flag open_
 * pairs each ModalOpened with one ModalClosed, whether the panel is closed by Close or hidden from
 * outside. Portraits load in a coroutine, and a version counter drops a result that a later load
 * has overtaken.
 */
#include "screens/CountryModal.h"

#include <algorithm>
#include <regex>

#include "core/EconomyService.h"
#include "core/GUIService.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Layout.h"
#include "headquarters/BuildingService.h"
#include "headquarters/HQService.h"
#include "leaders/Portrait.h"
#include "leaders/WorldLeader.h"
#include "operations/BribeService.h"
#include "operations/AssassinService.h"
#include "operations/CovertServices.h"
#include "operations/SuspectService.h"
#include "screens/BuildingsDialog.h"
#include "screens/CountryDialogs.h"
#include "screens/HQModal.h"
#include "screens/UiRandom.h"
#include "world/AllianceService.h"
#include "world/Continent.h"
#include "world/Country.h"
#include "core/records/CountryConfig.h"
#include "world/DisciplineService.h"
#include "world/PopulationService.h"
#include "world/WorldService.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
// An empty handle is skipped, so a panel that lacks one of the widgets still works with the rest.
void SetShown(const engine::Handle<ui::Button>& b, bool on) {
  if (auto* button = b.get()) button->gameObject()->SetActive(on);
}
void SetShown(const engine::Handle<GameObject>& o, bool on) {
  if (auto* go = o.get()) go->SetActive(on);
}
template <class T>
void SetShownC(const engine::Handle<T>& c, bool on) {
  if (auto* comp = c.get()) comp->gameObject()->SetActive(on);
}
// Reads the object's own flag, so a dialog still counts as shown while a parent is hidden.
template <class T>
bool ShownC(const engine::Handle<T>& c) {
  return c && c->gameObject()->activeSelf();
}
void SetLineText(GameObject* line, const std::string& text) {
  if (!line) return;
  if (auto* t = line->GetComponentInChildren<ui::Text>(true)) t->SetText(text);
}
ui::Text* TextAt(GameObject* row, const char* child) {
  GameObject* c = row ? row->FindChild(child) : nullptr;
  return c ? c->GetComponent<ui::Text>() : nullptr;
}
// Keeps the horizontal column and replaces the vertical one: UpperRight becomes MiddleRight.
// Whatever is neither centred nor right-aligned ends up MiddleLeft.
void AlignTextVerticallyMiddle(ui::Text* t) {
  if (!t) return;
  t->SetAlignByGeometry(true);
  using A = ui::TextAnchor;
  switch (t->alignment()) {
    case A::UpperCenter: case A::MiddleCenter: case A::LowerCenter: t->SetAlignment(A::MiddleCenter); break;
    case A::UpperRight: case A::MiddleRight: case A::LowerRight: t->SetAlignment(A::MiddleRight); break;
    default: t->SetAlignment(A::MiddleLeft); break;
  }
}
// Equal minimum and preferred heights with no flexible share hold each row at StatRowHeight. An
// existing LayoutElement is reused, because this runs again on the same rows at every refresh.
void ConfigureStatRowLayout(GameObject* row) {
  if (!row) return;
  auto* le = row->GetComponent<ui::LayoutElement>();
  if (!le) le = row->AddComponent<ui::LayoutElement>();
  le->SetMinHeight(CountryModal::StatRowHeight);
  le->SetPreferredHeight(CountryModal::StatRowHeight);
  le->SetFlexibleHeight(0);
}
std::string CashHex() { return ColorService::ToHex(ColorService::CashColor); }

}  // namespace

// Works from the facts alone, so the rules can be checked without a scene. A corrupted homeland
// with B set, N = 3 and no assassin gets buildings, hq and moveLeader. A democratic leader with T
// and A false gets assassinate and bribe; with A true, bribe gives way to plant, unless a planted
// leader is already waiting.
StartButtonRules StartButtonRules::For(const StartButtonFacts& f) {
  const bool corrupted = f.S == PoliticalState::CORRUPTED, lost = f.S == PoliticalState::LOST;
  StartButtonRules r;
  r.corrupt = lost;
  r.buildings = corrupted && f.B;
  r.hq = f.H;
  // Needs T to be false while cancelAssassination needs it true, so the two buttons cannot appear
  // together.
  r.assassinate = !lost && !corrupted && !f.T;
  r.plant = f.A && !f.P;
  r.bribe = !f.A && !lost && !corrupted && !f.T;
  r.moveHQ = corrupted && !f.T && !f.H;
  // A single corrupted country leaves nowhere to move the leader, so a second one is required.
  r.moveLeader = corrupted && f.N > 1;
  r.cancelAssassination = f.T;
  return r;
}

// The execute buttons for bribe, assassinate and plant are coloured here but get no listener from
// this class. Only the move HQ and move leader confirmations are wired to the modal's own methods.
void CountryModal::Awake() {
  for (auto* b : {&closeButton, &bribeButton, &assassinateButton, &plantButton, &cancelAssassinationButton,
                  &buildingsButton, &hqButton, &moveHQButton, &corruptButton, &intelButton, &moveLeaderButton,
                  &executeMoveHQButton, &executeMoveLeaderButton, &executeAssassinateButton,
                  &executePlantLeaderButton, &executeBribeButton})
    ColorService::ColorImageTextButton(b->get());
  auto wire = [this](engine::Handle<ui::Button>& b, void (CountryModal::*fn)()) {
    if (auto* button = b.get()) button->onClick.AddListener([this, fn] { (this->*fn)(); });
  };
  wire(closeButton, &CountryModal::CloseClicked);
  wire(bribeButton, &CountryModal::ShowBribeDialog);
  wire(assassinateButton, &CountryModal::ShowAssassinateDialog);
  wire(plantButton, &CountryModal::ShowPlantDialog);
  wire(cancelAssassinationButton, &CountryModal::CancelAssassination);
  wire(buildingsButton, &CountryModal::ShowBuildingsDialog);
  wire(hqButton, &CountryModal::ShowHQModal);
  wire(moveHQButton, &CountryModal::ShowMoveHQDialog);
  wire(corruptButton, &CountryModal::ExecuteCorruption);
  wire(intelButton, &CountryModal::ShowIntel);
  wire(moveLeaderButton, &CountryModal::ShowMoveLeaderDialog);
  wire(executeMoveHQButton, &CountryModal::ExecuteMoveHQAction);
  wire(executeMoveLeaderButton, &CountryModal::ExecuteMoveLeaderAction);
}

WorldLeader* CountryModal::GetWorldLeader() const {
  Country* c = country.get();
  return c ? c->GetMyWorldLeader() : nullptr;
}

// Differs from open_: this turns false as soon as a parent is hidden. LoadPortrait asks it before
// putting a finished portrait on screen.
bool CountryModal::IsActive() const { return gameObject()->activeInHierarchy(); }

void CountryModal::StopBlinking() { StopRoutine(blinkRoutine); }

// Calling this on an open modal switches the country without counting a second blocking screen. A
// null country keeps the last one and skips Refresh, though the dialogs and buttons are still
// reset.
void CountryModal::Show(Country* newCountry) {
  if (!open_) {
    open_ = true;
    GUIService::ModalOpened("CountryModal");
  }
  // Must come before Refresh, because the portrait task drops its result when it finds the modal
  // inactive.
  gameObject()->SetActive(true);
  if (newCountry) {
    country = newCountry;
    Refresh();
  }
  ResetToStartDialog();
  ShowRightView(startView.get());
  SetIntelButtonText("INTEL");
  // Runs after the reset, which hides the money, population and discipline lines that this call
  // may show again.
  if (Country* c = country.get(); c && c->GetMyState() == PoliticalState::LOST) SetupCorruptButton();
}

// Takes one of two paths. Without a leader it clears what belongs to one: stat rows, rank bar,
// portrait and blinking. With a leader it refills everything, and SetStats reuses the rows it
// finds.
void CountryModal::Refresh() {
  Country* c = country.get();
  WorldLeader* leader = c ? c->GetMyWorldLeader() : nullptr;
  if (!leader) {
    // A country without a leader shows itself alone, never the last leader's header.
    if (c && c->data) {
      SetTitle(c->data->name);
      SetDescription(c->data->description);
    }
    // AddStat does not rename its clones, so rows are recognised by this name. The template is
    // compared by pointer and is spared whatever it is called.
    if (auto* holder = statsHolder.get())
      for (GameObject* child : holder->children())
        if (child != statTemplate.get() && child->name() == "Stat(Clone)") engine::Scene::Destroy(child);
    for (auto* row : {&aggressionRow, &disciplineRow, &suspectRow}) SetShown(*row, false);
    if (portraitTitleText && portraitTitleText->gameObject()->parent())
      portraitTitleText->gameObject()->parent()->SetActive(false);
    // Makes a portrait load still in progress stale; otherwise the previous leader's face could
    // appear on a country that has no leader.
    ++portraitVersion_;
    StopRoutine(blinkRoutine);
    if (auto* holder = portraitHolder.get()) {
      for (GameObject* child : holder->children())
        if (child->name() == "Portrait") engine::Scene::Destroy(child);
    }
    return;
  }
  // Cleared first, so that closing switches off this leader's outline or none, not one left from
  // an earlier country.
  leaderOutline = nullptr;
  if (GameObject* piece = leader->gameObject())
    if (auto* outline = piece->GetComponentInChildren<engine::OutlineHighlight>(true)) leaderOutline = outline;
  SetTitle(c->data->name + " - " + leader->GetFullName());
  SetDescription(GenerateCountryDescription(c, leader));
  SetStats(c, leader);
  SetRankTitle(leader);
  LoadPortrait(leader);
}

// The colour comes from the country's state through the rich text. With no country set, the state
// counts as NONE.
void CountryModal::SetTitle(const std::string& text) {
  auto* t = countryTitleText.get();
  if (!t) return;
  Country* c = country.get();
  t->SetText(ColorService::StateColoredText(text, c ? c->GetMyState() : PoliticalState::NONE, false));
  t->SetColor(ui::colors::White);
}

void CountryModal::SetDescription(const std::string& text) {
  if (auto* t = descriptionText.get()) t->SetText(text);
}

// Joins the country's own text, population and continent, a sentence on the leader and income, a
// part that depends on the leader's state, and the discipline paragraph. Missing country, leader
// or data gives an empty string; a missing continent leaves just its name blank.
std::string CountryModal::GenerateCountryDescription(Country* c, WorldLeader* leader) {
  if (!c || !c->data || !leader || !leader->data) return "";
  const CountryData& d = *c->data;
  const WorldLeaderData& l = *leader->data;
  Continent* continent = c->GetMyContinent();
  // In 64 bits: a grown democracy passes two billion people.
  const long long people = static_cast<long long>(d.populationThousands) * 1000LL;
  std::string out = d.description + "\nPopulation: <b>" + EconomyService::ProperFormat(people, false) +
                    "</b> Continent: <b>" + (continent ? continent->displayName : std::string()) + "</b>";
  // The wording follows the leader's state, while GetDisciplineDescription asks the country for
  // its state.
  const PoliticalState S = l.state;
  const std::string word = S == PoliticalState::CORRUPTED ? "CORRUPT" : std::string(engine::EnumName(S));
  const std::string pronoun = l.gender == Gender::female ? "she" : "he";
  const std::string cash = CashHex();
  const std::string pay = EconomyService::ProperFormat(c->GetPayment(), true);
  const std::string paid = "<color=#" + cash + "><b>" + pay + "</b></color> a month.";
  out += "\n\n" + d.name + " is lead by <b>" + leader->GetFullName() + "</b>, " + pronoun + " is " +
         ColorService::StateColoredText(word, S, true);
  if (S == PoliticalState::CORRUPTED) {
    out += " and is providing " + paid;
  } else if (S == PoliticalState::DEMOCRATIC) {
    out += " and could provide " + paid;
    if (c->IsAlliance())
      out += " This country is part of the <color=#" + ColorService::ToHex(ColorService::GetColor(c, false)) +
             "><b>" + AllianceService::GetCurrentAllianceName() + " ALLIANCE</b></color>.";
    if (d.plantedLeader) out += " There is a <b>planted leader</b> waiting for the next election here.";
  } else {
    // This branch takes every state other than CORRUPTED and DEMOCRATIC. Either lock blocks
    // corruption, and both together read "population and discipline".
    const bool pop = c->HasStatus(CountryStatuses::LOST_POPULATION_LOCKED);
    const bool disc = c->HasStatus(CountryStatuses::LOST_DISCIPLINE_LOCKED);
    out += " and could provide " + paid;
    if (pop || disc) {
      std::string what = pop && disc ? "population and discipline" : (pop ? "population" : "discipline");
      out += " Replacement through corruption is currently blocked until " + what + " has recovered to a normal level.";
    } else {
      out += " Replacement is possible through corruption.";
    }
  }
  return out + GetDisciplineDescription(c);
}

// The order of the tests decides the text: no change first, then the homeland, then the maximum,
// then the plain monthly figure. States other than CORRUPTED and LOST get no paragraph. The
// country must not be null; GenerateCountryDescription has checked it before calling.
std::string CountryModal::GetDisciplineDescription(Country* c) {
  const PoliticalState s = c->GetMyState();
  if (s != PoliticalState::CORRUPTED && s != PoliticalState::LOST) return "";
  const int d = DisciplineService::GetMonthlyDisciplineChange(c);
  // A homeland whose discipline does not change stops here too, so the headquarters lines appear
  // only with a non-zero change.
  if (d == 0) return "\n\nDiscipline is stable.";
  if (s == PoliticalState::CORRUPTED && c->IsHomeland()) {
    static constexpr const char* kHQ[] = {
        "\n\nThis country has your <b>headquarters</b> and cannot lose discipline. MWHOHAHA!",
        "\n\nYour <b>headquarters</b> are here meaning discipline is enforced by the mighty presence.",
        "\n\nThis is <b>HQ</b> territory so discipline is always high.",
        "\n\nYour <b>headquarters</b> keep this country perfectly obedient. Totally normal.",
        "\n\nThe <b>headquarters</b> are here, so discipline is not a problem."};
    // The second argument matches the number of lines in kHQ, so change both together.
    return kHQ[UiRandom::Range(0, 5)];
  }
  // Requires a gain, so a country at the maximum that is about to lose discipline still gets the
  // losing sentence.
  if (s == PoliticalState::CORRUPTED && d > 0 && c->data && c->data->discipline >= CountryConfig::MaxDiscipline())
    return "\n\nDiscipline is at its maximum. The country is under full control.";
  // The word carries the sign and the number is printed positive: -3 reads "losing 3".
  return engine::Format("\n\nThe country is {0} <b>{1}</b> discipline per month.", d > 0 ? "gaining" : "losing",
                        d > 0 ? d : -d);
}

// The value is clamped before printing. With a maximum of 10, a level of 12 reads "10/10" and -1
// reads "0/10".
std::string CountryModal::FormatCountryLevel(int value) {
  return engine::Format("{0}/{1}", std::clamp(value, 0, CountryConfig::MaxCountryLevel()), CountryConfig::MaxCountryLevel());
}

// Blends over a fixed scale from 1 to 10, whatever MaxCountryLevel returns. Level 1 or less gives
// BadColor and 10 or more GoodColor. Level 7 gives t = 0.667, which is a third of the way from
// OkayColor to GoodColor.
glm::vec4 CountryModal::GetCountryLevelColor(int value) {
  const float t = std::clamp((static_cast<float>(value) - 1.0f) / 9.0f, 0.0f, 1.0f);
  if (t < 0.5f) return glm::mix(BadColor, OkayColor, std::clamp(2 * t, 0.0f, 1.0f));
  return glm::mix(OkayColor, GoodColor, std::clamp(2 * (t - 0.5f), 0.0f, 1.0f));
}

// Taking the sibling index of before puts the new row ahead of it. Rows added one after another
// therefore keep their order: Economy, Military, Development, then the aggression row. The row
// before must share the same parent.
GameObject* CountryModal::AddStat(GameObject* parent, GameObject* templ, const std::string& name, int value,
                                  GameObject* before) {
  GameObject* row = ui::Instantiate(templ, parent);
  if (before) row->SetSiblingIndex(before->siblingIndex());
  FillStat(row, name, value);
  return row;
}

void CountryModal::FillStat(GameObject* row, const std::string& name, int value) {
  // SetStats hides the template before cloning it, so a fresh copy has to be switched on here.
  row->SetActive(true);
  ConfigureStatRowLayout(row);
  if (auto* t = TextAt(row, "statName")) {
    AlignTextVerticallyMiddle(t);
    t->SetText(name);
  }
  if (auto* t = TextAt(row, "statValue")) {
    AlignTextVerticallyMiddle(t);
    // Overrides the horizontal column that the helper above preserved, so all the level values
    // line up on the left.
    t->SetAlignment(ui::TextAnchor::MiddleLeft);
    t->SetBold(true);
    // The upper limit is at least 18, which keeps the range valid for small fonts: size 14 gives
    // 16 to 18, size 24 gives 16 to 24.
    t->SetBestFit(true, 16, std::max(t->fontSize(), 18));
    t->SetText(FormatCountryLevel(value));
    t->SetColor(GetCountryLevelColor(value));
  }
}

// Brings the level rows to exactly three by refilling, adding or destroying, then shows either the
// discipline row or the aggression and suspect rows. A missing template is logged and leaves the
// stats untouched.
void CountryModal::SetStats(Country* c, WorldLeader* leader) {
  GameObject* templ = statTemplate.get();
  if (!templ) {
    engine::Log::Error("CountryModal: Stat template is missing.");
    return;
  }
  GameObject* holder = statsHolder.get();
  if (!holder || !c || !c->data) return;
  // The last opening's rows are filled again; only missing ones are made.
  std::vector<GameObject*> rows;
  // A row that Refresh has asked to destroy can still be among the children. Refilling it would
  // lose the stat once the row goes, so it is passed over.
  for (GameObject* child : holder->children())
    if (child != templ && child->name() == "Stat(Clone)" && !child->IsDestroyRequested()) rows.push_back(child);
  if (auto* group = holder->GetComponent<ui::VerticalLayoutGroup>()) {
    group->SetChildAlignment(ui::TextAnchor::UpperLeft);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(0);
  }
  templ->SetActive(false);
  GameObject* before = aggressionRow.get();
  const std::pair<const char*, int> levels[] = {{"Economy", c->data->economyLevel},
                                                {"Military", c->data->militaryLevel},
                                                {"Development", c->data->developmentLevel}};
  // With one row left over, Economy refills it, while Military and Development are added before
  // the aggression row.
  for (std::size_t k = 0; k < std::size(levels); ++k) {
    if (k < rows.size())
      FillStat(rows[k], levels[k].first, levels[k].second);
    else
      AddStat(holder, templ, levels[k].first, levels[k].second, before);
  }
  for (std::size_t k = std::size(levels); k < rows.size(); ++k) engine::Scene::Destroy(rows[k]);
  const PoliticalState s = c->GetMyState();
  // Corrupted and lost countries are judged by discipline; the others show aggression and the
  // leader's suspect level.
  const bool ruled = s == PoliticalState::CORRUPTED || s == PoliticalState::LOST;
  SetShown(disciplineRow, ruled);
  SetShown(aggressionRow, !ruled);
  SetShown(suspectRow, !ruled);
  for (auto* row : {&aggressionRow, &disciplineRow, &suspectRow}) ConfigureStatRowLayout(row->get());
  if (ruled) {
    if (auto* t = TextAt(disciplineRow.get(), "statValue")) {
      AlignTextVerticallyMiddle(t);
      t->SetText(DisciplineService::GetDisciplineAsAColoredString(c));
    }
  } else {
    if (auto* t = TextAt(aggressionRow.get(), "statValue")) {
      AlignTextVerticallyMiddle(t);
      t->SetText(std::to_string(WorldService::GetCombinedAggression(c->data.get())) + "%");
    }
    if (auto* t = TextAt(suspectRow.get(), "statValue")) {
      AlignTextVerticallyMiddle(t);
      t->SetText(SuspectService::GetSuspectLevelAsString(leader));
    }
  }
}

// The bar is the parent of the text, so hiding it removes background and title together. The text
// is left stale for a leader who is not corrupt, since its bar is hidden. Missing leader data
// gives rank 0.
void CountryModal::SetRankTitle(WorldLeader* leader) {
  auto* t = portraitTitleText.get();
  if (!leader || !t) return;
  const bool corrupt = leader->IsCorrupt();
  if (GameObject* bar = t->gameObject()->parent()) bar->SetActive(corrupt);
  if (corrupt) t->SetText(engine::Format("{0} (Rank {1})", leader->GetTitle(), leader->data ? leader->data->rank : 0));
}

// Clears the old portrait at once and hides the holder, then loads the new one in a coroutine that
// shows the holder when its copy is ready. If the load is dropped or yields nothing, the holder
// stays hidden.
void CountryModal::LoadPortrait(WorldLeader* leader) {
  GameObject* holder = portraitHolder.get();
  if (!holder) {
    engine::Log::Error("CountryModal: Portrait holder is missing.");
    return;
  }
  if (auto* rt = holder->GetComponent<ui::RectTransform>()) {
    rt->Set({0, 0}, {1, 1}, rt->pivot(), {0, 0}, {0, 0});
    rt->SetLocalScale({1, 1, 1});
    rt->SetLocalRotationZ(0);
  }
  StopRoutine(blinkRoutine);
  // Removes just the objects named "Portrait", because the rank title's bar may sit in the same
  // holder and must survive.
  auto children = holder->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->name() == "Portrait") engine::Scene::Destroy(*it);
  holder->SetActive(false);
  if (!leader) return;
  // Gives this load its number. If country A starts load 1 and B starts load 2 before A finishes,
  // A's task finds 2 in the modal and drops its portrait.
  const std::uint64_t version = ++portraitVersion_;
  // The values go in as parameters, not captures: parameters are kept in the coroutine's frame,
  // while captures would die with the temporary lambda at the first suspension. Handles are used
  // because the modal or the leader may be destroyed during the wait.
  engine::Forget([](engine::Handle<CountryModal> self, engine::Handle<WorldLeader> who,
                    std::uint64_t loadVersion) -> engine::Task<void> {
    WorldLeader* l = who.get();
    if (!l) co_return;
    std::shared_ptr<Portrait> portrait = co_await l->GetPortrait();
    // A later load (or a country without a leader) took over: this one is dropped.
    if (!self || self->portraitVersion_ != loadVersion || !self->IsActive() || !portrait) co_return;
    // Looked up again after the wait, since the holder may have been destroyed in the meantime.
    GameObject* into = self->portraitHolder.get();
    if (!into) co_return;
    GameObject* source = portrait->GetPortraitObject();
    if (!source) {
      engine::Log::Error("CountryModal: GetPortraitGameObject returned null.");
      co_return;
    }
    GameObject* copy = ui::Instantiate(source, into);
    copy->SetName("Portrait");
    // When the title bar shares the holder, the copy takes its sibling index, so the bar comes
    // after the portrait in child order.
    if (auto* title = self->portraitTitleText.get())
      if (GameObject* bar = title->gameObject()->parent(); bar && bar->parent() == into)
        copy->SetSiblingIndex(bar->siblingIndex());
    // The view is bound to the copy, so the frame and blinking act on what the modal shows, not on
    // the portrait's source object.
    const std::shared_ptr<Portrait> view = portrait->CreateView(copy);
    copy->SetActive(true);
    if (auto* rt = copy->GetComponent<ui::RectTransform>()) {
      rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
      rt->SetLocalScale({1, 1, 1});
      rt->SetLocalRotationZ(0);
    } else {
      copy->transform().SetLocalScale({1, 1, 1});
      copy->transform().SetLocalPosition({0, 0, 0});
      copy->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    into->SetActive(true);
    self->FitPortraitTitleBar();
    view->ShowFrame();
    // The id is kept so that StopBlinking, a later load or a country without a leader can end the
    // routine.
    self->blinkRoutine = self->StartRoutine(view->BlinkRoutine());
  }(engine::Handle<CountryModal>(this), engine::Handle<WorldLeader>(leader), version));
}

// Anchors the bar to the bottom centre of the holder and changes its width alone: a holder 300
// wide and a bar 40 high give 300 by 40. A holder that has no size yet leaves the bar as it was.
void CountryModal::FitPortraitTitleBar() {
  GameObject* holder = portraitHolder.get();
  ui::Text* title = portraitTitleText.get();
  auto* holderRect = holder ? holder->GetComponent<ui::RectTransform>() : nullptr;
  auto* bar = title && title->gameObject()->parent() ? title->gameObject()->parent()->GetComponent<ui::RectTransform>()
                                                     : nullptr;
  if (!holderRect || !bar) return;
  const engine::ui::Rect r = holderRect->rect();
  if (r.width <= 0 || r.height <= 0) return;
  bar->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {r.width, bar->sizeDelta().y});
}

// Shows the view that matches the pointer and hides the others, so passing null hides all three.
void CountryModal::ShowRightView(GameObject* viewToShow) {
  for (auto* v : {&startView, &intelView, &moveLeaderView})
    if (GameObject* go = v->get()) go->SetActive(go == viewToShow);
}

void CountryModal::SetIntelButtonText(const std::string& text) {
  if (auto* b = intelButton.get())
    if (GameObject* label = b->gameObject()->FindChild("Text"))
      if (auto* t = label->GetComponent<ui::Text>()) t->SetText(text);
}

// The move-leader screen is not among these, because it is a right-hand view and ShowRightView
// switches it.
void CountryModal::HideSubDialogs() {
  SetShownC(assassinateDialog, false);
  SetShownC(plantDialog, false);
  SetShownC(bribeDialog, false);
  SetShownC(buildingsDialog, false);
  SetShownC(moveHQDialog, false);
}

void CountryModal::ResetToStartDialog() {
  // Undoes ShowBuildingsDialog, which hides the whole main dialog.
  SetShown(mainDialog, true);
  ShowRightView(startView.get());
  HideSubDialogs();
  ResetToStartButtons();
  SetIntelButtonText("INTEL");
}

// Hides the confirm buttons and warning lines, then gathers the facts and lets StartButtonRules
// decide the nine start buttons. Without a leader or leader data all nine are hidden. The intel
// and close buttons stay visible, and the close label goes back to "Close".
void CountryModal::ResetToStartButtons() {
  for (auto* b : {&executeAssassinateButton, &executePlantLeaderButton, &executeBribeButton, &executeMoveHQButton,
                  &executeMoveLeaderButton})
    SetShown(*b, false);
  for (auto* o : {&extraInfoObject, &noPopulationObject, &noDisciplineObject}) SetShown(*o, false);
  auto setClose = [this](const char* text) {
    if (auto* t = closeButtonText.get()) t->SetText(text);
  };
  Country* c = country.get();
  WorldLeader* leader = c ? c->GetMyWorldLeader() : nullptr;
  if (!leader || !leader->data) {
    for (auto* b : {&bribeButton, &assassinateButton, &plantButton, &cancelAssassinationButton, &buildingsButton,
                    &hqButton, &moveHQButton, &moveLeaderButton, &corruptButton})
      SetShown(*b, false);
    setClose("Close");
    return;
  }
  StartButtonFacts f;
  f.S = leader->data->state;
  f.T = AssassinService::IsAssassinTarget(leader->data->countryFormatName);
  f.H = c->IsHomeland();
  // Either the leader's alliance membership or the country's own super-democratic status is
  // enough.
  f.A = leader->IsAlliance() || c->IsSuperDemocratic();
  f.P = c->data && c->data->plantedLeader.has_value();
  f.B = BuildingService::AllowedToBuild(c);
  f.N = static_cast<int>(WorldService::GetCountries(PoliticalState::CORRUPTED).size());
  const StartButtonRules r = StartButtonRules::For(f);
  SetShown(corruptButton, r.corrupt);
  SetShown(buildingsButton, r.buildings);
  SetShown(hqButton, r.hq);
  SetShown(assassinateButton, r.assassinate);
  SetShown(plantButton, r.plant);
  SetShown(bribeButton, r.bribe);
  SetShown(moveHQButton, r.moveHQ);
  SetShown(moveLeaderButton, r.moveLeader);
  SetShown(cancelAssassinationButton, r.cancelAssassination);
  setClose("Close");
}

// Replaces the price already in the label, so repeated calls do not pile prices up: "Corrupt ($5)"
// with "$10" becomes "Corrupt ($10)". A label without an opening bracket gets the price appended.
// One with an opening but no closing bracket comes back unchanged.
std::string CountryModal::CorruptLabel(const std::string& label, const std::string& priceText) {
  if (label.find('(') != std::string::npos) {
    // The lazy match ends at the first closing bracket, so two bracketed parts are replaced
    // separately and the text between them survives. Being static, the pattern is compiled once.
    static const std::regex pattern(R"(\((.*?)\))", std::regex::ECMAScript);
    // The price text is literal: "$" must not read as a back-reference.
    std::string replacement = "(" + priceText + ")";
    std::string escaped;
    // Doubles each dollar sign, so "$10" goes in as "$$10" and comes out as "$10" instead of being
    // read as a group reference.
    for (char ch : replacement) {
      if (ch == '$') escaped += '$';
      escaped += ch;
    }
    return std::regex_replace(label, pattern, escaped);
  }
  return label + " (" + priceText + ")";
}

// The button can be pressed only when money, discipline and population all allow it. Each obstacle
// has its own line, so several may show at once.
void CountryModal::SetupCorruptButton() {
  Country* c = country.get();
  if (!c) return;
  const int price = c->GetCorruptionPrice();
  const std::string priceText = "<color=#" + ColorService::ToHex(ColorService::CashGoldColor) + ">" +
                                EconomyService::ProperFormat(price, true) + "</color>";
  // Feeds the current label back in, which works because CorruptLabel swaps the old price for the
  // new one.
  if (auto* t = corruptButtonText.get()) t->SetText(CorruptLabel(t->text(), priceText));
  const bool afford = EconomyService::CanAfford(price);
  const bool lostDiscipline = DisciplineService::IsLostDiscipline(c);
  const bool lostPopulation = PopulationService::IsLostPopulation(c);
  if (auto* b = corruptButton.get()) b->SetInteractable(afford && !lostDiscipline && !lostPopulation);
  SetShown(extraInfoObject, !afford);
  if (!afford) SetLineText(extraInfoObject.get(), "Not Enough Dollars");
  SetShown(noPopulationObject, lostPopulation);
  if (lostPopulation)
    SetLineText(noPopulationObject.get(), engine::Format("Not enough population, wait {0} months",
                                                         PopulationService::MonthsUntilPopulationRecovered(c)));
  SetShown(noDisciplineObject, lostDiscipline);
  if (lostDiscipline)
    SetLineText(noDisciplineObject.get(), engine::Format("Not enough discipline, wait {0} months",
                                                         DisciplineService::MonthsUntilDisciplineRecovered(c)));
}

// "Back" matches what CloseClicked does while a sub-dialog is shown: it returns to the start view
// instead of closing the modal.
void CountryModal::HideStartDialogButtons() {
  for (auto* b : {&bribeButton, &assassinateButton, &plantButton, &cancelAssassinationButton, &buildingsButton,
                  &hqButton, &moveHQButton, &moveLeaderButton, &corruptButton})
    SetShown(*b, false);
  if (auto* t = closeButtonText.get()) t->SetText("Back");
}

// The confirm button and the dialog are shown first and InitDialog runs last, so whatever the
// dialog decides about its widgets stands. The assassinate, plant and move HQ handlers keep the
// same order.
void CountryModal::ShowBribeDialog() {
  HideStartDialogButtons();
  SetShown(executeBribeButton, true);
  SetShownC(bribeDialog, true);
  if (auto* d = bribeDialog.get()) d->InitDialog();
}

void CountryModal::ShowAssassinateDialog() {
  HideStartDialogButtons();
  SetShown(executeAssassinateButton, true);
  SetShownC(assassinateDialog, true);
  if (auto* d = assassinateDialog.get()) d->InitDialog();
}

void CountryModal::ShowPlantDialog() {
  HideStartDialogButtons();
  SetShown(executePlantLeaderButton, true);
  SetShownC(plantDialog, true);
  if (auto* d = plantDialog.get()) d->InitDialog();
}

void CountryModal::ShowMoveHQDialog() {
  HideStartDialogButtons();
  SetShown(executeMoveHQButton, true);
  SetShownC(moveHQDialog, true);
  if (auto* d = moveHQDialog.get()) d->InitDialog();
}

// Swaps the right-hand view instead of opening a dialog over it; AnySubDialogShown therefore
// checks moveLeaderView separately.
void CountryModal::ShowMoveLeaderDialog() {
  HideStartDialogButtons();
  SetShown(executeMoveLeaderButton, true);
  ShowRightView(moveLeaderView.get());
  if (auto* d = moveLeaderDialog.get()) d->InitDialog(nullptr);
}

void CountryModal::ShowBuildingsDialog() {
  SetShown(mainDialog, false);
  SetShownC(buildingsDialog, true);
  if (auto* d = buildingsDialog.get()) d->SetupBuildingsList(country.get());
}

// Works as a toggle: a second press, when the button reads "MAIN", goes back to the start view.
void CountryModal::ShowIntel() {
  if (intelView && intelView->activeSelf()) {
    ResetToStartDialog();
    return;
  }
  HideSubDialogs();
  ShowRightView(intelView.get());
  SetIntelButtonText("MAIN");
  if (GameObject* view = intelView.get())
    if (auto* intel = view->GetComponent<IntelDialog>()) intel->InitDialog();
  // Needed when intel is opened from a sub-dialog, which had hidden the start buttons and set the
  // close label to "Back".
  ResetToStartButtons();
}

// The intel view is left out on purpose of the close button: pressing it there closes the modal
// instead of going back a step.
bool CountryModal::AnySubDialogShown() const {
  return ShownC(assassinateDialog) || ShownC(plantDialog) || ShownC(bribeDialog) || ShownC(moveHQDialog) ||
         ShownC(buildingsDialog) || (moveLeaderView && moveLeaderView->activeSelf());
}

void CountryModal::CloseClicked() {
  if (AnySubDialogShown())
    ResetToStartDialog();
  else
    Close();
}

void CountryModal::Close() {
  if (!open_) return;
  // Cleared before the object is deactivated, because that can trigger OnDisable. With the flag
  // still set, OnDisable would report the modal closed a second time.
  open_ = false;
  gameObject()->SetActive(false);
  ResetToStartDialog();
  if (auto* outline = leaderOutline.get()) outline->SetOn(false);
  GUIService::ModalClosed("CountryModal");
}

// Covers hiding that did not go through Close, and does the same clean-up without deactivating the
// object again. It returns early when Close has already cleared the flag or the object is being
// destroyed.
void CountryModal::OnDisable() {
  if (!open_ || gameObject()->IsDestroyRequested()) return;
  open_ = false;
  ResetToStartDialog();
  if (auto* outline = leaderOutline.get()) outline->SetOn(false);
  GUIService::ModalClosed("CountryModal");
}

// The modal closes before the replacement starts. The leader is taken beforehand and held by
// handle, so one destroyed during closing is skipped.
void CountryModal::ExecuteCorruption() {
  WorldLeader* leader = GetWorldLeader();
  engine::Handle<WorldLeader> keep(leader);
  Close();
  if (auto* l = keep.get()) l->ReplaceMeForCorruptionBribe();
}

void CountryModal::ExecuteMoveHQAction() {
  if (Country* c = country.get(); c && c->data) HQService::HireMovingFirm(c->data->formatName);
  Close();
}

// Leaves the modal open here; the move itself is handed to the dialog.
void CountryModal::ExecuteMoveLeaderAction() {
  if (auto* d = moveLeaderDialog.get()) d->ExecuteMoveLeader();
}

// Uses the same countryFormatName key as the assassin check in ResetToStartButtons, so the order
// cancelled is the one that made this button appear.
void CountryModal::CancelAssassination() {
  if (WorldLeader* leader = GetWorldLeader(); leader && leader->data)
    AssassinService::CancelAssassination(leader->data->countryFormatName);
  Close();
}

// Closes first, so this modal is no longer counted as a blocking screen when the headquarters
// modal opens. If "GameGUI" or its HQModal is not found, closing is all that happens.
void CountryModal::ShowHQModal() {
  Close();
  if (GameObject* gui = engine::Scene::Find("GameGUI"))
    if (auto* hq = gui->GetComponentInChildren<HQModal>(true)) hq->Show();
}

}  // namespace graft
