#pragma once
// A line through two or more points, drawn as a ribbon that faces the camera, with a width
// and a colour running from start to end. Drawn with the transparent queue (blended, depth
// tested, no depth writes). Its material is optional: none draws the colours as they are.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  bool useWorldSpace = true;  // false: positions are in the object's local space
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::White(), endColor = Color::White();

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);
  void SetPosition(int index, const glm::vec3& position);
  glm::vec3 GetPosition(int index) const;
  void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
  const std::vector<glm::vec3>& positions() const { return positions_; }
  // The points in world space.
  std::vector<glm::vec3> WorldPositions() const;

  Bounds bounds() const override;

 private:
  std::vector<glm::vec3> positions_{glm::vec3(0.0f), glm::vec3(0, 0, 1)};
};

}  // namespace engine
