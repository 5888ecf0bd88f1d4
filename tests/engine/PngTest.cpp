// The PNG writer makes, one filtered row at a time, the very file the image library's
// one-shot encoder makes: over images of every kind of row (flat, gradients, blocks that
// repeat across rows, rows wider than the compressor's window, runs that repeat from nearly a
// window back, noise that is stored rather than compressed, a single pixel).
#if GRAFT_HAS_PLATFORM
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Png.h"

namespace {

struct Image {
  const char* name;
  int width, height;
  std::vector<std::uint8_t> rgba;
};

Image Make(const char* name, int width, int height, std::uint32_t (*pixel)(int x, int y, std::mt19937& rng)) {
  Image image{name, width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4)};
  std::mt19937 rng(7);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = pixel(x, y, rng);
      for (int k = 0; k < 4; ++k) image.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(k)] = std::uint8_t(c >> (24 - 8 * k));
    }
  return image;
}

TEST(PngTest, WritesTheFileTheOneShotEncoderWrites) {
  const std::vector<Image> images = {
      Make("one pixel", 1, 1, [](int, int, std::mt19937&) { return 0x10203040u; }),
      Make("flat", 64, 48, [](int, int, std::mt19937&) { return 0x2E732EFFu; }),
      Make("gradients", 97, 61, [](int x, int y, std::mt19937&) { return std::uint32_t(x * 3) << 24 | std::uint32_t(y * 4) << 16 | std::uint32_t(x + y) << 8 | 0xFFu; }),
      Make("blocks", 320, 180, [](int x, int y, std::mt19937& rng) {
        const std::uint32_t cell = std::uint32_t((x / 24) * 7 + (y / 16) * 13) % 5;
        return (cell * 0x30405000u) | 0xFFu | (rng() % 23 == 0 ? 0x00010000u : 0u);
      }),
      Make("wider than the window", 9000, 3, [](int x, int y, std::mt19937&) { return std::uint32_t((x / 5 + y) % 251) * 0x01010100u | 0xFFu; }),
      Make("repeats nearly a window back", 20000, 2, [](int x, int, std::mt19937&) {
        std::uint32_t v = std::uint32_t(x % 8000) * 2654435761u;  // 32,000 bytes a period
        v ^= v >> 13;
        return v * 0x5bd1e995u;
      }),
      Make("noise", 120, 40, [](int, int, std::mt19937& rng) { return std::uint32_t(rng()); }),
  };
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "graft_png";
  std::filesystem::create_directories(dir);
  for (const Image& image : images) {
    SCOPED_TRACE(image.name);
    const std::vector<std::uint8_t> want = engine::platform::EncodePngAtOnce(image.width, image.height, image.rgba.data());
    ASSERT_FALSE(want.empty());
    const std::string path = (dir / "image.png").string();
    std::string error;
    ASSERT_TRUE(engine::platform::WritePng(path, image.width, image.height, image.rgba, error)) << error;
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> got{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
#endif
