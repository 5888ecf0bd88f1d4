/*
 * Fills and runs the police panel. Awake makes sure the widgets exist, finds them by name, binds
 * the buttons and sets the main page. Show then stores the chopper and writes its title and
 * description from the Police record. The bribe button leads to a sub-dialog with the fee, where
 * paying calls Police::Bribe and closes the panel. Widgets and chopper are kept as handles and
 * checked before use, since the chopper can disappear while the panel is open.
 */
#include "operations/PoliceModal.h"

#include "core/EconomyService.h"
#include "core/GUIService.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Factory.h"
#include "engine/ui/RectTransform.h"
#include "leaders/WorldLeader.h"
#include "operations/Assassin.h"
#include "operations/Police.h"
#include "operations/PoliceService.h"
#include "presentation/ColorService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
namespace ui = engine::ui;
using engine::GameObject;

ui::RectTransform* RectOf(engine::Component* widget) { return widget->gameObject()->GetComponent<ui::RectTransform>(); }

// Creates an empty text with rich text on, because the description written later carries bold and
// colour tags that would otherwise be shown as plain characters.
ui::Text* Label(GameObject* parent, const char* name, int size, glm::vec2 at, glm::vec2 box) {
  auto* t = ui::CreateText(parent, name, "", size, ColorService::BrightFontColor);
  t->SetSupportRichText(true);
  RectOf(t)->SetAnchoredPosition(at);
  RectOf(t)->SetSizeDelta(box);
  return t;
}

ui::Button* Button(GameObject* parent, const char* name, const char* label, glm::vec2 at) {
  auto* b = ui::CreateButton(parent, name, label);
  RectOf(b)->SetAnchoredPosition(at);
  RectOf(b)->SetSizeDelta({240, 60});
  if (auto* text = b->gameObject()->FindChild("Text"))
    if (auto* t = text->GetComponent<ui::Text>()) t->SetFontSize(26);
  return b;
}

// The default layout: title, description, the bribe and close buttons, and the bribe
// sub-dialog over the description with its fee, its execute button and the no-cash note.
void BuildLayout(GameObject* modal) {
  auto* holder = ui::CreateImage(modal, "Holder", ColorService::PrimaryDarkColor);
  RectOf(holder)->SetSizeDelta({760, 480});
  GameObject* h = holder->gameObject();
  // The object names given in this layout are the strings CacheRefs searches for, so a rename must
  // be made in both places.
  auto* title = Label(h, "policeNameText", 34, {0, 195}, {720, 60});
  title->SetBold(true);
  title->SetAlignment(ui::TextAnchor::MiddleCenter);
  auto* description = Label(h, "descriptionText", 22, {0, 20}, {720, 280});
  description->SetAlignment(ui::TextAnchor::UpperLeft);
  Button(h, "bribeButton", "Bribe", {-150, -190});
  Button(h, "closeButton", "Close", {150, -190});
  auto* dialog = ui::CreateImage(h, "bribeDialog", ColorService::PrimaryDarkColor);
  RectOf(dialog)->SetAnchoredPosition({0, 20});
  RectOf(dialog)->SetSizeDelta({740, 290});
  auto* fee = Label(dialog->gameObject(), "bribeText", 26, {0, 50}, {700, 170});
  fee->SetAlignment(ui::TextAnchor::MiddleCenter);
  fee->SetItalic(true);
  Button(dialog->gameObject(), "executeBribeButton", "Pay", {0, -95});
  // Takes the same place as the execute button. ShowBribeDialog turns on one of the two, depending
  // on the player's cash.
  auto* noCash = Label(dialog->gameObject(), "noCashObject", 26, {0, -95}, {700, 60});
  noCash->SetAlignment(ui::TextAnchor::MiddleCenter);
  noCash->SetText("Not enough money!");
  noCash->SetColor(ColorService::CashMinusColor);
}

// Picks the colour by the origin country's alliance flag. A null police or an unknown origin gets
// the democratic colour.
const ColorService::Color& OriginColour(Police* police) {
  const Country* origin = police ? police->GetMyCountry() : nullptr;
  return origin && origin->IsAlliance() ? ColorService::AlliedColor : ColorService::DemocraticBaseColor;
}
}  // namespace

PoliceModal* PoliceModal::Build(GameObject* modal) { return modal->AddComponent<PoliceModal>(); }

void PoliceModal::Awake() {
  // The order matters: the layout must exist before CacheRefs looks for its widgets, and the
  // button handles must be filled before SetupButtons binds them. A child named "Holder" marks a
  // panel that brings its own widgets.
  if (!gameObject()->FindChild("Holder")) BuildLayout(gameObject());
  CacheRefs();
  SetupButtons();
  ResetMainDialog();
}

