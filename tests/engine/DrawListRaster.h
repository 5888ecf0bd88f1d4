#pragma once
// A small software rasteriser for 2D draw lists, so that tests can look at what the UI
// draws without a GPU: fills triangles with texture sampling (bilinear, clamped) and
// straight-alpha blending, honouring each command's clip rectangle.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace graft::test {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // rows top to bottom
  std::uint32_t At(int x, int y) const;  // 0xRRGGBBAA
};

RgbaImage RasterizeDrawList(const engine::DrawList2D& list, int width, int height,
                            std::uint32_t clearRgba = 0x000000ff);
bool WritePng(const std::string& path, const RgbaImage& image);

}  // namespace graft::test
