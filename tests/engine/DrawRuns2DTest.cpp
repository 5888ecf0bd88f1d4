#include "engine/render/DrawRuns2D.h"

#include <gtest/gtest.h>

#include <random>

#include "DrawListRaster.h"

namespace {
using namespace engine;
using graft::test::RasterizeDrawList;

// The runs as a draw list of their own, one command each, for the rasteriser.
DrawList2D AsList(const DrawRuns2D& runs) {
  DrawList2D out;
  out.vertices = runs.vertices;
  for (std::uint32_t i = 0; i < runs.vertices.size(); ++i) out.indices.push_back(i);
  for (const DrawRun2D& r : runs.runs) out.commands.push_back({r.texture, r.clip, r.firstVertex, r.vertexCount, r.effect});
  return out;
}

std::shared_ptr<Texture> Checker(std::uint32_t a, std::uint32_t b) {
  auto t = Texture::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, (x + y) % 2 ? a : b);
  return t;
}

TEST(DrawRuns2DTest, InterleavedFillsAndLabelsThatDoNotTouchBecomeOneRunEach) {
  auto glyphs = Checker(0xffffffff, 0xffffff80);
  DrawList2D list;
  for (int i = 0; i < 5; ++i) {
    float y = float(i) * 40;
    list.AddRect(0, y, 100, 30, 0x336699ff);                // a row's fill
    list.AddRect(120, y, 60, 20, 0xffffffff, glyphs);       // its label, beside it
  }
  DrawRuns2D runs;
  runs.Build(list);
  ASSERT_EQ(runs.runs.size(), 2u);
  EXPECT_EQ(runs.runs[0].texture, nullptr);
  EXPECT_EQ(runs.runs[1].texture, glyphs);
  EXPECT_EQ(runs.runs[0].vertexCount, 30u);
  EXPECT_TRUE(runs.runs[0].oneColourEach);
  list.vertices[2].rgba = 0xff0000ffu;  // one corner of the first fill turns red: a blend
  runs.Build(list);
  EXPECT_FALSE(runs.runs[0].oneColourEach);
  EXPECT_TRUE(runs.runs[1].oneColourEach);
  EXPECT_EQ(RasterizeDrawList(AsList(runs), 200, 200).pixels, RasterizeDrawList(list, 200, 200).pixels);
}

TEST(DrawRuns2DTest, WhatOverlapsKeepsThePaintersOrder) {
  auto glyphs = Checker(0xffffffff, 0x000000ff);
  DrawList2D list;
  list.AddRect(0, 0, 100, 30, 0x336699ff);             // button
  list.AddRect(10, 5, 60, 20, 0xffffffff, glyphs);     // its label, on it
  list.AddRect(0, 40, 100, 30, 0x336699ff);            // the next button: may join the first
  list.AddRect(50, 10, 100, 40, 0xff000080);           // a fill over the first label: may not
  DrawRuns2D runs;
  runs.Build(list);
  ASSERT_EQ(runs.runs.size(), 3u);
  EXPECT_EQ(runs.runs[0].vertexCount, 12u);
  EXPECT_EQ(runs.runs[1].texture, glyphs);
  EXPECT_EQ(runs.runs[2].vertexCount, 6u);
  EXPECT_EQ(RasterizeDrawList(AsList(runs), 160, 80).pixels, RasterizeDrawList(list, 160, 80).pixels);
}

// Random piles of overlapping quads in three textures, a halftone and two clips: the runs
// must paint exactly what the list paints, quad for quad in its order.
TEST(DrawRuns2DTest, RandomPilesPaintTheSameAsTheListInOrder) {
  std::shared_ptr<Texture> textures[] = {nullptr, Checker(0xff0000ff, 0x00ff00c0), Checker(0x0000ffff, 0xffffff40)};
  ClipRect clips[] = {ClipRect{}, ClipRect{20, 10, 50, 40}};
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    DrawList2D list;
    int quads = 5 + pick(60);
    for (int q = 0; q < quads; ++q) {
      float x = float(pick(90)) - 5, y = float(pick(70)) - 5;
      float w = float(1 + pick(30)), h = float(1 + pick(25));
      std::uint32_t rgba = (rng() & 0xffffff00u) | std::uint32_t(64 + pick(192));
      int t = pick(3);
      auto effect = t && pick(6) == 0 ? DrawEffect2D::Halftone : DrawEffect2D::None;
      list.AddQuad({x, y, 0, 0, rgba}, {x + w, y, 1, 0, rgba}, {x + w, y + h, 1, 1, rgba}, {x, y + h, 0, 1, rgba},
                   textures[t], clips[pick(4) == 0], effect);
    }
    DrawRuns2D runs;
    runs.Build(list);
    EXPECT_LE(runs.runs.size(), list.commands.size()) << "seed " << seed;
    EXPECT_EQ(RasterizeDrawList(AsList(runs), 96, 72).pixels, RasterizeDrawList(list, 96, 72).pixels)
        << "seed " << seed;
  }
}

TEST(DrawRuns2DTest, BrokenIndicesClippedAwayQuadsAndWhatACoverHidesAreLeftOut) {
  DrawList2D list;
  list.AddRect(0, 0, 10, 10, 0xffffffff);
  list.AddRect(200, 200, 10, 10, 0xffffffff, {}, ClipRect{0, 0, 50, 50});  // wholly clipped
  list.AddRect(20, 0, 10, 10, 0xffffffff);
  list.indices[13] = 999;  // the last quad's first triangle points past the vertices
  DrawRuns2D runs;
  runs.Build(list);
  std::size_t drawn = 0;
  for (const auto& r : runs.runs) drawn += r.vertexCount;
  EXPECT_EQ(drawn, 9u) << "the first quad and the last quad's sound triangle";
  runs.Build(list, 6);  // as under a cover laid after the first quad
  drawn = 0;
  for (const auto& r : runs.runs) drawn += r.vertexCount;
  EXPECT_EQ(drawn, 3u);
}

}  // namespace