void PoliceModal::CacheRefs() {
  GameObject* self = gameObject();
  // A name that is not found leaves its handle empty, and the code that uses the handle then skips
  // that widget.
  auto find = [self](const char* name) { return self->FindDescendant(name); };
  if (auto* o = find("policeNameText")) policeNameText = o->GetComponent<ui::Text>();
  if (auto* o = find("descriptionText")) descriptionText = o->GetComponent<ui::Text>();
  if (auto* o = find("bribeText")) bribeText = o->GetComponent<ui::Text>();
  bribeDialog = find("bribeDialog");
  noCashObject = find("noCashObject");
  if (auto* o = find("closeButton")) closeButton = o->GetComponent<ui::Button>();
  if (auto* o = find("bribeButton")) bribeButton = o->GetComponent<ui::Button>();
  if (auto* o = find("executeBribeButton")) executeBribeButton = o->GetComponent<ui::Button>();
}

void PoliceModal::SetupButtons() {
  // The listeners capture a handle instead of a raw this, so a click that arrives after the modal
  // is destroyed does nothing.
  engine::Handle<PoliceModal> self(this);
  auto bind = [&self](ui::Button* b, ui::ListenerToken& token, void (PoliceModal::*action)()) {
    if (!b) return;
    ColorService::ColorImageTextButton(b);
    // Dropping the listener of the stored token first means that a repeated setup replaces the
    // binding, and one click does not run the action twice.
    b->onClick.RemoveListener(token);
    token = b->onClick.AddListener([self, action] {
      if (PoliceModal* m = self.get()) (m->*action)();
    });
  };
  bind(closeButton.get(), closeToken_, &PoliceModal::CloseClicked);
  bind(bribeButton.get(), bribeToken_, &PoliceModal::ShowBribeDialog);
  bind(executeBribeButton.get(), executeToken_, &PoliceModal::ExecuteBribeAction);
}

// Returns to the main page: bribe dialog, pay button and no-cash note hidden, bribe button shown.
// Show, Close and the close button on the sub-dialog rely on it.
void PoliceModal::ResetMainDialog() {
  if (auto* o = bribeDialog.get()) o->SetActive(false);
  if (auto* b = executeBribeButton.get()) b->gameObject()->SetActive(false);
  if (auto* o = noCashObject.get()) o->SetActive(false);
  if (auto* b = bribeButton.get()) b->gameObject()->SetActive(true);
}

void PoliceModal::HideMainDialogOptions() {
  if (auto* b = bribeButton.get()) b->gameObject()->SetActive(false);
}

void PoliceModal::Show(GameObject* object) {
  report_.Opened();
  gameObject()->SetActive(true);
  ResetMainDialog();
  if (!object) return;
  policeObject = object;
  // The reference must be set before SetTitle, which takes the title colour from the stored
  // police.
  police = object->GetComponent<Police>();
  Police* p = police.get();
  if (!p || !p->data) return;
  SetTitle(p->data->name);
  SetDescription(GenerateDescription(p));
}

void PoliceModal::SetTitle(const std::string& text) {
  if (auto* t = policeNameText.get()) {
    t->SetText(text);
    t->SetColor(OriginColour(police.get()));
  }
}

// The colour comes from the police's origin, not from the country passed in. A country without
// data gives an empty name inside the tags.
std::string PoliceModal::GetColoredCountryName(Police* police, const Country* country) {
  const std::string name = country && country->data ? country->data->name : std::string();
  return "<color=#" + ColorService::ToHex(OriginColour(police)) + "><b>" + name + "</b></color>";
}

