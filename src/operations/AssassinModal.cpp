/*
 * Shows one assassin and passes an abort on to it. Awake builds the default widgets if needed,
 * looks them up and wires the buttons, in that order, as each step uses the one before. Show then
 * fills the texts from the assassin's record, and both buttons end in Close. Widgets and assassin
 * are held by handles and tested before use, so a missing widget or a removed assassin is skipped.
 */
#include "operations/AssassinModal.h"

#include "core/GUIService.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Factory.h"
#include "engine/ui/RectTransform.h"
#include "operations/Assassin.h"
#include "presentation/ColorService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// Built inside the scene's batch, before the widgets' own set-up has run.
engine::ui::RectTransform* RectOf(engine::Component* widget) {
  return widget->gameObject()->GetComponent<engine::ui::RectTransform>();
}
}  // namespace

AssassinModal* AssassinModal::Build(engine::GameObject* modal) { return modal->AddComponent<AssassinModal>(); }

// The default layout, made when the panel has none of its own.
static void BuildLayout(engine::GameObject* modal) {
  using namespace engine::ui;
  // CacheRefs looks these objects up by name, so a renamed one leaves its handle empty and its
  // text or button dead.
  auto* holder = CreateImage(modal, "Holder", ColorService::PrimaryDarkColor);
  RectOf(holder)->SetSizeDelta({720, 340});
  auto* top = CreateRect(holder->gameObject(), "Top");
  top->SetAnchoredPosition({0, 120});
  top->SetSizeDelta({680, 60});
  RectOf(CreateText(top->gameObject(), "Title", "", 34, ColorService::BrightFontColor))->SetSizeDelta({680, 60});
  auto* content = CreateRect(holder->gameObject(), "Content");
  content->SetSizeDelta({680, 150});
  auto* data = CreateRect(content->gameObject(), "Data");
  data->SetSizeDelta({680, 150});
  auto* description = CreateText(data->gameObject(), "Description", "", 26, ColorService::BrightFontColor);
  RectOf(description)->SetSizeDelta({660, 150});
  // SetDescription marks the title and the country with bold tags, which would otherwise show as
  // plain text.
  description->SetSupportRichText(true);
  auto* bottom = CreateRect(holder->gameObject(), "Bottom");
  bottom->SetAnchoredPosition({0, -125});
  bottom->SetSizeDelta({680, 70});
  auto* panel = CreateRect(bottom->gameObject(), "Panel");
  panel->SetAnchoredPosition({-170, 0});
  panel->SetSizeDelta({300, 60});
  RectOf(CreateButton(panel->gameObject(), "AbortButton", "Abort mission"))->SetSizeDelta({280, 56});
  auto* right = CreateRect(bottom->gameObject(), "RightHolder");
  right->SetAnchoredPosition({200, 0});
  right->SetSizeDelta({240, 60});
  RectOf(CreateButton(right->gameObject(), "CloseButton", "Close"))->SetSizeDelta({200, 56});
}

void AssassinModal::Awake() {
  if (!gameObject()->FindChild("Holder")) BuildLayout(gameObject());
  CacheRefs();
  SetupButtons();
}

// A missing parent gives null for what lies below it, so a panel with a partial layout of its own
// still yields the widgets it has.
void AssassinModal::CacheRefs() {
  engine::GameObject* self = gameObject();
  holder_ = self->Find("Holder");
  engine::GameObject* holder = holder_.get();
  top_ = holder ? holder->Find("Top") : nullptr;
  content_ = holder ? holder->Find("Content") : nullptr;
  bottom_ = holder ? holder->Find("Bottom") : nullptr;
  auto find = [](engine::GameObject* under, const char* path) { return under ? under->Find(path) : nullptr; };
  if (auto* o = find(top_.get(), "Title")) title_ = o->GetComponent<engine::ui::Text>();
  if (auto* o = find(content_.get(), "Data/Description")) description_ = o->GetComponent<engine::ui::Text>();
  if (auto* o = find(bottom_.get(), "Panel/AbortButton")) abortButton_ = o->GetComponent<engine::ui::Button>();
  if (auto* o = find(bottom_.get(), "RightHolder/CloseButton")) closeButton_ = o->GetComponent<engine::ui::Button>();
}

// Each old listener is removed before the new one is added, so a repeated call doesn't make one
// click count twice. The callbacks hold a handle and not a bare pointer, as a button might be
// clicked after the modal is gone.
void AssassinModal::SetupButtons() {
  engine::Handle<AssassinModal> self(this);
  if (auto* abort = abortButton_.get()) {
    ColorService::ColorImageTextButton(abort);
    abort->onClick.RemoveListener(abortToken_);
    abortToken_ = abort->onClick.AddListener([self] {
      if (AssassinModal* m = self.get()) m->AbortMissionClicked();
    });
  }
  if (auto* close = closeButton_.get()) {
    ColorService::ColorImageTextButton(close);
    close->onClick.RemoveListener(closeToken_);
    closeToken_ = close->onClick.AddListener([self] {
      if (AssassinModal* m = self.get()) m->Close();
    });
  }
}

// Opened pairs with Closed in Close, and IsShown reads the same report. A null object still opens
// the panel, with the texts and the assassin of the last call.
void AssassinModal::Show(engine::GameObject* object) {
  report_.Opened();
  gameObject()->SetActive(true);
  ResetMainDialog();
  if (!object) return;
  assassinObject = object;
  assassin = object->GetComponent<Assassin>();
  SetTitle("Assassin " + object->name());
  SetDescription();
}

void AssassinModal::SetTitle(const std::string& text) {
  if (auto* t = title_.get()) t->SetText(text);
}

// An unknown country gives the waiting text; without an assassin or its record the old text stays.
void AssassinModal::SetDescription() {
  Assassin* a = assassin.get();
  if (!a || !a->data) return;
  const std::string who = a->data->name + " (<b>" + a->data->title + "</b>)";
  const Country* target = WorldService::GetCountry(a->data->countryTargetName);
  const std::string text = target && target->data
                               ? who + " is hired to kill a worldleader of <b>" + target->data->name + "</b>."
                               : who + " is waiting for a target.";
  if (auto* d = description_.get()) d->SetText(text);
}

void AssassinModal::ResetMainDialog() {
  if (auto* abort = abortButton_.get()) abort->gameObject()->SetActive(true);
}

void AssassinModal::AbortMissionClicked() {
  // The handle may be empty though the object is still there; the component is then looked up
  // again.
  if (!assassin && assassinObject) assassin = assassinObject->GetComponent<Assassin>();
  if (Assassin* a = assassin.get()) a->AbortMission();
  Close();
}

void AssassinModal::Close() {
  gameObject()->SetActive(false);
  ResetMainDialog();
  report_.Closed();
}

// An empty string stands for a missing widget as well as for an empty text.
std::string AssassinModal::TitleText() const { return title_ ? title_->text() : std::string(); }
std::string AssassinModal::DescriptionText() const { return description_ ? description_->text() : std::string(); }

}  // namespace graft
