#pragma once
// The service behind the message folder on the bottom toolbar: its icon, the toasts that
// show a repeated message's headline under it, and the lines of the message log.
// References are found by path once and kept; missing scene parts are skipped silently.
#include <string>
#include <vector>

#include "core/records/Notification.h"
#include "engine/async/Task.h"
#include "engine/scene/Handle.h"

namespace graft {

class MessageFolderSummary;

class NotificationFolderService {
 public:
  static constexpr float SummaryGameSeconds = 4.3f;  // a toast's removal, on game time

  // The pipeline stored `notification` in the history: a toast when the player has been
  // shown its identity before and it asks for a preview, then the icon's refresh.
  static void UpdateFolder(const NotificationPtr& notification);
  static void UpdateFolderIcon();
  // A game was set up.
  static void ResetNotificationFolder();
  static void SpawnSummary(const NotificationPtr& notification);
  static void CacheReferences();
  static engine::Task<void> AutoRemoveAsync(engine::Handle<MessageFolderSummary> summary, float delay);
  // The history newest first, a "<YEAR>1962</YEAR>" line before each year's messages, each
  // message "<b>title</b>\nmessage" (or the one that is not empty).
  static std::vector<std::string> GetPreviousMessagesSummerized();
};

}  // namespace graft