// Builds the text in a fixed order: origin, general note, behaviour, current activity, remaining
// places. It reads the police's record and gives an empty string when there is none.
std::string PoliceModal::GenerateDescription(Police* police) {
  if (!police || !police->data) return "";
  const PoliceData& d = *police->data;
  const Country* origin = police->GetMyCountry();
  const std::string coloured = GetColoredCountryName(police, origin);
  std::string text = origin && origin->IsAlliance()
                         ? "We are the WORLD POLICE coming from " + coloured + " and we eliminate corruption!"
                         : "We are the police from " + coloured + " and we eliminate corruption!";
  text +=
      " (The police can convert already corrupted countries to normal states, capture leaders, remove buildings, "
      "stop assassinations and even arrest you if they find your headquarters.)";
  switch (d.type) {
    case PoliceBehaviours::BODYGUARD:
      text += "\n\nAs <b>Bodyguards</b>, we stay close to home and only investigate our origin country and its direct "
              "neighbours.";
      break;
    case PoliceBehaviours::GUARDIAN:
      text += "\n\nAs <b>Guardians</b>, we mainly protect our own continent and only investigate just beyond it.";
      break;
    case PoliceBehaviours::PROTECTOR:
      text += "\n\nAs <b>Protectors</b>, we safeguard our own continent and neighbouring continents as well.";
      break;
    case PoliceBehaviours::WORLDSAVIOR:
      text += "\n\nAs <b>World Saviors</b>, no region is beyond our reach and we operate across the entire world.";
      break;
    default: break;
  }
  // The target is looked up when the police has a leader to visit. The moving and searching
  // sentences below test for that leader too, so they don't appear with the name of a target that
  // was skipped here.
  const Country* target = police->worldLeader ? WorldService::GetCountry(d.countryTargetName) : nullptr;
  const std::string targetName = target && target->data ? target->data->name : std::string();
  // An activity sentence needs both the state and the object it speaks of. A chasing police whose
  // assassin is gone matches no branch and gets no sentence. The saved target name is used when
  // the assassin's own record can't be read.
  if (d.currentState == PoliceData::State::Chasing && police->assassin) {
    auto* a = police->assassin->GetComponent<Assassin>();
    text += "\n\nWe are currently chasing a suspected assassin named <b>" + (a && a->data ? a->data->name : d.assassinTargetName) + "</b>.";
  } else if (d.currentState == PoliceData::State::Moving && police->worldLeader) {
    text += "\n\nWe are going to look into the region of <b>" + targetName + "</b>.";
  } else if (d.currentState == PoliceData::State::Searching && police->worldLeader) {
    text += "\n\nWe are currently looking into the region of <b>" + targetName + "</b>.";
  } else if (d.currentState == PoliceData::State::Idling) {
    text += "\n\nWe are just watching the world from this spot.";
  }
  // Steps left in the budget: 5 allowed and 4 used gives the singular sentence, 5 allowed and 2
  // used gives "3 places", and none left reads as "0 places".
  const int n = d.maxSteps - d.numberOfSteps;
  text += n == 1 ? std::string("\nThere is just <b>1</b> more place for us to search through.")
                 : "\nThere are <b>" + std::to_string(n) + "</b> places left for us to search through.";
  return text;
}

// Fetches the component again from the stored object when the police handle is empty. It changes
// nothing once the object itself is gone.
void PoliceModal::RefreshPoliceReference() {
  if (!police && policeObject) police = policeObject->GetComponent<Police>();
}

// Gives 0 without a police, unlike the service, which answers a null police with 1000.
int PoliceModal::GetBribePrice() { return police ? PoliceService::GetBribePrice(police.get()) : 0; }

// Opens the sub-dialog for the current police, or leaves the panel unchanged if it is gone. The
// price is read once, so the fee in the text and the cash test use the same number.
void PoliceModal::ShowBribeDialog() {
  RefreshPoliceReference();
  Police* p = police.get();
  if (!p) return;
  HideMainDialogOptions();
  const int price = GetBribePrice();
  const bool affordable = EconomyService::CanAfford(price);
  WorldLeader* leader = p->GetMyWorldLeader();
  SetBribeText("\"We could accept a fee of " + EconomyService::ProperFormat(price, true) +
               " to stop the search and even make " + (leader ? leader->GetFullName() : std::string()) +
               " forget about you.\"");
  if (auto* b = executeBribeButton.get()) {
    b->gameObject()->SetActive(affordable);
    b->SetInteractable(affordable);
  }
  if (auto* o = noCashObject.get()) o->SetActive(!affordable);
  if (auto* o = bribeDialog.get()) o->SetActive(true);
}

// Takes no money itself and leaves the whole deal to Police::Bribe. The panel closes even if the
// police vanished in the meantime.
void PoliceModal::ExecuteBribeAction() {
  RefreshPoliceReference();
  if (Police* p = police.get()) p->Bribe();
  Close();
}

// Closing works in two steps: with the bribe dialog open, the first click goes back to the main
// page and the next one closes the panel.
void PoliceModal::CloseClicked() {
  if (bribeDialog && bribeDialog->activeSelf()) {
    ResetMainDialog();
    return;
  }
  Close();
}

void PoliceModal::Close() {
  gameObject()->SetActive(false);
  ResetMainDialog();
  // Pairs with the Opened report in Show, so a new way of closing the panel should go through this
  // method.
  report_.Closed();
}

bool PoliceModal::IsActive() const { return gameObject()->activeSelf(); }

void PoliceModal::SetDescription(const std::string& text) {
  if (auto* t = descriptionText.get()) t->SetText(text);
}
void PoliceModal::SetBribeText(const std::string& text) {
  if (auto* t = bribeText.get()) t->SetText(text);
}

}  // namespace graft
