/*
 * Moves the map camera by direct pans, zoom steps and timed glides. Focus switches camera input
 * off and hands a clamped target to SetStrive; LateUpdate then eases the position along and, on
 * arrival, starts a short routine that switches input on again. FrameWorldAsync runs its own loop
 * on real time instead of using that state. Targets of pans, focuses and framing pass through
 * ClampToWorld, which needs the outer plane's bounds and the margins ComputeMargins derives from
 * the screen size.
 */
#include "presentation/CameraModel.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameEngine.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "presentation/CameraService.h"
#include "presentation/ControlService.h"

namespace graft {
namespace {

// Eases in and out: 0, 0.5 and 1 map to themselves, while 0.25 gives about 0.16, so a glide starts
// and stops gently.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

bool Frozen() {
  auto* engine = GameEngine::Instance();
  return engine && engine->FrozenCamera;
}

engine::Routine CameraInputBackAfter(float seconds) {
  co_await engine::wait::Seconds{seconds};
  ControlService::SetCameraInputEnabled(true);
}

}  // namespace

void CameraModel::Awake() {
  _camera = gameObject()->GetComponent<engine::Camera>();
  if (auto* camera = _camera.get()) {
    camera->nearClipPlane = NearClipPlane;
    camera->farClipPlane = FarClipPlane;
  }
}

void CameraModel::Start() {
  FindOuterPlane();
  _screenWidth = engine::Screen::width();
  _screenHeight = engine::Screen::height();
  ComputeMargins();
}

bool CameraModel::FindOuterPlane() {
  if (outerPlane) return true;
  if (auto* object = engine::Scene::Find("World/OuterPlane")) outerPlane = object->GetComponent<engine::MeshRenderer>();
  return static_cast<bool>(outerPlane);
}

// With an orthographic size of 5 on a 1920 by 1080 screen, the height offset is about 1.28 and the
// width offset about 2.09. The height is kept at 1 or more to avoid dividing by zero.
void CameraModel::ComputeMargins() {
  const float s = _camera ? _camera->orthographicSize : 5.0f;
  const float height = static_cast<float>(std::max(1, _screenHeight));
  _heightOffset = 2.0f * s / 7.8f;
  _widthOffset = (2.0f * s / height * static_cast<float>(_screenWidth)) / 8.5f;
}

glm::vec3 CameraModel::ClampToWorld(const glm::vec3& target) const {
  auto* plane = outerPlane.get();
  if (!plane) return target;
  const engine::Bounds bounds = plane->bounds();
  const glm::vec3 lo = bounds.min(), hi = bounds.max();
  // Units below the highest zoom. At y 13 with maxZoom 23 this is 10, so the west inset shrinks
  // from 45 to 35, before the width offset is added.
  const float d = maxZoom - target.y;
  // The lower bound wins when the range has closed up.
  auto clampLowFirst = [](float v, float low, float high) { return v < low ? low : (v > high ? high : v); };
  glm::vec3 out = target;
  out.x = clampLowFirst(target.x, lo.x + _widthOffset - d + edgeWest, hi.x - _widthOffset + d - edgeEast);
  out.z = clampLowFirst(target.z, lo.z + _heightOffset - d + edgeSouth, hi.z - _heightOffset + d - edgeNorth);
  return out;
}

void CameraModel::Pan(const glm::vec3& target, bool setStrive) {
  if (!FindOuterPlane()) return;
  const glm::vec3 clamped = ClampToWorld(target);
  if (setStrive) {
    SetStrive(clamped);
  } else {
    transform().SetPosition(clamped);
  }
}

void CameraModel::SetStrive(const glm::vec3& target) {
  // A new move replaces the old one, and with it the old move's promise to give input back.
  if (inputBack_) StopRoutine(inputBack_);
  inputBack_ = {};
  _striveStart = transform().position();
  _striveTarget = target;
  _striveTime = 0;
  _isStriving = true;
}

// From height 10 a delta of 2 leads to 8. The event is raised even when the limit leaves the
// height unchanged.
void CameraModel::ZoomBy(float delta) {
  glm::vec3 position = transform().position();
  position.y = std::clamp(position.y - delta, minZoom, maxZoom);
  transform().SetPosition(position);
  EventManager::TriggerEvent(GameEvents::ZoomChange, ZoomChangedEvent{CameraService::GetDistanceFactor()});
}

void CameraModel::Focus(const glm::vec3& position) {
  if (!FindOuterPlane()) return;
  ControlService::SetCameraInputEnabled(false);
  const float height = std::clamp(FocusHeight, minZoom, maxZoom);
  SetStrive(ClampToWorld({position.x, height, position.z - FocusSouthOffset}));
}

engine::Task<void> CameraModel::FocusAsync(glm::vec3 position) {
  // A handle rather than this, because the camera may be destroyed while the caller waits. The
  // wait ends with the glide, before input comes back; a newer focus that replaces this one is
  // waited for too.
  engine::Handle<CameraModel> self(this);
  Focus(position);
  while (self && self->_isStriving) co_await engine::NextFrame();
}

engine::Task<void> CameraModel::FrameWorldAsync(float duration) {
  engine::Handle<CameraModel> self(this);
  if (!FindOuterPlane()) co_return;
  ControlService::SetCameraInputEnabled(false);
  const engine::Bounds bounds = outerPlane->bounds();
  const glm::vec3 start = transform().position();
  const glm::vec3 target = ClampToWorld({bounds.center.x, maxZoom, bounds.center.z - FocusSouthOffset});
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += static_cast<float>(engine::Time::unscaledDeltaTime());
    const float t = std::clamp(duration > 0 ? elapsed / duration : 1.0f, 0.0f, 1.0f);
    if (!self) co_return;
    self->transform().SetPosition(start + (target - start) * Smooth(t));
    co_await engine::NextFrame();
  }
  // Lands exactly on the target, and does the whole move when the duration is zero and the loop
  // never runs.
  if (self) self->transform().SetPosition(target);
}

void CameraModel::LateUpdate() {
  // Returning before any time is counted pauses a glide, which goes on from the same point once
  // the camera is unfrozen.
  if (Frozen()) return;
  if (engine::Screen::width() != _screenWidth || engine::Screen::height() != _screenHeight) {
    _screenWidth = engine::Screen::width();
    _screenHeight = engine::Screen::height();
    ComputeMargins();
  }
  if (!_isStriving) return;
  _striveTime += static_cast<float>(engine::Time::deltaTime());
  const float t = std::clamp(_striveTime / StriveTimeLimit, 0.0f, 1.0f);
  transform().SetPosition(_striveStart + (_striveTarget - _striveStart) * Smooth(t));
  if (t < 1.0f) return;
  transform().SetPosition(_striveTarget);
  _isStriving = false;
  _striveTarget = glm::vec3(0.0f);
  // The id is kept so that SetStrive can cancel this routine when a new move begins within the
  // delay.
  inputBack_ = StartRoutine(CameraInputBackAfter(InputBackDelay));
}

}  // namespace graft
