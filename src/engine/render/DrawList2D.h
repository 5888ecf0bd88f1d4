#pragma once
// What the UI toolkit hands the renderer each frame: textured, coloured triangles in screen
// pixels (origin top-left, y down), grouped into commands that share a texture and a clip
// rectangle. Built headless; drawn by the display backend as if in command order (it may
// draw quads that touch nothing in between sooner, see DrawRuns2D.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct Vertex2D {
  float x, y;
  float u, v;
  std::uint32_t rgba;  // 0xRRGGBBAA, multiplied with the texture
  bool operator==(const Vertex2D&) const = default;
};

struct ClipRect {
  float x = 0, y = 0, width = 1e9f, height = 1e9f;
  bool operator==(const ClipRect&) const = default;
};

// How a command's pixels are drawn: as they are, or as grey halftone dots (an image with the
// "UI/Halftone" material, the newspaper's print).
enum class DrawEffect2D : std::uint8_t { None, Halftone };

// Whether every texel that sampling anywhere in uv (u0,v0)-(u1,v1) may read (nearest, or
// bilinear at the full-size level) has all of `mask`'s bits set: opaque (0xFF), or opaque
// white (0xFFFFFFFF). False past `most` texels.
bool TexelsAllHave(const Texture& t, float u0, float v0, float u1, float v1, std::uint32_t mask, int most);

struct DrawCommand2D {
  std::shared_ptr<Texture> texture;  // null: plain colour
  ClipRect clip;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  DrawEffect2D effect = DrawEffect2D::None;
  bool operator==(const DrawCommand2D&) const = default;
};

class DrawList2D {
 public:
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // A quad with corners given clockwise from top-left; merges into the last command when
  // texture and clip match.
  void AddQuad(const Vertex2D& topLeft, const Vertex2D& topRight, const Vertex2D& bottomRight,
               const Vertex2D& bottomLeft, const std::shared_ptr<Texture>& texture, const ClipRect& clip,
               DrawEffect2D effect = DrawEffect2D::None);
  // Axis-aligned rectangle with uv (u0,v0)-(u1,v1).
  void AddRect(float x, float y, float w, float h, std::uint32_t rgba, const std::shared_ptr<Texture>& texture = {},
               const ClipRect& clip = {}, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

  // The topmost opaque quad that covers a whole target of that size, clip included:
  // nothing drawn before it (the scene, the lists before) can show. None when no quad
  // surely covers the target.
  struct Cover {
    std::uint32_t firstIndex = 0;  // of the quad; it and what follows are to be drawn
    // One colour over the whole target (as clearing to `rgba` gives): no texture, or a
    // white spot of one, and no effect.
    bool flat = false;
    std::uint32_t rgba = 0;
  };
  std::optional<Cover> TopmostCover(float width, float height) const;

  // The quad whose six indices start at `firstIndex`, when it is laid out as AddQuad lays
  // one (a, b, c, a, c, d) and is an upright rectangle split along a diagonal (not turned
  // or folded): its corners, its bounds and the bounds of its texture coordinates.
  struct Upright {
    const Vertex2D* corner[4];
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
  };
  std::optional<Upright> UprightQuadAt(std::uint32_t firstIndex) const;

  std::vector<Vertex2D> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<DrawCommand2D> commands;
  bool operator==(const DrawList2D&) const = default;
};

}  // namespace engine
