/*
 * Converts between world points and pixels for cameras, and keeps the list of enabled cameras.
 * Sizes come from the target texture if there is one, else from Screen, and both directions of the
 * conversion share them together with the view matrix. Projecting keeps the distance in front of
 * the camera as z, which is what the way back needs to recover the point. Enabling and disabling a
 * camera edits the registry that main() and allCameras() read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Graphics.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
struct ScreenSize {
  int width = 1280, height = 720;
};
ScreenSize& Size() {
  static ScreenSize s;
  return s;
}
}  // namespace

int Screen::width() { return Size().width; }
int Screen::height() { return Size().height; }
// At least 1 pixel each way, so aspect() and the viewport division never divide by zero.
void Screen::SetSize(int width, int height) {
  Size().width = std::max(width, 1);
  Size().height = std::max(height, 1);
}

void RenderTexture::ReadPixels(Texture& into) const {
  if (into.width() != width_ || into.height() != height_) into.Resize(width_, height_);
  auto& dst = into.MutablePixels();
  // A target that was never rendered has an empty buffer, so the sizes differ and the texture
  // becomes transparent black.
  if (pixels.size() == dst.size())
    std::memcpy(dst.data(), pixels.data(), dst.size());
  else
    std::fill(dst.begin(), dst.end(), std::uint8_t{0});
}

Camera* Camera::main() {
  auto& cams = RenderRegistry::Get().cameras;
  // targetTexture is not looked at, so an off-screen camera can be the main one.
  for (auto* c : cams)
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return cams.empty() ? nullptr : cams.front();
}

// A copy: enabling or disabling cameras while walking it does not disturb the loop.
std::vector<Camera*> Camera::allCameras() { return RenderRegistry::Get().cameras; }

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

glm::mat4 Camera::worldToCameraMatrix() const {
  // Camera space is right-handed and looks down -z: mirror the scene's forward axis.
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The object's scale is left out, so it cannot stretch the view. A point 5 units ahead has z = 5
  // before the mirror and -5 after it.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
  // Equal planes would make the projection divide by zero; near and far both at 0.3 give a far of
  // about 0.3001.
  float n = nearClipPlane, f = std::max(farClipPlane, nearClipPlane + 1e-4f);
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), n, f);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix() * view;
  // In perspective, w is zero for a point level with the camera. Other values keep their sign,
  // which mirrors points behind it.
  float w = std::fabs(clip.w) < 1e-20f ? 1e-20f : clip.w;
  float x = clip.x / w, y = clip.y / w;
  return {(x * 0.5f + 0.5f) * float(pixelWidth()), (y * 0.5f + 0.5f) * float(pixelHeight()), -view.z};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec3 s = WorldToScreenPoint(world);
  return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  float nx = screen.x / float(pixelWidth()) * 2.0f - 1.0f;
  float ny = screen.y / float(pixelHeight()) * 2.0f - 1.0f;
  glm::vec3 view;
  if (orthographic) {
    view = {nx * orthographicSize * aspect(), ny * orthographicSize, -screen.z};
  } else {
    // Half the visible height at distance 1: about 0.577 for 60 degrees, so 5.77 at distance 10. A
    // z of 0 gives the camera's own position whatever x and y are.
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    view = {nx * t * aspect() * screen.z, ny * t * screen.z, -screen.z};
  }
  return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  // Two depths under the same pixel give a direction that suits both projections: parallel rays
  // when orthographic, spreading ones in perspective.
  glm::vec3 a = ScreenToWorldPoint({screen, nearClipPlane});
  glm::vec3 b = ScreenToWorldPoint({screen, nearClipPlane + 1.0f});
  return {a, glm::normalize(b - a)};
}

void Camera::Render() {
  if (!targetTexture) return;
  if (auto* backend = Graphics::backend()) {
    backend->RenderToTexture(*this, *targetTexture);
    return;
  }
  auto& px = targetTexture->pixels;
  // Zeroed first, so the clear modes other than SolidColor leave transparent black here.
  px.assign(std::size_t(targetTexture->width()) * targetTexture->height() * 4, 0);
  if (clearFlags == CameraClear::SolidColor) {
    std::uint32_t c = backgroundColor.ToRgba();
    for (std::size_t i = 0; i < px.size(); i += 4) {
      px[i] = c >> 24;
      px[i + 1] = (c >> 16) & 0xff;
      px[i + 2] = (c >> 8) & 0xff;
      px[i + 3] = c & 0xff;
    }
  }
}

void Camera::OnEnable() { RenderRegistry::Add(RenderRegistry::Get().cameras, this); }
void Camera::OnDisable() { RenderRegistry::Remove(RenderRegistry::Get().cameras, static_cast<Camera*>(this)); }

}  // namespace engine
