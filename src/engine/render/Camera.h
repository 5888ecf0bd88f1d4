#pragma once
#include "engine/core/Ray.h"
// Cameras and screen space.
//
// Screen points are in pixels with the origin at the BOTTOM-LEFT of the screen (or of the
// camera's target texture) and y up, the same space as Input's mouse and touch positions;
// z of a screen point is the distance in world units in front of the camera. (The 2D
// draw list is top-left and y down: y_draw = Screen::height() - y_screen.)
//
// A camera looks along its transform's +z with +y up. Perspective: vertical field of view
// in degrees; orthographic: orthographicSize is half the visible height in world units.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {


// The size of the window (or offscreen surface) in pixels. Headless: 1280x720 unless set.
class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);  // the display backend, and tests
  // Between screen points (bottom-left, y up) and draw-list pixels (top-left, y down).
  static glm::vec2 ToTopLeft(glm::vec2 screenPoint) { return {screenPoint.x, float(height()) - screenPoint.y}; }
  static glm::vec2 FromTopLeft(glm::vec2 drawPoint) { return {drawPoint.x, float(height()) - drawPoint.y}; }
};

// An off-screen colour target a camera renders into; RGBA8 with a depth buffer.
// After the camera rendered, ReadPixels copies the pixels (rows top to bottom) into a
// texture. Without a display backend a render fills it with the camera's clear colour.
class RenderTexture {
 public:
  RenderTexture(int width, int height) : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // Copies the rendered pixels into `into` (resized to this size) and bumps its version.
  void ReadPixels(Texture& into) const;
  // The backend's copy of the last render; rows top to bottom, RGBA8.
  std::vector<std::uint8_t> pixels;

 private:
  int width_, height_;
};

enum class CameraClear : std::uint8_t { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;     // vertical, degrees
  float orthographicSize = 5.0f;  // half height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClear clearFlags = CameraClear::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  std::uint32_t cullingMask = 0xffffffffu;  // bit n: layer n is drawn
  float depth = 0;  // screen cameras draw in increasing depth
  // When set, the camera draws only on Render(), into this target, never to the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  // The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
  static Camera* main();
  static std::vector<Camera*> allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::mat4 worldToCameraMatrix() const;  // view: right-handed camera space looking down -z
  glm::mat4 projectionMatrix() const;     // OpenGL clip space (-1..1 depth)
  glm::mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

  // World point to (pixels x, pixels y, distance in front). Points behind the camera give
  // a negative z (their x and y are mirrored, as with any projection).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // Screen point (x, y pixels, z distance in front) back to the world.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // The ray from the camera through a screen point: from the near plane, unit direction.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;  // x, y in 0..1

  // Draws once now into targetTexture (nothing without one), with the display backend.
  void Render();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
