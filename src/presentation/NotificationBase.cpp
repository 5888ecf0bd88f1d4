/*
 * Runs a modal message panel from opening to closing: Show opens it as a blocking screen under a
 * timed dismiss lock, the pointer handlers and buttons ask it to hide, and HideImmediately
 * deactivates it and tells NotificationService. GUIService must hear of one opening and one
 * closing per showing although the closing code is reached twice, and the registration flag sees
 * to that. SetNotification stores the message and its country link, which decides whether the
 * go-to button is visible.
 */
#include "presentation/NotificationBase.h"

#include <cmath>

#include <fmt/format.h>

#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/WorldTimer.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "presentation/ColorService.h"
#include "presentation/MessageLinks.h"
#include "presentation/NotificationService.h"

namespace graft {

void SetPartText(const engine::Handle<engine::ui::Text>& text, const std::string& value) {
  if (auto* t = text.get()) t->SetText(value);
}

void NotificationBase::Awake() {
  rootCanvas = gameObject()->GetComponentInParent<engine::ui::Canvas>();
  OnAwake();
}

// ---- showing and hiding ------------------------------------------------------------------

void NotificationBase::Show() {
  RegisterAsNotification();
  StopDefaultUnlock();
  // Clears a lock left from an earlier showing or from LockHide, so a panel with the default lock
  // turned off can be dismissed at once.
  hideLocked = false;
  gameObject()->SetActive(true);
  RefreshGotoButton();
  if (!useDefaultDismissLock) return;
  hideLocked = true;
  // Real time: the game is paused behind the panel.
  defaultUnlockRoutine = StartRoutine([](NotificationBase* self, float seconds) -> engine::Routine {
    // `self` and `seconds` are parameters, not captures: the coroutine frame keeps its own copies,
    // while captures would be lost with the temporary lambda.
    co_await engine::wait::RealSeconds{seconds};
    // Dropped before the routine ends, so a later StopDefaultUnlock does not try to stop a
    // finished routine.
    self->defaultUnlockRoutine = {};
    self->hideLocked = false;
  }(this, defaultDismissLockTime));
}

void NotificationBase::Hide() {
  if (hideLocked) return;
  HideImmediately();
}

void NotificationBase::HideImmediately() {
  OnBeforeHide();
  StopDefaultUnlock();
  hideLocked = false;
  gameObject()->SetActive(false);  // the disable step reports the closing
  // Does nothing if the disable step has already unregistered the panel; it covers a panel that
  // was inactive to begin with.
  UnregisterAsNotification();
  // Comes last, so the service is told once the panel is inactive and no longer registered.
  NotificationService::OnNotificationHidden();
}

void NotificationBase::StopDefaultUnlock() {
  if (defaultUnlockRoutine) StopRoutine(defaultUnlockRoutine);
  defaultUnlockRoutine = {};
}

void NotificationBase::OnDisable() {
  OnBeforeHide();
  StopDefaultUnlock();
  hideLocked = false;
  UnregisterAsNotification();
}

void NotificationBase::SetNotification(const NotificationPtr& notification) {
  notification_ = notification;
  currentCountryLink = notification ? notification->CountryLink : "";
  RefreshGotoButton();
}

void NotificationBase::RegisterAsNotification() {
  if (_isRegisteredAsNotification) return;
  _isRegisteredAsNotification = true;
  GUIService::ModalOpened(PanelName());
}

void NotificationBase::UnregisterAsNotification() {
  if (!_isRegisteredAsNotification) return;
  _isRegisteredAsNotification = false;
  // The scene is being torn down (the engine object goes first): there is no game left to
  // resume or message to show.
  if (!GameEngine::Instance()) return;
  GUIService::ModalClosed(PanelName());
}

// ---- pointer -----------------------------------------------------------------------------

void NotificationBase::OnPointerDown(engine::ui::PointerEventData& e) {
  pointerDownPos = e.position;
  // The game's canvases are screen overlays: the test needs no camera.
  if (auto* content = ContentRect(); content && !content->ContainsScreenPoint(e.position)) Hide();
}

void NotificationBase::OnPointerUp(engine::ui::PointerEventData& e) {
  // Exactly 60 pixels of vertical drift still passes. With the default limits, a press at x 500
  // released at x 410 gives dx -90 and hides the panel; released at x 430 it gives -70 and does
  // not.
  if (std::abs(e.position.y - pointerDownPos.y) > maxVerticalDeviation) return;
  const float dx = e.position.x - pointerDownPos.x;
  if (dx < 0 && -dx >= swipeMinDistance) Hide();
}

// ---- go-to -------------------------------------------------------------------------------

void NotificationBase::RefreshGotoButton() {
  auto* button = gotoButton.get();
  if (!button) return;
  ColorService::ColorImageTextButton(button);
  // Both Show and SetNotification come through here; without the removal each pass would add
  // another handler and one click would run several times.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([this] { OnGotoButtonClicked(); });
  button->gameObject()->SetActive(!engine::IsBlank(currentCountryLink));
}

void NotificationBase::OnGotoButtonClicked() {
  if (!engine::IsBlank(currentCountryLink)) GotoCountry(currentCountryLink);
}

void NotificationBase::GotoCountry(const std::string& countryFormatName) {
  if (engine::IsBlank(countryFormatName)) return;
  // A country that is not found leaves the panel open, so the message can still be read.
  if (!MessageLinks::DisplayCountry(countryFormatName)) {
    engine::Log::Warning("NotificationBase: Could not find country '" + countryFormatName + "'.");
    return;
  }
  HideImmediately();
}

void NotificationBase::WireOkButton(engine::ui::Button* button) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([this] { Hide(); });
}

// ---- date lines --------------------------------------------------------------------------

std::string NotificationBase::DateLine() {
  return engine::ToUpperAscii(TimeService::GetCurrentMonthName()) + " " +
         std::to_string(TimeService::GetCurrentYear());
}

std::string NotificationBase::IntelDateLine() {
  return fmt::format("{:02} {} {}", TimeService::GetCurrentDay(), engine::ToUpperAscii(TimeService::GetCurrentMonthName()),
                     TimeService::GetCurrentYear());
}

}  // namespace graft
