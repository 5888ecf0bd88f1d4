/*
 * Builds the overview panel in code and reports its opening and closing to GUIService. Awake makes
 * the widgets, the close button calls Close, and shown_ remembers whether an opening has still to
 * be matched by a closing.
 */
#include "headquarters/HQModal.h"

#include "core/GUIService.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Factory.h"
#include "engine/ui/RectTransform.h"
#include "presentation/ColorService.h"

namespace graft {
namespace {
// Built inside the scene's batch, before the widgets' own set-up has run.
engine::ui::RectTransform* RectOf(engine::Component* widget) {
  return widget->gameObject()->GetComponent<engine::ui::RectTransform>();
}
}  // namespace

HQModal* HQModal::Build(engine::GameObject* modal) { return modal->AddComponent<HQModal>(); }

void HQModal::Awake() {
  engine::GameObject* modal = gameObject();
  // A modal that already has a panel keeps it, so no second set of widgets is made.
  if (modal->FindChild("Panel")) return;
  auto* panel = engine::ui::CreateImage(modal, "Panel", ColorService::PrimaryDarkColor);
  RectOf(panel)->SetSizeDelta({640, 360});
  auto* title = engine::ui::CreateText(panel->gameObject(), "Title", "Headquarters", 36, ColorService::BrightFontColor);
  RectOf(title)->SetAnchoredPosition({0, 120});
  auto* close = engine::ui::CreateButton(panel->gameObject(), "CloseButton", "Close");
  RectOf(close)->SetAnchoredPosition({0, -120});
  ColorService::ColorImageTextButton(close);
  // The listener holds a handle instead of `this`, so a click after the component is gone does
  // nothing.
  engine::Handle<HQModal> handle(this);
  close->onClick.AddListener([handle] {
    if (HQModal* m = handle.get()) m->Close();
  });
}

void HQModal::Show() {
  GUIService::ModalOpened("HQModal");
  shown_ = true;
  gameObject()->SetActive(true);
}

void HQModal::Close() {
  gameObject()->SetActive(false);
  // Closing a modal that was never shown still hides the object, but GUIService hears of no
  // closing without an opening.
  if (!shown_) return;
  shown_ = false;
  GUIService::ModalClosed("HQModal");
}

}  // namespace graft
