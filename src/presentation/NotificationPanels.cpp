/*
 * Writes a notification record into four message panels and, for two of them, fetches a leader's
 * portrait. Each fill hands the record to the base class, runs the wiring pass, then sets the
 * texts. The portrait follows in a coroutine that may end long after the fill has returned. One
 * panel borrows the leader's own portrait object and has to give it back, while the other works on
 * a clone that it destroys. Both compare a request number after the wait, and hiding a panel
 * raises that number.
 */
#include "presentation/NotificationPanels.h"

#include "engine/core/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "presentation/ColorService.h"
#include "presentation/MessageLinks.h"

namespace graft {
namespace {

using engine::GameObject;
using engine::Handle;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;

// An absent title and a present but blank one give the same result, the fallback. Other text comes
// back as it stands, untrimmed.
std::string OrBlank(const std::optional<std::string>& text, const char* fallback) {
  return text && !engine::IsBlank(*text) ? *text : std::string(fallback);
}

template <class T>
bool FindOnceUnder(Handle<T>& slot, const Handle<GameObject>& root, const char* path) {
  return FindOnce(slot, root.get(), path);
}

// The version of FindOnce for bare objects. A slot already filled is kept, and a null root or an
// unmatched path leaves it empty for the next wiring pass to try again.
void FindObjectOnce(Handle<GameObject>& slot, GameObject* root, const char* path) {
  if (slot || !root) return;
  if (GameObject* found = root->Find(path)) slot = found;
}

// Accepts a null object, so callers can pass on whatever PortraitObject gave them. A null material
// takes the print off again.
void SetGraphicsMaterial(GameObject* object, const std::shared_ptr<engine::Material>& material) {
  if (!object) return;
  for (auto* graphic : object->GetComponentsInChildren<engine::ui::Graphic>(true)) graphic->SetMaterial(material);
}

}  // namespace

void StretchOverParent(GameObject* object) {
  auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  // With the anchors on the parent's corners the offsets act as margins: at 0, a parent of 300 by
  // 400 gives a rectangle of 300 by 400. Scale and rotation are reset too, because a portrait
  // brings its own from where it was before.
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  rect->SetLocalScale({1, 1, 1});
  rect->SetLocalRotationZ(0);
}

// ---- the newspaper -------------------------------------------------------------------------

void NewspaperGUI::AutoWire() {
  GameObject* root = gameObject();
  FindOnce(contentRect, root, "NewspaperBackground");
  FindOnce(headline, root, "NewspaperBackground/NewsTitle/Text");
  FindOnce(body, root, "NewspaperBackground/NewsText/Description");
  FindOnce(date, root, "NewspaperBackground/TitleAndDate/NewsDate/Text");
  // A button the scene set keeps its own wiring and look.
  if (FindOnce(okButton, root, "NewspaperBackground/Bottom/OKButton")) WireOkButton(okButton.get());
}

// A null record still gives a filled panel, with the fallback headline and an empty body.
void NewspaperGUI::SetNewspaper(const NotificationPtr& notification) {
  SetNotification(notification);
  AutoWire();
  SetPartText(headline, OrBlank(notification ? notification->Title : std::nullopt, "SHOCKING NEWS"));
  SetPartText(body, notification ? notification->MessageText() : "");
  SetPartText(date, DateLine());
}

// ---- the newspaper with a portrait -----------------------------------------------------------

void NewspaperPortraitGUI::AutoWire() {
  GameObject* root = gameObject();
  FindOnce(newspaperBackground, root, "NewspaperBackground");
  // The two holders come first because the parts below are looked up from them, by paths relative
  // to the holder and not to the root.
  FindObjectOnce(titleAndDate, root, "NewspaperBackground/TitleAndDate");
  FindObjectOnce(portraitAndTextHolder, root, "NewspaperBackground/PortraitAndTextHolder");
  GameObject* holder = portraitAndTextHolder.get();
  FindObjectOnce(portraitHolder, holder, "Left/PortraitHolder");
  FindOnce(headline, holder, "TextHolder/NewsTitle/Text");
  FindOnce(body, holder, "TextHolder/NewsText/Description");
  FindOnce(date, titleAndDate.get(), "NewsDate/Text");
  if (FindOnce(okButton, holder, "TextHolder/Bottom/OKButton")) WireOkButton(okButton.get());
}

void NewspaperPortraitGUI::SetNewspaper(const NotificationPtr& notification) {
  SetNotification(notification);
  AutoWire();
  SetPartText(headline, OrBlank(notification ? notification->Title : std::nullopt, "SHOCKING NEWS"));
  SetPartText(body, notification ? notification->MessageText() : "");
  SetPartText(date, DateLine());
  // A missing name is passed on as an empty one: the call then gives back the portrait still held
  // and asks for no other.
  engine::Forget(SetPortraitAsync(this, notification ? notification->PortraitCountryFormatName.value_or("") : ""));
}

// Static, with a handle in place of this, because the panel can be destroyed during the wait. The
// name is taken by value so that it outlives the caller's string.
engine::Task<void> NewspaperPortraitGUI::SetPortraitAsync(Handle<NewspaperPortraitGUI> self, std::string formatName) {
  if (!self || !self->portraitHolder) co_return;
  // The portrait held from before goes back to its owner first, since currentPortrait is the only
  // record here of what was borrowed.
  if (self->currentPortrait) {
    MessageLinks::ReturnPortraitToOwner(*self->currentPortrait);
    self->currentPortrait.reset();
  }
  if (engine::IsBlank(formatName)) co_return;
  // The portrait is the leader's own: a request made before this one, or before the panel
  // hid and showed again, must not attach it here.
  const int version = ++self->portraitRequestVersion;
  std::shared_ptr<Portrait> portrait = co_await MessageLinks::GetPortraitByWorldLeaderFormatName(formatName);
  if (!self) co_return;
  if (!portrait) {
    // No portrait closes the panel, but only for the latest request: if request 3 comes back empty
    // after request 4 has begun, 3 is not 4 and the panel stays open.
    if (self->gameObject()->activeInHierarchy() && version == self->portraitRequestVersion) self->HideImmediately();
    co_return;
  }
  if (!self->gameObject()->activeInHierarchy() || version != self->portraitRequestVersion) co_return;
  GameObject* holder = self->portraitHolder.get();
  GameObject* object = MessageLinks::PortraitObject(*portrait);
  if (!holder) co_return;
  // Noted before the object is tested, so that OnBeforeHide gives the portrait back even when it
  // has no object to show.
  self->currentPortrait = portrait;
  MessageLinks::HidePortraitEyesAndFrame(*portrait);
  if (!object) co_return;
  object->SetActive(true);
  // Read before the change of parent and put back after it with z at 0, so the portrait lies in
  // the plane of its new holder.
  glm::vec3 local = object->transform().localPosition();
  object->SetParent(holder, true);
  object->transform().SetLocalPosition({local.x, local.y, 0});
  StretchOverParent(object);
  if (self->newspaperPortraitMaterial) SetGraphicsMaterial(object, self->newspaperPortraitMaterial);
}

void NewspaperPortraitGUI::OnBeforeHide() {
  // A portrait still on its way belongs to a showing that is over.
  ++portraitRequestVersion;
  if (!currentPortrait) return;
  // The print comes off before the return, because this is the leader's own object and would
  // otherwise carry the grey material back with it.
  SetGraphicsMaterial(MessageLinks::PortraitObject(*currentPortrait), nullptr);
  MessageLinks::ReturnPortraitToOwner(*currentPortrait);
  currentPortrait.reset();
}

// ---- the intel report ------------------------------------------------------------------------

void IntelNotification::AutoWire() {
  GameObject* root = gameObject();
  FindOnce(intelBackground, root, "IntelBackground");
  FindOnce(subject, root, "IntelBackground/Subject/Text");
  FindOnce(body, root, "IntelBackground/Message/Description");
  FindOnce(date, root, "IntelBackground/TitleAndDate/Date/Text");
  // Colour and wiring are applied on the pass that finds the button.
  if (FindOnce(okButton, root, "IntelBackground/Bottom/OKButton")) {
    ColorService::ColorImageTextButton(okButton.get());
    WireOkButton(okButton.get());
  }
}

void IntelNotification::SetIntel(const NotificationPtr& notification) {
  SetNotification(notification);
  AutoWire();
  SetPartText(subject, OrBlank(notification ? notification->Title : std::nullopt, "INTEL REPORT"));
  SetPartText(body, notification ? notification->MessageText() : "");
  SetPartText(date, IntelDateLine());
}

// ---- the leader message ----------------------------------------------------------------------

void WorldLeaderNotification::AutoWire() {
  GameObject* root = gameObject();
  FindOnce(leaderMessageBackground, root, "LeaderMessageBackground");
  FindOnce(headline, root, "LeaderMessageBackground/TextHolder/Content/NewsTitle/Text");
  FindOnce(body, root, "LeaderMessageBackground/TextHolder/Content/NewsText/Description");
  FindOnce(date, root, "LeaderMessageBackground/TextHolder/TitleAndDate/NewsDate/Text");
  FindOnce(title, root, "LeaderMessageBackground/TextHolder/TitleAndDate/Title/Text");
  FindObjectOnce(portraitHolder, root, "LeaderMessageBackground/PortraitAndContentHolder/PortraitHolder");
  FindOnce(okButton, root, "LeaderMessageBackground/TextHolder/Bottom/OKButton");
  // Here both calls run on every wiring pass, also for a button the scene set, so they must stay
  // harmless when repeated on the same button.
  if (auto* ok = okButton.get()) {
    ColorService::ColorImageTextButton(ok);
    WireOkButton(ok);
  }
}

void WorldLeaderNotification::SetMessage(const NotificationPtr& notification) {
  SetNotification(notification);
  AutoWire();
  // This panel carries its title in the header line, so the headline is emptied and its
  // surrounding object switched off.
  if (auto* h = headline.get()) {
    h->SetText("");
    if (GameObject* parent = h->gameObject()->parent()) parent->SetActive(false);
  }
  SetPartText(body, notification ? notification->MessageText() : "");
  SetPartText(date, DateLine());

  const std::string formatName = notification ? notification->PortraitCountryFormatName.value_or("") : "";
  // The title is the first of these that is not blank: the header title, the record's title, the
  // country's name, the fixed text. With both titles blank and a country named Norway it reads
  // "Message from Norway".
  std::string titleText = notification ? notification->HeaderTitle.value_or("") : "";
  if (engine::IsBlank(titleText) && notification) titleText = notification->TitleText();
  glm::vec4 colour{0, 0, 0, 1};
  if (auto country = MessageLinks::FindCountry(formatName)) {
    if (engine::IsBlank(titleText)) titleText = "Message from " + country->name;
    // The state colour applies whenever the country is found, also under a title that came from
    // the record. Without a country the title is black.
    colour = country->stateColor;
  } else if (engine::IsBlank(titleText)) {
    titleText = "UNKNOWN NATION";
  }
  if (auto* t = title.get()) {
    t->SetText(titleText);
    t->SetColor(colour);
  }
  engine::Forget(SetPortraitAsync(this, formatName));
}

void WorldLeaderNotification::ClearPortraitHolder() {
  if (currentPortrait) {
    if (GameObject* view = MessageLinks::PortraitObject(*currentPortrait)) engine::Scene::Destroy(view);
    currentPortrait.reset();
  }
  GameObject* holder = portraitHolder.get();
  if (!holder) return;
  auto children = holder->children();
  // Each child is switched off before it is destroyed, so the holder shows nothing even if the
  // destruction takes effect later.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    (*it)->SetActive(false);
    engine::Scene::Destroy(*it);
  }
}

