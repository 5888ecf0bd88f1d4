/*
 * Paints a 2D draw list into an RGBA image on the CPU, one triangle after another.
 * RasterizeDrawList clears the image and hands each index triple to Triangle, which finds the
 * covered pixel centres with edge functions, interpolates colour and texture coordinates, samples
 * the texture and blends over what is already there, so the order of the list decides the result.
 * The stb_image_write implementation is compiled here, so no other source linked into the same
 * program may define it.
 */
#include "DrawListRaster.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>

namespace graft::test {

using engine::Texture;
using engine::Vertex2D;

// Row y starts at y * width pixels: with width 4, At(1, 2) reads from byte (2 * 4 + 1) * 4 = 36.
// Outside the image the result is 0, the same as a fully transparent black pixel.
std::uint32_t RgbaImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const auto* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Unpack(std::uint32_t c) {
  return {float(c >> 24) / 255, float((c >> 16) & 255) / 255, float((c >> 8) & 255) / 255, float(c & 255) / 255};
}

Rgba Texel(const Texture& t, int x, int y) {
  x = std::clamp(x, 0, t.width() - 1);
  y = std::clamp(y, 0, t.height() - 1);
  const std::uint32_t c = t.GetPixel(x, y);
  return {float(c >> 24) / 255, float((c >> 16) & 255) / 255, float((c >> 8) & 255) / 255, float(c & 255) / 255};
}

Rgba Sample(const Texture* t, float u, float v) {
  if (!t) return {1, 1, 1, 1};
  // The half-texel shift puts texel centres on whole numbers: in a texture 4 wide, u = 0.375 gives
  // x = 1.0, exactly texel 1.
  float x = u * float(t->width()) - 0.5f, y = v * float(t->height()) - 0.5f;
  if (!t->filterLinear) return Texel(*t, int(std::floor(x + 0.5f)), int(std::floor(y + 0.5f)));
  // Floor rather than a plain cast, because x can be negative: -0.5 must give x0 = -1 and fx =
  // 0.5, and Texel then clamps the index to the edge.
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - float(x0), fy = y - float(y0);
  Rgba a = Texel(*t, x0, y0), b = Texel(*t, x0 + 1, y0), c = Texel(*t, x0, y0 + 1), d = Texel(*t, x0 + 1, y0 + 1);
  auto mix = [](Rgba p, Rgba q, float k) {
    return Rgba{p.r + (q.r - p.r) * k, p.g + (q.g - p.g) * k, p.b + (q.b - p.b) * k, p.a + (q.a - p.a) * k};
  };
  return mix(mix(a, b, fx), mix(c, d, fx), fy);
}

// Twice the signed area of a, b and the point, positive when the three run clockwise on screen
// with y down.
float Edge(const Vertex2D& a, const Vertex2D& b, float px, float py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Top-left rule for clockwise-on-screen triangles (y down), so that two triangles
// sharing an edge never both cover a pixel on it.
bool TopLeft(const Vertex2D& a, const Vertex2D& b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  return (dy == 0 && dx > 0) || dy < 0;
}

void Triangle(RgbaImage& img, Vertex2D v0, Vertex2D v1, Vertex2D v2, const Texture* tex, const engine::ClipRect& clip) {
  float area = Edge(v0, v1, v2.x, v2.y);
  if (area == 0) return;
  // Swapping two corners turns a counter-clockwise triangle clockwise, which the sign tests and
  // TopLeft below rely on, so both windings are drawn.
  if (area < 0) {
    std::swap(v1, v2);
    area = -area;
  }
  float minX = std::max({std::min({v0.x, v1.x, v2.x}), clip.x, 0.0f});
  float maxX = std::min({std::max({v0.x, v1.x, v2.x}), clip.x + clip.width, float(img.width)});
  float minY = std::max({std::min({v0.y, v1.y, v2.y}), clip.y, 0.0f});
  float maxY = std::min({std::max({v0.y, v1.y, v2.y}), clip.y + clip.height, float(img.height)});
  int x0 = int(std::floor(minX)), x1 = int(std::ceil(maxX)), y0 = int(std::floor(minY)), y1 = int(std::ceil(maxY));
  bool tl0 = TopLeft(v1, v2), tl1 = TopLeft(v2, v0), tl2 = TopLeft(v0, v1);
  Rgba c0 = Unpack(v0.rgba), c1 = Unpack(v1.rgba), c2 = Unpack(v2.rgba);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      if (px < clip.x || py < clip.y || px > clip.x + clip.width || py > clip.y + clip.height) continue;
      // Each weight comes from the edge opposite its corner, and the three add up to area, so b0 +
      // b1 + b2 is 1.
      float w0 = Edge(v1, v2, px, py), w1 = Edge(v2, v0, px, py), w2 = Edge(v0, v1, px, py);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
      float b0 = w0 / area, b1 = w1 / area, b2 = w2 / area;
      float u = v0.u * b0 + v1.u * b1 + v2.u * b2, v = v0.v * b0 + v1.v * b1 + v2.v * b2;
      Rgba t = Sample(tex, u, v);
      Rgba src{(c0.r * b0 + c1.r * b1 + c2.r * b2) * t.r, (c0.g * b0 + c1.g * b1 + c2.g * b2) * t.g,
               (c0.b * b0 + c1.b * b1 + c2.b * b2) * t.b, (c0.a * b0 + c1.a * b1 + c2.a * b2) * t.a};
      auto* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
      float a = src.a;
      float dst[4] = {float(p[0]) / 255, float(p[1]) / 255, float(p[2]) / 255, float(p[3]) / 255};
      float out[4] = {src.r * a + dst[0] * (1 - a), src.g * a + dst[1] * (1 - a), src.b * a + dst[2] * (1 - a),
                      a + dst[3] * (1 - a)};
      for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(std::lround(std::clamp(out[k], 0.0f, 1.0f) * 255));
    }
}

}  // namespace

RgbaImage RasterizeDrawList(const engine::DrawList2D& list, int width, int height, std::uint32_t clear) {
  RgbaImage img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
    img.pixels[i] = clear >> 24;
    img.pixels[i + 1] = (clear >> 16) & 255;
    img.pixels[i + 2] = (clear >> 8) & 255;
    img.pixels[i + 3] = clear & 255;
  }
  // A leftover index or two at the end of a command is ignored: firstIndex 6 with indexCount 8
  // draws the triples at 6 and 9 and skips 12 and 13.
  for (const auto& cmd : list.commands)
    for (std::uint32_t i = cmd.firstIndex; i + 2 < cmd.firstIndex + cmd.indexCount + 0; i += 3)
      Triangle(img, list.vertices[list.indices[i]], list.vertices[list.indices[i + 1]],
               list.vertices[list.indices[i + 2]], cmd.texture.get(), cmd.clip);
  return img;
}

bool WritePng(const std::string& path, const RgbaImage& image) {
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

}  // namespace graft::test
