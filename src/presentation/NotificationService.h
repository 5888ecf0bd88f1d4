#pragma once
// The message pipeline every subsystem informs the player through.
//
// Builders make a record, store it in the player's history, decide whether it may show
// (display counts per identity, the tutorial preference) and queue it; low-priority records
// wait in the player's deferred list under a budget of fewer than three shown messages over
// the current and the two previous months. Queued messages show one at a time on the panel
// of their display mode; a shown panel is a blocking screen, and each closing of a blocking
// screen lets the next message start.
//
// Promises kept to callers:
// - a BossMessage's onHidden runs exactly once when its message is completed: its panel
//   hid, it was skipped or suppressed, it could not be shown (no player, a run that ended, a
//   missing panel). Reset discards pending actions without running them: they belong to
//   the game being thrown away.
// - a missing panel never stalls the queue: the message is logged, completed and the next
//   one shows.
// Main thread only. Nothing here is saved; the deferred list lives in the player record.
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "core/records/Notification.h"

namespace graft {

class Player;
struct PlayerData;

class NotificationService {
 public:
  using Action = std::function<void()>;
  static constexpr int LowPriorityMessageIntensityLimit = 3;
  // Real seconds the camera gets before a message with a focus position shows.
  static constexpr float FocusWaitSeconds = 0.25f;

  static void News(const std::string& title, const std::string& message, const std::string& notificationGUID = "",
                   const std::string& countryLink = "", float focusTime = 0,
                   std::optional<glm::vec3> focusPosition = std::nullopt, bool displayPreview = true,
                   int displayTimes = 1, bool lowPriority = false);
  // Makes nothing unless the country's leader can be shown (HasDisplayablePortraitTarget).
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

  // A line for the history only (the big centre messages): never queued, shown or counted.
  static void StoreMessageAsNotification(const std::string& message);

  static void ShowOrQueue(NotificationPtr notification, bool store = true);
  static void Enqueue(NotificationPtr notification);
  // Every closing of a blocking screen ends here.
  static void DisplayNextIfNotBusy();
  static void Display(NotificationPtr notification);
  static void SkipCurrentNotification();
  // A panel hid itself: its message is completed and the next may start.
  static void OnNotificationHidden();
  static void CompleteNotification(const NotificationPtr& notification);
  // Closes every panel; the shown message goes back to the head of the queue, not completed.
  static void HideAllNotifications();
  static void Reset();
  static void DisplayLowPriorityMessagesIfPossible();

  static bool HasAnyNotifications();
  static bool HasBeenNotifiedBefore(const std::string& guid);
  static bool HasDisplayablePortraitTarget(const std::string& portraitCountryFormatName);
  // Whether a country's leader stands to be portrayed: the leaders answer it, registered
  // when the world is made (none registered: no portrait is displayable).
  using PortraitTargetCheck = std::function<bool(const std::string&)>;
  static void SetPortraitTargetCheck(PortraitTargetCheck check);
  static bool ShouldSuppressTutorialNotification(const NotificationPtr& notification);

  // Diagnostics (tests, the debug overlay).
  static std::size_t QueuedCount();
  static bool IsDisplaying();
  static NotificationPtr DisplayedNotification();

 private:
  static bool ShouldDisplay(const Notification& notification, Player& player);
  static bool CanDisplayLater(const Notification& notification, const Player& player);
  static void DeferLowPriorityMessage(Player& player, const NotificationPtr& notification, bool store);
  static void StoreInHistory(PlayerData& data, const NotificationPtr& notification);
  static bool PrepareLowPriorityMessageForDisplay(const NotificationPtr& notification);
  static void EnsureRefs();
  static void StartDisplayRoutine(NotificationPtr notification);
};

}  // namespace graft
