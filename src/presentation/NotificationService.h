#pragma once
// The builders every subsystem informs the player through. (Stand-in body until the
// message pipeline lands: records go to the history and are completed at once.)
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "presentation/Notification.h"

namespace graft {

class NotificationService {
 public:
  using Action = std::function<void()>;
  static void News(const std::string& title, const std::string& message, const std::string& notificationGUID = "",
                   const std::string& countryLink = "", float focusTime = 0,
                   std::optional<glm::vec3> focusPosition = std::nullopt, bool displayPreview = true,
                   int displayTimes = 1, bool lowPriority = false);
  static void NewsWithPortrait(const std::string& title, const std::string& message,
                               const std::string& portraitCountryFormat, const std::string& notificationGUID = "",
                               const std::string& countryLink = "", float focusTime = 0,
                               std::optional<glm::vec3> focusPosition = std::nullopt, bool displayPreview = true,
                               int displayTimes = 1, bool lowPriority = false);
  static void Intel(const std::string& title, const std::string& message, const std::string& notificationGUID = "",
                    const std::string& countryLink = "", float focusTime = 0,
                    std::optional<glm::vec3> focusPosition = std::nullopt, bool displayPreview = true,
                    int displayTimes = 1, bool lowPriority = false);
  static void BossMessage(const std::string& title, const std::string& message, const std::string& notificationGUID = "",
                          const std::string& countryLink = "", float focusTime = 0,
                          std::optional<glm::vec3> focusPosition = std::nullopt, bool displayPreview = true,
                          int displayTimes = 1, bool store = true, Action onHidden = nullptr, bool tutorial = false,
                          bool lowPriority = false);
  static void LeaderMessage(const std::string& title, const std::string& message,
                            const std::string& notificationGUID = "",
                            std::optional<std::string> portraitFormatName = std::nullopt,
                            const std::string& countryLink = "", float focusDelay = 0,
                            std::optional<glm::vec3> focusPosition = std::nullopt, bool displayPreview = true,
                            int displayTimes = 1, std::optional<std::string> headerTitle = std::nullopt,
                            bool lowPriority = false, std::optional<std::string> soundEffectKey = std::nullopt);

  static void StoreMessageAsNotification(const std::string& message);
  static void ShowOrQueue(NotificationPtr notification, bool store = true, Action onHidden = nullptr);
  static void DisplayNextIfNotBusy();
  static void HideAllNotifications();
  static void Reset();
  static void DisplayLowPriorityMessagesIfPossible();
  static bool HasAnyNotifications();
  static bool HasBeenNotifiedBefore(const std::string& guid);
};

}  // namespace graft
