#include "presentation/NotificationFolderService.h"

namespace graft {

void NotificationFolderService::UpdateFolder(const NotificationPtr&) {}
void NotificationFolderService::UpdateFolderIcon() {}

}  // namespace graft
