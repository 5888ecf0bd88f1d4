#include "presentation/ControlService.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include <glm/glm.hpp>

#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "presentation/CameraModel.h"

namespace graft {
namespace {

struct ControlState {
  std::set<std::string> inputBlockers;
  engine::Handle<engine::GameObject> uiInputBlocker;
  bool cameraInputEnabled = true;
  glm::vec2 lastPanPosition{0.0f};
  int panFingerId = -1;
  std::optional<std::pair<glm::vec2, glm::vec2>> lastZoomPositions;
  // Active touches seen last frame: a change re-anchors the gesture on what remains.
  int lastTouchCount = 0;
  // The left-button drag over the map.
  bool dragArmed = false;
  bool dragging = false;
  glm::vec2 dragPress{0.0f};
  glm::vec2 lastDragPosition{0.0f};
};
engine::StaticState<ControlState> g_controls;

bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// The camera's height between its zoom limits: 0 closest, 1 farthest.
float HeightFraction(CameraModel* cameraModel) {
  const float range = cameraModel->MaxZoom() - cameraModel->MinZoom();
  if (range == 0.0f) return 0.0f;
  return std::clamp((cameraModel->transform().position().y - cameraModel->MinZoom()) / range, 0.0f, 1.0f);
}

// The map follows the pointer: the same movement pans three times as far at the highest
// zoom as at the lowest.
void PanByPointer(CameraModel* cameraModel, glm::vec2 delta, float panSpeedTouch) {
  const float gain = (HeightFraction(cameraModel) * 8.0f + 4.0f) * panSpeedTouch;
  const float width = static_cast<float>(std::max(1, engine::Screen::width()));
  const float height = static_cast<float>(std::max(1, engine::Screen::height()));
  glm::vec3 p = cameraModel->transform().position();
  cameraModel->PanTo({p.x - delta.x / width * gain, p.y, p.z - delta.y / height * gain});
}

void DestroyBlocker() {
  if (auto* panel = g_controls->uiInputBlocker.get()) {
    panel->SetActive(false);
    engine::Scene::Destroy(panel);
  }
  g_controls->uiInputBlocker.Reset();
}

}  // namespace

void ControlService::DisableInput(const std::string& source) {
  if (IsBlank(source)) return;
  if (!g_controls->inputBlockers.insert(source).second) return;
  ResetTouchState();
  EnsureUiInputBlocker();
}

void ControlService::EnableInput(const std::string& source) {
  if (IsBlank(source)) return;
  if (g_controls->inputBlockers.erase(source) == 0) return;
  if (!g_controls->inputBlockers.empty()) return;
  DestroyBlocker();
  ResetTouchState();
}

bool ControlService::IsInputEnabled() { return g_controls->inputBlockers.empty(); }

bool ControlService::IsInputBlocked(const std::string& source) { return g_controls->inputBlockers.contains(source); }

void ControlService::SetCameraInputEnabled(bool enabled) {
  g_controls->cameraInputEnabled = enabled;
  if (!enabled) ResetTouchState();
}

bool ControlService::IsCameraInputEnabled() { return g_controls->cameraInputEnabled; }

void ControlService::ResetTouchState() {
  auto& s = *g_controls;
  s.lastPanPosition = glm::vec2(0.0f);
  s.panFingerId = -1;
  s.lastZoomPositions.reset();
  s.lastTouchCount = 0;
  s.dragArmed = false;
  s.dragging = false;
  engine::Input::ResetTouches();
}

void ControlService::EnsureUiInputBlocker() {
  auto& s = *g_controls;
  if (s.uiInputBlocker && !s.uiInputBlocker->IsDestroyRequested()) return;
  auto* root = engine::Scene::Find("GameGUI");
  if (!root) return;
  auto* image = engine::ui::CreateImage(root, BlockerName, engine::ui::Color(0, 0, 0, 0));
  image->SetRaycastTarget(true);
  image->rectTransform()->Stretch(0);
  image->gameObject()->SetAsLastSibling();
  s.uiInputBlocker = image->gameObject();
}

bool ControlService::CanTogglePause() {
  if (!IsInputEnabled()) return false;
  auto* engine = GameEngine::Instance();
  if (!engine || !engine->GameIsRunning || engine->IsLoading || engine->IsQuitting()) return false;
  return GUIService::BlockingModalCount() == 0;
}

void ControlService::HandleCameraInput(CameraModel* cameraModel, float panSpeed, float panSpeedTouch, float zoomSpeed,
                                       float touchZoomSensitivity) {
  if (!cameraModel || !IsInputEnabled() || !IsCameraInputEnabled() || cameraModel->IsStriving()) return;
  bool touching = false;
  if (engine::Input::touchscreenPresent())
    for (const auto& touch : engine::Input::touches()) touching = touching || touch.active();
  if (touching) {
    HandleTouch(cameraModel, panSpeedTouch, zoomSpeed, touchZoomSensitivity);
    return;
  }
  g_controls->lastTouchCount = 0;
  if (engine::Input::isMobilePlatform() && engine::Input::touchscreenPresent()) return;
  HandleMouse(cameraModel, panSpeed, panSpeedTouch, zoomSpeed);
}

void ControlService::HandleTouch(CameraModel* cameraModel, float panSpeedTouch, float zoomSpeed,
                                 float touchZoomSensitivity) {
  if (!cameraModel || !IsCameraInputEnabled()) return;
  auto& s = *g_controls;
  const engine::Touch* active[2] = {nullptr, nullptr};
  int count = 0;
  for (const auto& touch : engine::Input::touches()) {
    if (!touch.active()) continue;
    if (count < 2) active[count] = &touch;
    ++count;
  }
  // When fingers land or lift, what remains starts afresh where it is: otherwise ending a
  // pinch would jump the camera by the whole pinch, and a finger that stays after its
  // partner lifts would never pan.
  if (count != s.lastTouchCount) {
    s.lastTouchCount = count;
    s.lastZoomPositions.reset();
    s.panFingerId = -1;
    if (count == 1) {
      s.panFingerId = active[0]->fingerId;
      s.lastPanPosition = active[0]->position;
    } else if (count == 2) {
      s.lastZoomPositions = std::make_pair(active[0]->position, active[1]->position);
    }
    return;
  }
  if (count == 2) {
    const glm::vec2 p0 = active[0]->position, p1 = active[1]->position;
    const bool began = active[0]->phase == engine::TouchPhase::Began || active[1]->phase == engine::TouchPhase::Began;
    if (!began && s.lastZoomPositions) {
      const auto [q0, q1] = *s.lastZoomPositions;
      const float height = static_cast<float>(std::max(1, engine::Screen::height()));
      const float spread = glm::length(p0 - p1) - glm::length(q0 - q1);
      cameraModel->ZoomFromInput(spread / height * touchZoomSensitivity * zoomSpeed);
    }
    s.lastZoomPositions = std::make_pair(p0, p1);
    return;
  }
  if (count != 1) return;
  const engine::Touch& touch = *active[0];
  if (touch.phase == engine::TouchPhase::Began) {
    s.lastPanPosition = touch.position;
    s.panFingerId = touch.fingerId;
    return;
  }
  if (touch.fingerId != s.panFingerId) return;
  if (touch.phase != engine::TouchPhase::Moved && touch.phase != engine::TouchPhase::Stationary) return;
  PanByPointer(cameraModel, touch.position - s.lastPanPosition, panSpeedTouch);
  s.lastPanPosition = touch.position;
}

void ControlService::HandleMouse(CameraModel* cameraModel, float panSpeed, float panSpeedTouch, float zoomSpeed) {
  if (!cameraModel) return;
  auto& s = *g_controls;
  glm::vec2 direction(0.0f);  // (x, z)
  if (engine::Input::keyboardPresent()) {
    if (engine::Input::GetKey(engine::Key::W)) direction.y += 1;
    if (engine::Input::GetKey(engine::Key::S)) direction.y -= 1;
    if (engine::Input::GetKey(engine::Key::D)) direction.x += 1;
    if (engine::Input::GetKey(engine::Key::A)) direction.x -= 1;
  }
  const bool mouse = engine::Input::mousePresent();
  const glm::vec2 pointer = engine::Input::mousePosition();
  if (mouse) {
    // A left drag that began over the map pans it like one finger.
    if (engine::Input::GetMouseButtonDown(engine::MouseButton::Left)) {
      s.dragArmed = !engine::PointerRouter::IsPointerOverUi(pointer);
      s.dragging = false;
      s.dragPress = pointer;
    }
    if (!engine::Input::GetMouseButton(engine::MouseButton::Left)) s.dragArmed = s.dragging = false;
    if (s.dragArmed && !s.dragging && glm::length(pointer - s.dragPress) > MouseDragPanThreshold) {
      s.dragging = true;
      s.lastDragPosition = pointer;
    }
    if (s.dragging) {
      PanByPointer(cameraModel, pointer - s.lastDragPosition, panSpeedTouch);
      s.lastDragPosition = pointer;
    }
  }
  // The edges scroll only while the pointer is over the window: one that left at an edge
  // must not scroll for ever.
  if (mouse && direction == glm::vec2(0.0f) && !s.dragging && engine::Input::mouseInWindow()) {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    if (pointer.y >= h - PanBorderThickness) direction.y += 1;
    if (pointer.y <= PanBorderThickness) direction.y -= 1;
    if (pointer.x >= w - PanBorderThickness) direction.x += 1;
    if (pointer.x <= PanBorderThickness) direction.x -= 1;
  }
  if (direction != glm::vec2(0.0f)) {
    direction = glm::normalize(direction);
    const glm::vec3 p = cameraModel->transform().position();
    const float step = p.y * panSpeed;
    cameraModel->PanTo({p.x + direction.x * step, p.y, p.z + direction.y * step});
  }
  if (!mouse) return;
  const float scroll = engine::Input::mouseScrollDelta().y;
  if (scroll != 0.0f) cameraModel->ZoomFromInput(scroll * zoomSpeed);
}

}  // namespace graft
