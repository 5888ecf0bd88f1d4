#pragma once
// The message folder under the bottom toolbar. (Stand-in until the folder and its toasts
// land: the pipeline's calls do nothing.)
#include "core/records/Notification.h"

namespace graft {

class NotificationFolderService {
 public:
  // The pipeline stored `notification` in the history.
  static void UpdateFolder(const NotificationPtr& notification);
  static void UpdateFolderIcon();
};

}  // namespace graft
