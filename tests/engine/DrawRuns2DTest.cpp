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

// A panel's middle cut from an atlas reads only its white: drawn plain, as long as every
// texel a sample may touch is white and the quad is no smaller than its texels.
TEST(DrawRuns2DTest, AQuadThatReadsOnlyOpaqueWhiteDrawsPlain) {
  auto atlas = Texture::Create(16, 16);
  atlas->Fill(0xff000080u);
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) atlas->SetPixel(x, y, 0xffffffffu);
  const float t = 1.0f / 16;
  struct Case {
    const char* what;
    float u0, u1, size;
    bool plain;
  } cases[] = {
      {"the middle, stretched", 6 * t, 10 * t, 40, true},
      {"within its edge texels' centres", 4.5f * t, 11.4f * t, 40, true},
      {"past them, blending in the red", 4.2f * t, 11.5f * t, 40, false},
      {"the middle, smaller than its texels", 5 * t, 11 * t, 4, false},
  };
  for (const Case& c : cases) {
    DrawList2D list;
    list.AddRect(10, 10, c.size, c.size, 0x336699ffu, atlas, {}, c.u0, c.u0, c.u1, c.u1);
    DrawRuns2D runs;
    runs.Build(list);
    ASSERT_EQ(runs.runs.size(), 1u) << c.what;
    EXPECT_EQ(runs.runs[0].texture == nullptr, c.plain) << c.what;
    EXPECT_EQ(runs.runs[0].opaque, c.plain) << c.what;
    EXPECT_EQ(RasterizeDrawList(AsList(runs), 64, 64).pixels, RasterizeDrawList(list, 64, 64).pixels) << c.what;
  }
  DrawList2D list;
  list.AddRect(10, 10, 40, 40, 0x336699ffu, atlas, {}, 6 * t, 6 * t, 10 * t, 10 * t);
  DrawRuns2D runs;
  runs.Build(list);
  EXPECT_TRUE(runs.TexturesUnchanged());
  atlas->SetPixel(8, 8, 0x000000ffu);
  EXPECT_FALSE(runs.TexturesUnchanged()) << "a changed texture is looked at again";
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
