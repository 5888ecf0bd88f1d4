/*
 * Stores a line's points and turns them into world space on demand, which is also how its bounds
 * are found.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

// Added points start at the origin, and a negative count empties the line.
void LineRenderer::SetPositionCount(int count) { positions_.resize(count < 0 ? 0 : std::size_t(count), glm::vec3(0.0f)); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index >= 0 && index < positionCount()) positions_[std::size_t(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[std::size_t(index)] : glm::vec3(0.0f);
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions_;
  std::vector<glm::vec3> out;
  out.reserve(positions_.size());
  for (auto& p : positions_) out.push_back(transform().TransformPoint(p));
  return out;
}

Bounds LineRenderer::bounds() const {
  auto pts = WorldPositions();
  if (pts.empty()) return Renderer::bounds();
  // Starts from the first point, not the origin, which may lie far from the line.
  Bounds b{pts[0], glm::vec3(0.0f)};
  for (auto& p : pts) b.Encapsulate(p);
  float w = std::max(startWidth, endWidth) * 0.5f;
  // Half the wider end on every axis, as the ribbon may turn any way: widths 0.1 and 0.4 add 0.2.
  b.extents += glm::vec3(w);
  return b;
}

}  // namespace engine
