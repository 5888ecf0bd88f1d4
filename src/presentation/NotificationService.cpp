#include "presentation/NotificationService.h"

#include "core/Player.h"
#include "core/WorldTimer.h"

namespace graft {

Notification::Notification(std::optional<std::string> title, std::optional<std::string> message, DisplayMode mode,
                           std::optional<std::string> notificationGUID, std::optional<std::string> portraitFormatName,
                           std::optional<std::string> countryLink, float focusTime,
                           std::optional<glm::vec3> focusPosition, bool displayPreview, int displayNumberOfTimes,
                           bool tutorial, std::optional<std::string> headerTitle, bool lowPriority,
                           std::optional<std::string> soundEffectKey)
    : Title(std::move(title)),
      HeaderTitle(std::move(headerTitle)),
      Message(std::move(message)),
      NotificationGUID(notificationGUID.value_or("")),
      Year(TimeService::GetCurrentYear()),
      Month(TimeService::GetCurrentMonth()),
      Day(TimeService::GetCurrentDay()),
      PortraitCountryFormatName(std::move(portraitFormatName)),
      Mode(mode),
      CountryLink(countryLink.value_or("")),
      DelaySeconds(focusTime),
      DisplayPreview(displayPreview),
      DisplayNumberOfTimes(displayNumberOfTimes),
      Tutorial(tutorial),
      LowPriority(lowPriority),
      SoundEffectKey(std::move(soundEffectKey)) {
  if (focusPosition) FocusPosition = SerializableVector3(*focusPosition);
  FocusCamera = FocusPosition.has_value();
}

using Mode = Notification::DisplayMode;

void NotificationService::News(const std::string& title, const std::string& message, const std::string& guid,
                               const std::string& link, float focusTime, std::optional<glm::vec3> focus, bool preview,
                               int times, bool lowPriority) {
  ShowOrQueue(std::make_shared<Notification>(title, message, Mode::News, guid, std::nullopt, link, focusTime, focus,
                                             preview, times, false, std::nullopt, lowPriority));
}

void NotificationService::NewsWithPortrait(const std::string& title, const std::string& message,
                                           const std::string& portrait, const std::string& guid,
                                           const std::string& link, float focusTime, std::optional<glm::vec3> focus,
                                           bool preview, int times, bool lowPriority) {
  ShowOrQueue(std::make_shared<Notification>(title, message, Mode::NewsWithPortrait, guid, portrait, link, focusTime,
                                             focus, preview, times, false, std::nullopt, lowPriority));
}

void NotificationService::Intel(const std::string& title, const std::string& message, const std::string& guid,
                                const std::string& link, float focusTime, std::optional<glm::vec3> focus, bool preview,
                                int times, bool lowPriority) {
  ShowOrQueue(std::make_shared<Notification>(title, message, Mode::Intel, guid, std::nullopt, link, focusTime, focus,
                                             preview, times, false, std::nullopt, lowPriority));
}

void NotificationService::BossMessage(const std::string& title, const std::string& message, const std::string& guid,
                                      const std::string& link, float focusTime, std::optional<glm::vec3> focus,
                                      bool preview, int times, bool store, Action onHidden, bool tutorial,
                                      bool lowPriority) {
  ShowOrQueue(std::make_shared<Notification>(title, message, Mode::BossMessage, guid, std::nullopt, link, focusTime,
                                             focus, preview, times, tutorial, std::nullopt, lowPriority),
              store, std::move(onHidden));
}

void NotificationService::LeaderMessage(const std::string& title, const std::string& message, const std::string& guid,
                                        std::optional<std::string> portrait, const std::string& link, float focusDelay,
                                        std::optional<glm::vec3> focus, bool preview, int times,
                                        std::optional<std::string> headerTitle, bool lowPriority,
                                        std::optional<std::string> sound) {
  ShowOrQueue(std::make_shared<Notification>(title, message, Mode::LeaderMessage, guid, std::move(portrait), link,
                                             focusDelay, focus, preview, times, false, std::move(headerTitle),
                                             lowPriority, std::move(sound)));
}

void NotificationService::StoreMessageAsNotification(const std::string& message) {
  auto* history = PlayerService::GetPlayerHistoryData();
  if (!history) return;
  history->AddRecentNotification(std::make_shared<Notification>(message, "", Mode::Misc, "logMessage"));
}

void NotificationService::ShowOrQueue(NotificationPtr notification, bool store, Action onHidden) {
  auto* history = PlayerService::GetPlayerHistoryData();
  if (notification && history && store) history->AddRecentNotification(notification);
  if (onHidden) onHidden();
}

void NotificationService::DisplayNextIfNotBusy() {}
void NotificationService::HideAllNotifications() {}
void NotificationService::Reset() {}
void NotificationService::DisplayLowPriorityMessagesIfPossible() {}

bool NotificationService::HasAnyNotifications() {
  auto* history = PlayerService::GetPlayerHistoryData();
  return history && !history->recentNotifications.empty();
}

bool NotificationService::HasBeenNotifiedBefore(const std::string& guid) {
  auto* history = PlayerService::GetPlayerHistoryData();
  return history && history->GetNotificationCount(guid) >= 1;
}

}  // namespace graft
