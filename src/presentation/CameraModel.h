#pragma once
// The map camera on "Main Camera": the height is the zoom (low is close), the position is
// kept inside the world's extent (the outer plane's bounds), a focus glides to a point of
// interest on game time, and framing the world glides out to the highest zoom on real time.
// Camera input is off from the start of a focus until 0.3 s of game time after its end.
#include <glm/glm.hpp>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class MeshRenderer;
}

namespace graft {

class CameraModel : public engine::Component {
 public:
  static constexpr float NearClipPlane = 1.0f;
  static constexpr float FarClipPlane = 500.0f;
  static constexpr float StriveTimeLimit = 0.7f;
  static constexpr float FocusHeight = 8.6f;
  static constexpr float FocusSouthOffset = 3.0f;
  static constexpr float InputBackDelay = 0.3f;

  // The renderer whose bounds are the world's extent; "World/OuterPlane" when not set.
  engine::Handle<engine::MeshRenderer> outerPlane;
  float maxZoom = 23.0f;
  float minZoom = 5.2f;
  // How far inside the outer plane's west, east, south and north edges the camera stays at
  // the highest zoom, in map units; every unit closer to the ground widens the range by one.
  float edgeWest = 45.0f, edgeEast = 51.0f, edgeSouth = 54.0f, edgeNorth = 56.0f;

  float MinZoom() const { return minZoom; }
  float MaxZoom() const { return maxZoom; }
  engine::Camera* SceneCamera() const { return _camera.get(); }
  bool IsStriving() const { return _isStriving; }
  float HeightOffset() const { return _heightOffset; }
  float WidthOffset() const { return _widthOffset; }

  // Nothing without the outer plane; else to the clamped target, at once or as a focus move.
  void Pan(const glm::vec3& target, bool setStrive);
  void PanTo(const glm::vec3& target) { Pan(target, false); }
  // Positive deltas bring the camera closer; raises ZoomChange with the distance factor.
  void ZoomBy(float delta);
  void ZoomFromInput(float delta) { ZoomBy(delta); }
  // Camera input off and a move to (x, 8.6, z - 3), clamped. Without an outer plane nothing
  // happens at all: no move would end to give camera input back.
  void Focus(const glm::vec3& position);
  engine::Task<void> FocusAsync(glm::vec3 position);
  // Out to the highest zoom over the middle of the world in `duration` real seconds.
  engine::Task<void> FrameWorldAsync(float duration);
  glm::vec3 ClampToWorld(const glm::vec3& target) const;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  bool FindOuterPlane();
  void ComputeMargins();
  void SetStrive(const glm::vec3& target);

  engine::Handle<engine::Camera> _camera;
  glm::vec3 _striveTarget{0.0f};
  glm::vec3 _striveStart{0.0f};
  float _striveTime = 0;
  bool _isStriving = false;
  float _heightOffset = 0;
  float _widthOffset = 0;
  int _screenWidth = 0, _screenHeight = 0;
  engine::RoutineId inputBack_;
};

}  // namespace graft
