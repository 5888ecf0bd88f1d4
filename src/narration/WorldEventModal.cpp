/*
 * Shows one world event at a time and carries the player's answer back to it. Show registers the
 * modal with GUIService, fills it from the event's presentation, waits for the picture, then
 * attaches the click handlers and activates the object. A click goes through Choose, which applies
 * the effect, closes the modal and reports to WorldEventService. activeEvent keeps the event alive
 * in between, and _registered pairs each ModalOpened with at most one ModalClosed.
 */
#include "narration/WorldEventModal.h"

#include "core/GUIService.h"
#include "presentation/NotificationPanelLayouts.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/ui/Factory.h"
#include "engine/ui/RectTransform.h"
#include "narration/WorldEventBase.h"
#include "narration/WorldEventService.h"
#include "presentation/ColorService.h"

namespace graft {
namespace {
using namespace engine::ui;

RectTransform* RectOf(engine::Component* c) { return c->gameObject()->GetComponent<RectTransform>(); }
}  // namespace

void WorldEventModal::Awake() { ColorButtons(); }

// Accepts null because Build assigns the button handles after adding the component, so a call made
// before that finds none.
void WorldEventModal::ColorModalButton(Button* button) {
  if (button) ColorService::ColorImageTextButton(button);
}

void WorldEventModal::ColorButtons() {
  ColorModalButton(primaryButton.get());
  ColorModalButton(secondaryButton.get());
}

engine::Task<void> WorldEventModal::Show(std::shared_ptr<WorldEventBase> worldEvent, bool test) {
  // The coroutine can outlive the modal while the picture loads. This handle, unlike the raw this
  // pointer, shows after the wait whether the component still exists.
  engine::Handle<WorldEventModal> self(this);
  // Registered before the picture is awaited, so the modal already counts as open while it is
  // still invisible.
  GUIService::ModalOpened("WorldEventModal");
  _registered = true;
  _isTest = test;
  activeEvent = worldEvent;
  auto presentation = worldEvent ? worldEvent->BuildPresentation() : nullptr;
  // A missing event or one without a specification gives an empty presentation, so the lines below
  // need no null checks.
  if (!presentation) presentation = std::make_unique<WorldEventPresentation>();
  // A test showing leaves the player record untouched; Choose skips the event's effects for the
  // same reason.
  if (!test)
    if (auto* data = PlayerService::GetPlayerData()) data->RecordMessage(TimeService::GetMonthsSinceStart());
  if (auto* t = titleText.get()) t->SetText(presentation->title);
  if (auto* t = leftDescriptionText.get()) t->SetText(presentation->descriptionLeft);
  if (auto* t = primaryButtonText.get()) t->SetText(presentation->primaryButtonText);
  if (auto* b = secondaryButton.get()) b->gameObject()->SetActive(presentation->showSecondaryButton);
  if (presentation->showSecondaryButton)
    if (auto* t = secondaryButtonText.get()) t->SetText(presentation->secondaryButtonText);
  ColorModalButton(primaryButton.get());
  ColorModalButton(secondaryButton.get());
  const std::string key = presentation->pictureKey;
  co_await SetPictureAsync(key);
  if (!self) co_return;
  if (auto* b = primaryButton.get()) {
    // The same modal is shown for one event after another. Without clearing, listeners from
    // earlier events would remain and one click would call Choose several times.
    b->onClick.RemoveAllListeners();
    // Captures the handle rather than this, so a click arriving after the modal is gone does
    // nothing.
    b->onClick.AddListener([self] {
      if (auto* m = self.get()) m->OnPrimaryClicked();
    });
  }
  if (auto* b = secondaryButton.get()) {
    b->onClick.RemoveAllListeners();
    if (presentation->showSecondaryButton)
      b->onClick.AddListener([self] {
        if (auto* m = self.get()) m->OnSecondaryClicked();
      });
  }
  gameObject()->SetActive(true);
}

engine::Task<void> WorldEventModal::SetPictureAsync(std::string key) {
  engine::Handle<WorldEventModal> self(this);
  auto* image = picture.get();
  if (!image) co_return;
  // A blank key means the event has no picture: the image is hidden without a warning, unlike a
  // key that fails to load.
  if (engine::IsBlank(key)) {
    image->SetSprite(nullptr);
    image->gameObject()->SetActive(false);
    co_return;
  }
  std::shared_ptr<engine::Texture> texture;
  // An unknown key skips the load and leaves the texture null, so it ends in the same warning and
  // hidden image as a failed load.
  if (engine::Assets::HasKey(key)) texture = co_await engine::Assets::LoadTextureAsync(key);
  // Both the modal and its image may have gone during the load, so both handles are tested and the
  // image pointer is fetched again.
  if (!self || !picture) co_return;
  image = picture.get();
  if (!texture) {
    engine::Log::Warning("WorldEventModal: Failed to load world event image '" + key + "'.");
    image->SetSprite(nullptr);
    image->gameObject()->SetActive(false);
    co_return;
  }
  image->SetSprite(Sprite::FromTexture(texture));
  image->gameObject()->SetActive(true);
}

void WorldEventModal::Choose(bool primary) {
  // Close resets activeEvent, so this local copy keeps the event alive until WorldEventDone has
  // received its pointer.
  std::shared_ptr<WorldEventBase> event = activeEvent;
  if (!_isTest && event) {
    if (primary)
      event->ApplyPrimaryChoice(this);
    else
      event->ApplySecondaryChoice(this);
  }
  // The effect comes before Close, so it runs while the modal is still registered as open.
  // WorldEventDone comes last and is called for test showings too.
  Close();
  WorldEventService::WorldEventDone(event.get());
}

void WorldEventModal::OnPrimaryClicked() { Choose(true); }
void WorldEventModal::OnSecondaryClicked() { Choose(false); }

void WorldEventModal::Close() {
  activeEvent.reset();
  gameObject()->SetActive(false);
  // Closing twice (a choice after a reset hid the modal) never uncounts another screen.
  if (!_registered) return;
  _registered = false;
  GUIService::ModalClosed("WorldEventModal");
}

WorldEventModal* WorldEventModal::Build(engine::GameObject* modals) {
  auto* root = CreateRect(modals, "WorldEventModal");
  root->Stretch(-2);
  root->gameObject()->SetActive(false);
  auto* blocker = root->gameObject()->AddComponent<Image>();
  blocker->SetColor({0, 0, 0, 0.55f});  // a tap outside the dialog stays on the dialog
  auto* panel = CreateImage(root->gameObject(), "Panel", {0.96f, 0.94f, 0.89f, 1});
  RectOf(panel)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 760});
  auto* title = CreateText(panel->gameObject(), "Title", "", 44, {0.1f, 0.09f, 0.08f, 1});
  title->SetBold(true);
  title->SetAlignment(TextAnchor::MiddleCenter);
  RectOf(title)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, 64});
  auto* image = CreateImage(panel->gameObject(), "Picture");
  RectOf(image)->Set({0, 1}, {0, 1}, {0, 1}, {32, -112}, {320, 320});
  auto* text = CreateText(panel->gameObject(), "Description", "", 28, {0.12f, 0.11f, 0.1f, 1});
  text->SetSupportRichText(true);
  RectOf(text)->Set({0, 1}, {1, 1}, {0, 1}, {376, -112}, {-408, 500});
  // The row is 1000 - 64 = 936 wide. Each button takes half of it less 16, or 452, which leaves a
  // gap of 32 between them.
  auto* buttons = CreateRect(panel->gameObject(), "Buttons");
  buttons->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 28}, {-64, 88});
  auto* primary = CreateButton(buttons->gameObject(), "PrimaryButton", "");
  RectOf(primary)->Set({0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {-16, 0});
  auto* secondary = CreateButton(buttons->gameObject(), "SecondaryButton", "");
  RectOf(secondary)->Set({0.5f, 0}, {1, 1}, {1, 0}, {0, 0}, {-16, 0});

  AddDarkFace(primary, 30);
  AddDarkFace(secondary, 30);
  auto* modal = root->gameObject()->AddComponent<WorldEventModal>();
  modal->titleText = title;
  modal->leftDescriptionText = text;
  modal->picture = image;
  modal->primaryButton = primary;
  modal->secondaryButton = secondary;
  modal->primaryButtonText = primary->gameObject()->GetComponentInChildren<Text>(true);
  modal->secondaryButtonText = secondary->gameObject()->GetComponentInChildren<Text>(true);
  // Has to follow the handle assignments above, since colouring skips buttons that are not set.
  modal->ColorButtons();
  return modal;
}

}  // namespace graft
