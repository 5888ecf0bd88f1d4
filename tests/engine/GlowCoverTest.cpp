// The rectangles the glow is blurred and added over: at every pixel centre of the frame and
// every texel centre of the quarter-size glow target, exactly one rectangle where some
// marked run, grown, lies, and none elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/render/GlowCover.h"

using namespace engine;

namespace {

struct Box {
  float x0, y0, x1, y1;
  bool Holds(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Each marked run of a row grown on its own: what the cover must equal.
std::vector<Box> GrownRuns(const std::vector<std::uint8_t>& marked, int tilesX, int tilesY, int tile, float w, float h,
                           glm::vec2 grow) {
  auto clip = [](float pixel, float size) { return std::clamp(pixel / size * 2 - 1, -1.0f, 1.0f); };
  std::vector<Box> boxes;
  for (int y = 0; y < tilesY; ++y)
    for (int x = 0; x < tilesX;) {
      if (!marked[std::size_t(y * tilesX + x)]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < tilesX && marked[std::size_t(y * tilesX + end)]) ++end;
      boxes.push_back({std::max(clip(float(x * tile), w) - grow.x, -1.0f), std::max(clip(float(y * tile), h) - grow.y, -1.0f),
                       std::min(clip(float(end * tile), w) + grow.x, 1.0f),
                       std::min(clip(float((y + 1) * tile), h) + grow.y, 1.0f)});
      x = end;
    }
  return boxes;
}

// How many of the boxes hold each pixel centre of a sw x sh grid over clip space.
std::vector<int> Coverage(const std::vector<Box>& boxes, int sw, int sh) {
  std::vector<int> count(std::size_t(sw * sh), 0);
  auto centre = [](int i, int n) { return (float(i) + 0.5f) / float(n) * 2 - 1; };
  for (const Box& b : boxes)
    for (int y = 0; y < sh; ++y) {
      if (!(centre(y, sh) >= b.y0 && centre(y, sh) < b.y1)) continue;
      for (int x = 0; x < sw; ++x)
        if (b.Holds(centre(x, sw), centre(y, sh))) ++count[std::size_t(y * sw + x)];
    }
  return count;
}

}  // namespace

TEST(GlowCoverTest, CoversEachPixelOfTheGrownRunsOnce) {
  struct Case {
    const char* name;
    int width, height;
    int pattern;  // 0: random, 1: every tile, 2: a checkerboard, 3: one corner tile, 4: rows shifted
    unsigned seed;
  };
  const Case cases[] = {
      {"random, landscape", 1280, 720, 0, 1},   {"random, phone", 720, 1280, 0, 2},
      {"random, odd size", 1283, 731, 0, 3},    {"sparse, odd size", 641, 365, 0, 4},
      {"every tile", 1280, 720, 1, 0},          {"every tile, odd size", 1001, 333, 1, 0},
      {"checkerboard", 1280, 720, 2, 0},        {"one corner tile", 1280, 720, 3, 0},
      {"rows shifted by a tile", 1283, 731, 4, 0},
  };
  constexpr int kTile = 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int tilesX = (c.width + kTile - 1) / kTile, tilesY = (c.height + kTile - 1) / kTile;
    std::vector<std::uint8_t> marked(std::size_t(tilesX * tilesY), 0);
    std::mt19937 rng(c.seed);
    for (int y = 0; y < tilesY; ++y)
      for (int x = 0; x < tilesX; ++x) {
        std::uint8_t& m = marked[std::size_t(y * tilesX + x)];
        switch (c.pattern) {
          case 0: m = rng() % (c.seed == 4 ? 9u : 3u) == 0; break;
          case 1: m = 1; break;
          case 2: m = (x + y) % 2; break;
          case 3: m = x == tilesX - 1 && y == tilesY - 1; break;
          default: m = x >= (y % 4) * 3 && x < (y % 4) * 3 + 5; break;
        }
      }
    const int qw = std::max(c.width / 4, 1), qh = std::max(c.height / 4, 1);
    // The blur's margin (two texels of the glow target) and the addition's (none).
    for (const glm::vec2 grow : {glm::vec2(4.0f / float(qw), 4.0f / float(qh)), glm::vec2(0.0f)}) {
      SCOPED_TRACE(grow.x > 0 ? "grown" : "as marked");
      std::vector<float> quads;
      CoverGlowTiles({marked.data(), tilesX, tilesY, kTile, c.width, c.height}, grow, quads);
      ASSERT_EQ(quads.size() % 12, 0u);
      std::vector<Box> cover;
      for (std::size_t i = 0; i < quads.size(); i += 12) {
        // Two triangles of one rectangle, in the tiles' own winding.
        const float* q = &quads[i];
        EXPECT_TRUE(q[0] < q[2] && q[1] < q[5] && q[6] == q[0] && q[7] == q[1] && q[8] == q[4] && q[9] == q[5] &&
                    q[10] == q[0] && q[11] == q[5] && q[3] == q[1] && q[4] == q[2]);
        cover.push_back({q[0], q[1], q[2], q[5]});
      }
      const std::vector<Box> grown = GrownRuns(marked, tilesX, tilesY, kTile, float(c.width), float(c.height), grow);
      int wrong = 0;
      for (const auto& [sw, sh] : {std::pair(c.width, c.height), std::pair(qw, qh)}) {
        const std::vector<int> reference = Coverage(grown, sw, sh), drawn = Coverage(cover, sw, sh);
        for (std::size_t i = 0; i < drawn.size(); ++i)
          if (drawn[i] != (reference[i] > 0 ? 1 : 0) && ++wrong <= 3)
            ADD_FAILURE() << "at " << i % std::size_t(sw) << "," << i / std::size_t(sw) << " of " << sw << "x" << sh
                          << ": covered " << drawn[i] << " times, by the runs " << reference[i];
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// The cells marked near lit texels, against a plain search of every texel within reach; on
// targets a 64-texel word wide and across words, with lit texels at the edges.
TEST(GlowCoverTest, MarksTheCellsWithinReachOfALitTexel) {
  struct Case {
    const char* name;
    int width, height, reach, cell;
    unsigned seed, oneIn;  // lit texels: one in `oneIn`, 0 for none
  };
  const Case cases[] = {
      {"sparse", 130, 47, 7, 2, 1, 300}, {"a word wide", 64, 20, 7, 2, 2, 150}, {"dense", 97, 33, 7, 2, 3, 20},
      {"cells of one texel", 70, 30, 3, 1, 4, 200}, {"cells of four", 129, 31, 7, 4, 5, 400},
      {"cells of three, across words", 131, 25, 7, 3, 8, 250},
      {"no reach", 66, 9, 0, 2, 6, 40}, {"nothing lit", 80, 20, 7, 2, 7, 0},
  };
  constexpr std::uint32_t kLit = 0x00FFFFFFu;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(c.seed);
    std::vector<std::uint32_t> texels(std::size_t(c.width * c.height), 0xFF000000u);  // alpha alone is not lit
    for (auto& t : texels)
      if (c.oneIn && rng() % c.oneIn == 0) t |= 0x00000100u << (rng() % 3 * 8);
    if (c.oneIn) {
      // The corners, the right edge (where rows end inside a word) and both sides of each
      // word's end, in rows of their own.
      texels[0] |= 1u;
      texels[std::size_t(c.width * c.height - 1)] |= 1u;
      texels[std::size_t(c.width * (c.height / 2) + c.width - 1)] |= 1u;
      for (int x : {63, 64, 127, 128})
        if (x < c.width) texels[std::size_t(c.width * (x % 2 ? c.height / 3 : 2 * c.height / 3) + x)] |= 1u;
    }
    std::vector<std::uint8_t> cells;
    int cellsX = 0, cellsY = 0;
    const bool any = MarkNearLit(texels.data(), c.width, c.height, kLit, c.reach, c.cell, cells, cellsX, cellsY);
    EXPECT_EQ(any, c.oneIn != 0);
    ASSERT_EQ(cellsX, (c.width + c.cell - 1) / c.cell);
    ASSERT_EQ(cellsY, (c.height + c.cell - 1) / c.cell);
    ASSERT_EQ(cells.size(), std::size_t(cellsX * cellsY));
    for (int cy = 0; cy < cellsY; ++cy)
      for (int cx = 0; cx < cellsX; ++cx) {
        bool near = false;
        for (int y = std::max(cy * c.cell - c.reach, 0); !near && y < std::min(cy * c.cell + c.cell + c.reach, c.height); ++y)
          for (int x = std::max(cx * c.cell - c.reach, 0); !near && x < std::min(cx * c.cell + c.cell + c.reach, c.width); ++x)
            near = (texels[std::size_t(y * c.width + x)] & kLit) != 0;
        EXPECT_EQ(cells[std::size_t(cy * cellsX + cx)] != 0, near) << "cell " << cx << "," << cy;
      }
  }
}
