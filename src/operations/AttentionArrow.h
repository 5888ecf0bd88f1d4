#pragma once
// The warning arrows of the choppers heading for the HQ: one arrow per target, on the game
// interface under "GameGUI/AttentionArrows". While the target is on screen the arrow
// points down at it from above; off screen it sits on the screen's edge in the target's
// direction (mirrored when the target is behind the camera). It eases in real time. A tap
// bribes the chopper when the arrow-bribe upgrade is on, otherwise it focuses the camera.
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Camera;
class GameObject;
class Renderer;
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace graft {

class AttentionArrow;

class AttentionArrowService {
 public:
  static constexpr const char* ArrowTemplateKey = "prefab_attentionarrow";

  // The target's arrow (an existing one is re-activated), or null.
  static engine::Task<AttentionArrow*> ShowAsync(engine::Transform* target);
  static void Hide(engine::Transform* target);
  static void SetActive(engine::Transform* target, bool active);
  static void Remove(engine::Transform* target);
  static void Unregister(engine::Transform* target);
  static void Clear();
  static AttentionArrow* Get(engine::Transform* target);
  static std::size_t Count();
  static engine::Task<engine::GameObject*> GetTemplateAsync();
  static engine::GameObject* ResolveParent();
};

class AttentionArrow : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  static constexpr float SpriteForwardAngle = 90;
  static constexpr float FallbackScreenRadius = 20;

  float edgePadding = 6;
  float onScreenOffsetY = 30;
  bool hideWhenOnScreen = false;
  float onScreenScale = 1;
  float offScreenScale = 3;
  float scaleLerp = 12;
  float positionLerp = 10;
  float rotationLerp = 5;
  float offScreenBoundsFactor = 0.8f;

  engine::Handle<engine::ui::RectTransform> arrow;
  engine::Handle<engine::ui::RectTransform> canvasRect;
  engine::Handle<engine::Camera> cam;
  engine::Handle<engine::GameObject> target;  // the target transform's object
  engine::Transform* registeredTarget = nullptr;
  engine::Handle<engine::Renderer> targetRenderer;
  bool wired = false;
  bool firstFrame = true;

  void SetTarget(engine::Transform* t);
  void OnPointerClick(engine::ui::PointerEventData& e) override;

  bool EnsureWired();
  // Screen pixels with depth; behind the camera mirrored through the centre, depth 0.
  glm::vec3 GetTargetScreenPoint() const;
  static bool IsOnScreen(const glm::vec3& p, float width, float height);
  static glm::vec2 GetScreenDirection(const glm::vec3& screenPoint, float width, float height);
  void ApplyVisuals(const glm::vec2& position, float angle, float scale);
  glm::vec2 GetOffScreenPosition(const glm::vec2& dir, float angle, float scale) const;
  glm::vec2 GetOnScreenPosition(const glm::vec3& screenPoint) const;
  float GetTargetScreenRadius(const glm::vec3& centre) const;
  glm::vec2 ScreenToCanvas(const glm::vec2& screen) const;
  glm::vec2 GetRotatedArrowExtents(float scale, float angleDegrees) const;
  // Where the direction from the canvas centre leaves the inset rectangle.
  static glm::vec2 EdgePosition(const glm::vec2& dir, const glm::vec2& halfSize);

 protected:
  void LateUpdate() override;
  void OnDestroy() override;
};

}  // namespace graft