engine::Task<void> WorldLeaderNotification::SetPortraitAsync(Handle<WorldLeaderNotification> self,
                                                             std::string formatName) {
  if (!self || !self->portraitHolder) co_return;
  // Raised before anything else is done, and for a blank name too, so that a request still on its
  // way is outdated from here on.
  const int version = ++self->portraitRequestVersion;
  self->portraitHolder->SetActive(true);
  self->ClearPortraitHolder();
  auto hadLeader = std::make_shared<bool>(false);
  std::shared_ptr<Portrait> portrait = co_await MessageLinks::GetMessageLeaderPortrait(formatName, hadLeader);
  // Without a portrait the panel stays open with an empty holder, unlike the portrait newspaper,
  // which closes.
  if (!self || !portrait || version != self->portraitRequestVersion) co_return;
  GameObject* holder = self->portraitHolder.get();
  GameObject* original = MessageLinks::PortraitObject(*portrait);
  if (!holder || !original) co_return;
  GameObject* copy = engine::ui::Instantiate(original, holder);
  // Kept off until the eyes and frame are hidden, so the copy is not seen with them. The view is
  // made around the copy, which leaves the leader's own portrait unchanged.
  copy->SetActive(false);
  self->currentPortrait = MessageLinks::CreatePortraitView(*portrait, copy);
  MessageLinks::HidePortraitEyesAndFrame(*self->currentPortrait);
  copy->SetActive(true);
  copy->SetParent(holder, false);
  StretchOverParent(copy);
}

void WorldLeaderNotification::OnBeforeHide() {
  // Raised before the test for a portrait, since a panel hidden while still waiting holds none but
  // has a request to cancel.
  ++portraitRequestVersion;
  if (!currentPortrait) return;
  GameObject* view = MessageLinks::PortraitObject(*currentPortrait);
  SetGraphicsMaterial(view, nullptr);
  if (view) engine::Scene::Destroy(view);
  currentPortrait.reset();
}

}  // namespace graft
