#include "presentation/CameraService.h"

#include "engine/scene/GameObject.h"

namespace graft {

void CameraService::FocusOn(const glm::vec3&) {}

void CameraService::ScaleAccordingToCamera(engine::GameObject* object, const glm::vec3& baseScale) {
  if (!object) return;
  object->transform().SetLocalScale(baseScale * 0.5f);
}

engine::Task<void> CameraService::FocusCountryLeaderAsync(const std::string&) { co_return; }
engine::Task<void> CameraService::FrameWorldAsync() { co_return; }

}  // namespace graft
