/*
 * Collects quads as vertices, indices and commands, and answers questions about what they cover.
 * AddQuad's fixed index order is the contract: UprightQuadAt recognises a quad by it, and
 * TopmostCover steps back through each command six indices at a time. Texture checks go through
 * TexelsAllHave, which refuses whenever it cannot be sure, so a doubtful quad is drawn normally
 * instead of hiding what is below.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DrawList2D::AddQuad(const Vertex2D& topLeft, const Vertex2D& topRight, const Vertex2D& bottomRight,
                         const Vertex2D& bottomLeft, const std::shared_ptr<Texture>& texture, const ClipRect& clip,
                         DrawEffect2D effect) {
  // Only the last command can grow, because its indices end where the new ones begin. Joining an
  // earlier one would also change the drawing order.
  if (commands.empty() || commands.back().texture != texture || !(commands.back().clip == clip) ||
      commands.back().effect != effect) {
    commands.push_back({texture, clip, static_cast<std::uint32_t>(indices.size()), 0, effect});
  }
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back(topLeft);
  vertices.push_back(topRight);
  vertices.push_back(bottomRight);
  vertices.push_back(bottomLeft);
  // Two triangles sharing the diagonal from top-left to bottom-right; with base 4 the indices are
  // 4, 5, 6, 4, 6, 7.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  commands.back().indexCount += 6;
}

void DrawList2D::AddRect(float x, float y, float w, float h, std::uint32_t rgba,
                         const std::shared_ptr<Texture>& texture, const ClipRect& clip, float u0, float v0, float u1,
                         float v1) {
  AddQuad({x, y, u0, v0, rgba}, {x + w, y, u1, v0, rgba}, {x + w, y + h, u1, v1, rgba}, {x, y + h, u0, v1, rgba},
          texture, clip);
}

bool TexelsAllHave(const Texture& t, float u0, float v0, float u1, float v1, std::uint32_t mask, int most) {
  const float x0f = u0 * float(t.width()), y0f = v0 * float(t.height());
  const float x1f = u1 * float(t.width()), y1f = v1 * float(t.height());
  // Closer than half a texel to the edge, bilinear sampling would reach past the texture. Written
  // as a negation so that NaN coordinates fail too.
  if (!(x0f >= 0.5f && y0f >= 0.5f && x1f <= float(t.width()) - 0.5f && y1f <= float(t.height()) - 0.5f))
    return false;
  // Texel centres lie at halves, so bilinear sampling reads the neighbours on both sides: position
  // 10.2 reads texels 9 and 10.
  const int x0 = int(std::floor(x0f - 0.5f)), x1 = int(std::floor(x1f + 0.5f));
  const int y0 = int(std::floor(y0f - 0.5f)), y1 = int(std::floor(y1f + 0.5f));
  // A position exactly half a texel from the far edge passes the test above but gives x1 = width,
  // and is refused here.
  if (x1 >= t.width() || y1 >= t.height() || x1 < x0 || y1 < y0) return false;
  if (std::int64_t(x1 - x0 + 1) * (y1 - y0 + 1) > most) return false;
  for (int ty = y0; ty <= y1; ++ty)
    for (int tx = x0; tx <= x1; ++tx)
      if ((t.GetPixel(tx, ty) & mask) != mask) return false;
  return true;
}

namespace {
// One spot touches at most 2 by 2 texels, hence the limit of 4.
bool AllAt(const Texture& t, float u, float v, std::uint32_t mask) { return TexelsAllHave(t, u, v, u, v, mask, 4); }
}  // namespace

std::optional<DrawList2D::Upright> DrawList2D::UprightQuadAt(std::uint32_t firstIndex) const {
  if (std::size_t(firstIndex) + 6 > indices.size()) return std::nullopt;
  const std::uint32_t* i = &indices[firstIndex];
  // The two repeated indices equal ones already in the list, so checking four against the vertex
  // count covers all six.
  if (i[3] != i[0] || i[4] != i[2] || std::max({i[0], i[1], i[2], i[5]}) >= vertices.size()) return std::nullopt;
  // The corners point into `vertices`, so the result must not be used after that vector changes.
  Upright q{{&vertices[i[0]], &vertices[i[1]], &vertices[i[2]], &vertices[i[5]]}, 0, 0, 0, 0, 0, 0, 0, 0};
  const Vertex2D& a = *q.corner[0];
  q.x0 = q.x1 = a.x, q.y0 = q.y1 = a.y, q.u0 = q.u1 = a.u, q.v0 = q.v1 = a.v;
  for (const Vertex2D* v : q.corner) {
    q.x0 = std::min(q.x0, v->x), q.x1 = std::max(q.x1, v->x), q.y0 = std::min(q.y0, v->y), q.y1 = std::max(q.y1, v->y);
    q.u0 = std::min(q.u0, v->u), q.u1 = std::max(q.u1, v->u), q.v0 = std::min(q.v0, v->v), q.v1 = std::max(q.v1, v->v);
  }
  // Each corner on its own corner of the bounds, a facing c and b facing d.
  int at[4] = {};
  for (int k = 0; k < 4; ++k) {
    const Vertex2D* v = q.corner[k];
    if (!((v->x == q.x0 || v->x == q.x1) && (v->y == q.y0 || v->y == q.y1))) return std::nullopt;
    // Bit 1 means right and bit 2 means bottom. AddRect's corners give 0, 1, 3, 2, and opposite
    // ones differ in both bits: 0 ^ 3 = 3 and 1 ^ 2 = 3. A rectangle without width or height
    // fails, as its corners share a bit.
    at[k] = (v->x == q.x1 ? 1 : 0) | (v->y == q.y1 ? 2 : 0);
  }
  if ((at[0] ^ at[2]) != 3 || (at[1] ^ at[3]) != 3) return std::nullopt;
  return q;
}

std::optional<DrawList2D::Cover> DrawList2D::TopmostCover(float width, float height) const {
  const auto nIdx = static_cast<std::uint32_t>(indices.size());
  // Last drawn is on top, so walking backwards makes the first match the topmost.
  for (auto cmd = commands.rbegin(); cmd != commands.rend(); ++cmd) {
    const ClipRect& c = cmd->clip;
    // A clip that cuts into the target would let what is below show at the edges.
    if (c.x > 0 || c.y > 0 || c.x + c.width < width || c.y + c.height < height) continue;
    const std::uint32_t first = std::min(cmd->firstIndex, nIdx);
    const std::uint32_t end = std::min(cmd->firstIndex + cmd->indexCount, nIdx);
    // Quads as AddQuad lays them out: a, b, c, a, c, d.
    for (std::uint32_t q = first + (end - first) / 6 * 6; q > first; q -= 6) {
      // q is one past the quad's last index, so the unsigned counter stops at `first` without
      // wrapping below zero.
      const std::optional<Upright> quad = UprightQuadAt(q - 6);
      if (!quad || !(quad->x0 <= 0 && quad->y0 <= 0 && quad->x1 >= width && quad->y1 >= height)) continue;
      const auto& corner = quad->corner;
      bool opaque = true, oneTexel = quad->u0 == quad->u1 && quad->v0 == quad->v1, oneColour = true;
      for (const Vertex2D* v : corner) {
        opaque = opaque && (v->rgba & 0xFFu) == 0xFFu;
        oneColour = oneColour && v->rgba == corner[0]->rgba;
      }
      // A textured quad counts when it reads one opaque spot (a solid colour from an atlas).
      if (opaque && cmd->texture) opaque = oneTexel && AllAt(*cmd->texture, corner[0]->u, corner[0]->v, 0xFFu);
      // A translucent quad hides nothing, but one further down still may.
      if (!opaque) continue;
      const bool flat = oneColour && cmd->effect == DrawEffect2D::None &&
                        (!cmd->texture || AllAt(*cmd->texture, corner[0]->u, corner[0]->v, 0xFFFFFFFFu));
      // When `flat` is false, rgba is just the first corner's colour and cannot stand in for
      // drawing the quad.
      return Cover{q - 6, flat, corner[0]->rgba};
    }
  }
  return std::nullopt;
}

}  // namespace engine
