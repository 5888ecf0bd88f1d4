/*
 * Fills a notification panel with a memo or a tutorial tip. SetMessage stores the notification,
 * has AutoWire find the panel's parts by their paths, then writes text and title and shows the
 * tutorial button only for tutorial messages. That button is made once, from whatever control the
 * panel has, and kept for later messages. Clicking it turns the tutorial off in the player's
 * preferences and hides the panel.
 */
#include "presentation/BossBossNotification.h"

#include "core/records/PlayerPreferences.h"
#include "engine/core/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "presentation/ColorService.h"

namespace graft {
namespace {
using engine::GameObject;
using engine::ui::Button;
using engine::ui::Text;

constexpr const char* kBottom = "BossBackground/MessageColumn/Bottom/";

// Anchors at the parent's opposite corners with zero offsets make the object fill its parent. A
// null object or one without a RectTransform is ignored.
void Stretch(GameObject* o) {
  auto* r = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!r) return;
  r->SetAnchors({0, 0}, {1, 1});
  r->SetOffsetMin({0, 0});
  r->SetOffsetMax({0, 0});
}
}  // namespace

Text* BossBossNotification::FindText(const char* path) const {
  GameObject* at = gameObject()->Find(path);
  return at ? at->GetComponent<Text>() : nullptr;
}

void BossBossNotification::AutoWire() {
  GameObject* root = gameObject();
  // Walks up from the parent and stops at the first canvas met, so this is the nearest one above
  // the panel, not necessarily the topmost.
  if (!rootCanvas)
    for (GameObject* p = root->parent(); p && !rootCanvas; p = p->parent())
      if (auto* canvas = p->GetComponent<engine::ui::Canvas>()) rootCanvas = canvas;
  FindOnce(bossBackground, root, "BossBackground");
  FindOnce(messageText, root, "BossBackground/MessageColumn/Message/Description");
  FindOnce(memoTitleText, root, "BossBackground/MessageColumn/Title/Text");
  if (FindOnce(closeButton, root, "BossBackground/MessageColumn/Bottom/CloseButton")) {
    ColorService::ColorImageTextButton(closeButton.get());
    WireOkButton(closeButton.get());
  }
  // Must come after the close button has been looked up, since the conversion prefers to copy it.
  // The first of the three names that exists is used; if none does, the field stays null and the
  // next message searches again.
  if (!turnOffTutorialButton) {
    GameObject* control = nullptr;
    for (const char* name : {"TurnOffTutorialButton", "TurnOffGuideButton", "ToggleTutorial"})
      if (!control) control = root->Find(std::string(kBottom) + name);
    turnOffTutorialButton = ConvertTutorialControlToButton(control);
  }
}

void BossBossNotification::SetTurnOffTutorialLabel(Text* text) {
  if (!text) return;
  text->SetSupportRichText(true);
  text->SetText(TurnOffTutorialLabel);
}

Button* BossBossNotification::ConvertTutorialControlToButton(GameObject* control) {
  if (!control) return nullptr;
  Button* close = closeButton.get();
  // With a close button to copy, the control is replaced by a copy of it, which gives both buttons
  // the same look. Without one, or if the control is the close button itself, the control is
  // converted in place below.
  if (close && control != close->gameObject()) {
    GameObject* copy = engine::ui::Instantiate(close->gameObject(), control->parent());
    copy->SetName("TurnOffTutorialButton");
    // The index is read while the control is still in the row, so the copy lands in its position.
    copy->SetSiblingIndex(control->siblingIndex());
    GameObject* labelObject = copy->FindChild("Text");
    Text* label = labelObject ? labelObject->GetComponent<Text>() : copy->GetComponentInChildren<Text>(true);
    SetTurnOffTutorialLabel(label);
    Button* button = copy->GetComponent<Button>();
    if (button) {
      // Any listener that came along with the copy would run beside the new one, so the list is
      // emptied first.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([this] { TurnOffTutorial(); });
      ColorService::ColorImageTextButton(button);
    }
    // The copy takes the control's place in the row; the control itself goes.
    control->SetActive(false);
    engine::Scene::Destroy(control);
    return button;
  }
  // The old toggle is silenced and disabled, so a click is handled by the button alone.
  if (auto* toggle = control->GetComponent<engine::ui::Toggle>()) {
    toggle->onValueChanged.RemoveAllListeners();
    toggle->SetEnabled(false);
  }
  // The row layout is switched off because Background and Label are stretched over the whole
  // control below, and the group would otherwise place them itself.
  if (auto* row = control->GetComponent<engine::ui::HorizontalLayoutGroup>()) row->SetEnabled(false);
  if (auto* element = control->GetComponent<engine::ui::LayoutElement>()) {
    element->SetMinWidth(270);
    element->SetPreferredWidth(270);
    element->SetMinHeight(90);
  }
  engine::ui::Graphic* background = nullptr;
  if (GameObject* bg = control->FindChild("Background")) {
    bg->SetAsFirstSibling();
    Stretch(bg);
    if (GameObject* check = bg->FindChild("Checkmark")) check->SetActive(false);
    background = bg->GetComponent<engine::ui::Image>();
  }
  if (GameObject* labelObject = control->FindChild("Label")) {
    labelObject->SetAsLastSibling();
    if (auto* label = labelObject->GetComponent<Text>()) {
      SetTurnOffTutorialLabel(label);
      label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    }
    Stretch(labelObject);
  }
  Button* button = control->GetComponent<Button>();
  // A button already on the control is reused, and its listeners are cleared below before the new
  // one is added.
  if (!button) button = control->AddComponent<Button>();
  if (background) button->SetTargetGraphic(background);
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([this] { TurnOffTutorial(); });
  ColorService::ColorImageTextButton(button);
  return button;
}

void BossBossNotification::TurnOffTutorial() {
  PlayerPreferencesService::SetTutorialEnabled(false);
  Hide();
}

void BossBossNotification::SetMessage(const NotificationPtr& notification) {
  SetNotification(notification);
  AutoWire();
  // A null notification is allowed: it gives an empty message, the memo title and no tutorial
  // button.
  if (auto* text = messageText.get()) text->SetText(notification ? notification->Message.value_or("") : "");
  const bool tutorial = notification && notification->Tutorial;
  std::string title = notification ? notification->Title.value_or("") : "";
  if (engine::IsBlank(title)) title = tutorial ? "TIPS FROM BOSS-BOSS" : "MEMO FROM BOSS-BOSS";
  if (auto* t = memoTitleText.get()) t->SetText(title);
  // Set for every message, not just for tutorials, so a memo that follows a tip hides the button
  // again.
  if (auto* b = turnOffTutorialButton.get()) b->gameObject()->SetActive(tutorial);
}

}  // namespace graft
