#include "presentation/CameraService.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace graft {

void CameraService::FocusOn(const glm::vec3& position) {
  engine::GameObject* camera = engine::Scene::Find("Main Camera");
  if (!camera) return;
  const float height = camera->transform().position().y > 1.0f ? camera->transform().position().y : 12.0f;
  // A little to the south, so that north stays at the top of the view.
  camera->transform().SetPosition(position + glm::vec3(0.0f, height, -0.35f * height));
  camera->transform().LookAt(position);
}

void CameraService::FocusCountryLeader(const std::string& formatName) {
  engine::GameObject* country = formatName.empty() ? nullptr : engine::Scene::Find("World/Countries/" + formatName);
  FocusOn(country ? country->transform().position() : glm::vec3(0.0f));
}

void CameraService::ScaleAccordingToCamera(engine::GameObject* object, const glm::vec3& baseScale) {
  if (!object) return;
  object->transform().SetLocalScale(baseScale * 0.5f);
}

engine::Task<void> CameraService::FocusCountryLeaderAsync(const std::string&) { co_return; }
engine::Task<void> CameraService::FrameWorldAsync() { co_return; }

}  // namespace graft
