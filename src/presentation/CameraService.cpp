#include "presentation/CameraService.h"

namespace graft {

void CameraService::FocusOn(const glm::vec3&) {}

}  // namespace graft
