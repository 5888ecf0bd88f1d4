/*
 * Measures a pixel in world units and steadies a view's allowed error between frames.
 */
#include "engine/render/MeshLevels.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace engine {

float UnitsPerPixel(const Camera& camera, int height, float distance) {
  const float lines = float(std::max(height, 1));
  if (camera.orthographic) return 2.0f * camera.orthographicSize / lines;
  const float halfTan = std::tan(camera.fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
  return 2.0f * halfTan * std::max(distance, camera.nearClipPlane) / lines;
}

float KeptLevelError(float kept, float allowed) {
  if (kept < 0.0f) return allowed;
  // With 1.2, a kept 1.0 stays while `allowed` is 1.0 to 1.2; at 1.8 it rises to 1.5.
  return std::clamp(kept, allowed / kLevelHysteresis, allowed);
}

}  // namespace engine
