#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>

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

namespace {
// Whether every texel a sample at `uv` may read (nearest or bilinear) has all of `mask`'s
// bits set: opaque (0xFF), or opaque white (0xFFFFFFFF).
bool AllAt(const Texture& t, float u, float v, std::uint32_t mask) {
  const float x = u * float(t.width()), y = v * float(t.height());
  if (!(x >= 0.5f && y >= 0.5f && x <= float(t.width()) - 0.5f && y <= float(t.height()) - 0.5f)) return false;
  const int x0 = int(std::floor(x - 0.5f)), x1 = int(std::floor(x + 0.5f));
  const int y0 = int(std::floor(y - 0.5f)), y1 = int(std::floor(y + 0.5f));
  if (x1 >= t.width() || y1 >= t.height()) return false;
  for (int ty = y0; ty <= y1; ++ty)
    for (int tx = x0; tx <= x1; ++tx)
      if ((t.GetPixel(tx, ty) & mask) != mask) return false;
  return true;
}
}  // namespace

std::optional<DrawList2D::Cover> DrawList2D::TopmostCover(float width, float height) const {
  const auto nVert = static_cast<std::uint32_t>(vertices.size());
  const auto nIdx = static_cast<std::uint32_t>(indices.size());
  for (auto cmd = commands.rbegin(); cmd != commands.rend(); ++cmd) {
    const ClipRect& c = cmd->clip;
    if (c.x > 0 || c.y > 0 || c.x + c.width < width || c.y + c.height < height) continue;
    const std::uint32_t first = std::min(cmd->firstIndex, nIdx);
    const std::uint32_t end = std::min(cmd->firstIndex + cmd->indexCount, nIdx);
    // Quads as AddQuad lays them out: a, b, c, a, c, d.
    for (std::uint32_t q = first + (end - first) / 6 * 6; q > first; q -= 6) {
      const std::uint32_t* i = &indices[q - 6];
      if (i[3] != i[0] || i[4] != i[2] || std::max({i[0], i[1], i[2], i[5]}) >= nVert) continue;
      const Vertex2D* corner[4] = {&vertices[i[0]], &vertices[i[1]], &vertices[i[2]], &vertices[i[5]]};
      float x0 = corner[0]->x, x1 = x0, y0 = corner[0]->y, y1 = y0;
      for (const Vertex2D* v : corner)
        x0 = std::min(x0, v->x), x1 = std::max(x1, v->x), y0 = std::min(y0, v->y), y1 = std::max(y1, v->y);
      if (!(x0 <= 0 && y0 <= 0 && x1 >= width && y1 >= height)) continue;
      // Each corner on its own corner of the bounds, a facing c and b facing d: an upright
      // rectangle split along a diagonal, not a turned or folded quad.
      int at[4] = {};
      bool upright = true, opaque = true, oneTexel = true, oneColour = true;
      for (int k = 0; k < 4; ++k) {
        const Vertex2D* v = corner[k];
        upright = upright && (v->x == x0 || v->x == x1) && (v->y == y0 || v->y == y1);
        at[k] = (v->x == x1 ? 1 : 0) | (v->y == y1 ? 2 : 0);
        opaque = opaque && (v->rgba & 0xFFu) == 0xFFu;
        oneTexel = oneTexel && v->u == corner[0]->u && v->v == corner[0]->v;
        oneColour = oneColour && v->rgba == corner[0]->rgba;
      }
      upright = upright && (at[0] ^ at[2]) == 3 && (at[1] ^ at[3]) == 3;
      // A textured quad counts when it reads one opaque spot (a solid colour from an atlas).
      if (opaque && cmd->texture) opaque = oneTexel && AllAt(*cmd->texture, corner[0]->u, corner[0]->v, 0xFFu);
      if (!upright || !opaque) continue;
      const bool flat = oneColour && cmd->effect == DrawEffect2D::None &&
                        (!cmd->texture || AllAt(*cmd->texture, corner[0]->u, corner[0]->v, 0xFFFFFFFFu));
      return Cover{q - 6, flat, corner[0]->rgba};
    }
  }
  return std::nullopt;
}

}  // namespace engine
