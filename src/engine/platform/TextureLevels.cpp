#include "engine/platform/TextureLevels.h"

#include <cstddef>

namespace engine::platform {

namespace {
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
// The driver filters each level down from the one before, along a row first and then between
// the two rows, each step halfway between two 8-bit values with the half rounded up. This is
// not the rounded mean of the four: 190, 117, 15 and 106 give 108, not 107.
unsigned Half(unsigned a, unsigned b) { return (a + b + 1) / 2; }
}  // namespace

bool LevelsHalveEvenly(int width, int height) { return PowerOfTwo(width) && PowerOfTwo(height); }

std::vector<std::uint8_t> HalveLevel(const std::vector<std::uint8_t>& texels, int width, int height, int channels) {
  const int w = width > 1 ? width / 2 : 1, h = height > 1 ? height / 2 : 1;
  const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
  std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * std::size_t(channels));
  auto at = [&](int x, int y, int c) {
    return unsigned(texels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(channels) + std::size_t(c)]);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        const int sx = x * 2, sy = y * 2;
        const unsigned v = Half(Half(at(sx, sy, c), at(sx + dx, sy, c)), Half(at(sx, sy + dy, c), at(sx + dx, sy + dy, c)));
        out[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(channels) + std::size_t(c)] = std::uint8_t(v);
      }
  return out;
}

}  // namespace engine::platform
