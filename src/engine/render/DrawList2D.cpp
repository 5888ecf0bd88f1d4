#include "engine/render/DrawList2D.h"

namespace engine {

void DrawList2D::AddQuad(const Vertex2D& topLeft, const Vertex2D& topRight, const Vertex2D& bottomRight,
                         const Vertex2D& bottomLeft, const std::shared_ptr<Texture>& texture, const ClipRect& clip,
                         DrawEffect2D effect) {
  if (commands.empty() || commands.back().texture != texture || !(commands.back().clip == clip) ||
      commands.back().effect != effect) {
    commands.push_back({texture, clip, static_cast<std::uint32_t>(indices.size()), 0, effect});
  }
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back(topLeft);
  vertices.push_back(topRight);
  vertices.push_back(bottomRight);
  vertices.push_back(bottomLeft);
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  commands.back().indexCount += 6;
}

void DrawList2D::AddRect(float x, float y, float w, float h, std::uint32_t rgba,
                         const std::shared_ptr<Texture>& texture, const ClipRect& clip, float u0, float v0, float u1,
                         float v1) {
  AddQuad({x, y, u0, v0, rgba}, {x + w, y, u1, v0, rgba}, {x + w, y + h, u1, v1, rgba}, {x, y + h, u0, v1, rgba},
          texture, clip);
}

}  // namespace engine
