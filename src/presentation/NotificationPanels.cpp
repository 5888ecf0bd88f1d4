#include "presentation/NotificationPanels.h"

#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "engine/scene/GameObject.h"
#include "presentation/NotificationService.h"

namespace graft {

void NotificationBase::Show() {
  RegisterAsNotification();
  gameObject()->SetActive(true);
}

void NotificationBase::Hide() { HideImmediately(); }

void NotificationBase::HideImmediately() {
  OnBeforeHide();
  gameObject()->SetActive(false);  // the disable step reports the closing
  UnregisterAsNotification();
  NotificationService::OnNotificationHidden();
}

void NotificationBase::SetNotification(const NotificationPtr& notification) {
  notification_ = notification;
  currentCountryLink_ = notification ? notification->CountryLink : "";
}

void NotificationBase::RegisterAsNotification() {
  if (registered_) return;
  registered_ = true;
  GUIService::ModalOpened(PanelName());
}

void NotificationBase::UnregisterAsNotification() {
  if (!registered_) return;
  registered_ = false;
  // The scene is being torn down (the engine object goes first): there is no game left to
  // resume or message to show.
  if (!GameEngine::Instance()) return;
  GUIService::ModalClosed(PanelName());
}

void NotificationBase::OnDisable() {
  OnBeforeHide();
  UnregisterAsNotification();
}

}  // namespace graft
