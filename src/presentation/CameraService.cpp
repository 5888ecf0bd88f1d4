/*
 * Gives other code one static way to the map camera. It finds the CameraModel, passes focus and
 * framing requests to it and raises ZoomChange with the current distance factor. The awaitable
 * forms raise it once the move has ended, the plain FocusOn as soon as it has begun.
 */
#include "presentation/CameraService.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/core/Statics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "presentation/CameraModel.h"

namespace graft {
namespace {
struct CameraServiceState {
  engine::Handle<CameraModel> cameraModel;
  CameraService::LeaderLocator locator;
};
engine::StaticState<CameraServiceState> g_cameraService;

void RaiseZoomChange() {
  EventManager::TriggerEvent(GameEvents::ZoomChange, ZoomChangedEvent{CameraService::GetDistanceFactor()});
}

glm::vec3 LeaderPosition(const std::string& formatName) {
  glm::vec3 position(0.0f);
  auto& locator = g_cameraService->locator;
  // A failed lookup returns a fresh zero vector, since the locator may have written to position
  // before giving up.
  if (formatName.empty() || !locator || !locator(formatName, position)) return glm::vec3(0.0f);
  return position;
}
}  // namespace

CameraModel* CameraService::GetCameraModel() {
  // The handle empties when the camera object is destroyed, so the next call searches the scene
  // again.
  auto& cached = g_cameraService->cameraModel;
  if (!cached)
    if (auto* object = engine::Scene::FindByName("Main Camera")) cached = object->GetComponent<CameraModel>();
  return cached.get();
}

float CameraService::GetDistanceFactor() {
  auto* model = GetCameraModel();
  if (!model) return 0.0f;
  const float range = model->MaxZoom() - model->MinZoom();
  if (range == 0.0f) return 1.0f;
  // 1 is closest and 0 farthest: with limits 5.2 and 23, a height of 14.1 gives 0.5.
  return 1.0f - (model->transform().position().y - model->MinZoom()) / range;
}

void CameraService::ScaleAccordingToCamera(engine::GameObject* object, const glm::vec3& baseScale) {
  if (!object) return;
  const float factor = std::clamp((1.0f - GetDistanceFactor()) / 10.0f, 0.5f, 1.5f);
  object->transform().SetLocalScale(baseScale * factor);
}

void CameraService::FocusOn(engine::Transform* transform) {
  if (transform) FocusOn(transform->position());
}

void CameraService::FocusOn(const glm::vec3& position) {
  if (auto* model = GetCameraModel()) model->Focus(position);
  RaiseZoomChange();
}

engine::Task<void> CameraService::FocusOnAsync(engine::Transform* transform) {
  if (!transform) co_return;
  // Read before waiting, because the transform may be gone by the time the glide ends.
  const glm::vec3 position = transform->position();
  if (auto* model = GetCameraModel()) co_await model->FocusAsync(position);
  RaiseZoomChange();
}

void CameraService::FocusCountryLeader(const std::string& formatName) {
  FocusOn(LeaderPosition(formatName));
}

engine::Task<void> CameraService::FocusCountryLeaderAsync(const std::string& formatName) {
  const glm::vec3 position = LeaderPosition(formatName);
  if (auto* model = GetCameraModel()) co_await model->FocusAsync(position);
  RaiseZoomChange();
}

engine::Task<void> CameraService::FrameWorldAsync() {
  if (auto* model = GetCameraModel()) co_await model->FrameWorldAsync(0.9f);
  RaiseZoomChange();
}

void CameraService::SetLeaderLocator(LeaderLocator locator) { g_cameraService->locator = std::move(locator); }

}  // namespace graft
