// The status icon images that the "prefab_status_*" templates show above a leader.
// They are drawn by tools/iconsgen (see its README); regenerate them there when this fails.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/assets/Assets.h"
#include "engine/core/Statics.h"

namespace graft {
namespace {

constexpr int kIconSize = 128;

// Every image a status template uses. The "_tint" images carry the parts the game
// recolours at run time (the renderer colour multiplies the texture).
const char* const kIcons[] = {
    "super_democracy",    "super_democracy_tint",  "minerals",
    "low_discipline_1",   "low_discipline_2",      "low_discipline_3",
    "low_discipline_4",   "low_discipline_5",      "lost_population_locked",
    "lost_discipline_locked", "planted_leader",    "assassinating",
    "wanted",             "suspicious",            "suspicious_tint",
    "suspicious_pulse",   "suspicious_pulse_tint", "super_corrupted",
    "super_corrupted_tint",
};

std::string Key(const std::string& name) { return "icons/status/" + name + ".png"; }

class StatusIconAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetStatics();
    engine::Assets::SetRoot(GRAFT_ASSET_DIR);
  }
  void TearDown() override { engine::ResetStatics(); }

  // Loads through the catalogue, as the templates do; fails the test when it cannot.
  static std::shared_ptr<engine::Texture> Load(const std::string& name) {
    auto texture = engine::Assets::LoadTexture(Key(name));
    EXPECT_TRUE(texture) << Key(name) << " is missing or does not decode";
    return texture;
  }
  static std::uint8_t Alpha(const engine::Texture& t, int x, int y) {
    return t.pixels()[static_cast<size_t>(y * t.width() + x) * 4 + 3];
  }
};

TEST_F(StatusIconAssetsTest, EveryIconIsATransparentRgbaSquareWithContent) {
  for (const char* name : kIcons) {
    SCOPED_TRACE(name);
    const auto* entry = engine::Assets::Find(Key(name));
    ASSERT_NE(entry, nullptr) << "not in the catalogue";
    EXPECT_EQ(entry->label, "icons");

    // The stored format, not what the loader converts it to: an RGB file would
    // draw its background as a square above the leader.
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(entry->path.string().c_str(), &w, &h, &channels)) << stbi_failure_reason();
    EXPECT_EQ(w, kIconSize);
    EXPECT_EQ(h, kIconSize);
    EXPECT_EQ(channels, 4);

    const auto t = Load(name);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->width(), kIconSize);
    ASSERT_EQ(t->height(), kIconSize);
    const int last = kIconSize - 1;
    EXPECT_EQ(Alpha(*t, 0, 0) + Alpha(*t, last, 0) + Alpha(*t, 0, last) + Alpha(*t, last, last), 0)
        << "the corners must be transparent";
    int visible = 0;
    for (int y = 0; y < kIconSize; ++y)
      for (int x = 0; x < kIconSize; ++x) visible += Alpha(*t, x, y) >= 128;
    // The glyphs cover a third to two thirds of the square, the pulse ring a fifth.
    EXPECT_GT(visible, kIconSize * kIconSize / 8) << "nearly empty";
    EXPECT_LT(visible, kIconSize * kIconSize * 9 / 10) << "nearly a solid square";
  }
}

// A tint image must be grey wherever it is visible, or the run-time colour mixes with a
// baked hue; and it must have the shape of the coloured image it stands in for.
TEST_F(StatusIconAssetsTest, TintImagesAreGreyCopiesOfTheirColouredImage) {
  for (const std::string base : {"super_democracy", "suspicious", "suspicious_pulse", "super_corrupted"}) {
    SCOPED_TRACE(base);
    const auto tint = Load(base + "_tint");
    const auto colour = Load(base);
    ASSERT_TRUE(tint && colour);
    const auto& tp = tint->pixels();
    const auto& cp = colour->pixels();
    ASSERT_EQ(tp.size(), cp.size());
    int worstHue = 0, worstShape = 0;
    for (size_t i = 0; i < tp.size(); i += 4) {
      if (tp[i + 3] > 8) {
        const auto [lo, hi] = std::minmax({tp[i], tp[i + 1], tp[i + 2]});
        worstHue = std::max(worstHue, hi - lo);
      }
      worstShape = std::max(worstShape, std::abs(tp[i + 3] - cp[i + 3]));
    }
    EXPECT_LE(worstHue, 2) << "coloured pixels in a tint image";
    EXPECT_LE(worstShape, 2) << "the tint image's outline differs from the coloured one";
  }
}

// The low-discipline icon plays one state per tier; each must show its own frame.
TEST_F(StatusIconAssetsTest, LowDisciplineTiersAreDistinctFrames) {
  std::vector<std::shared_ptr<engine::Texture>> tiers;
  for (int tier = 1; tier <= 5; ++tier) {
    tiers.push_back(Load("low_discipline_" + std::to_string(tier)));
    ASSERT_TRUE(tiers.back());
  }
  for (size_t a = 0; a < tiers.size(); ++a)
    for (size_t b = a + 1; b < tiers.size(); ++b)
      EXPECT_TRUE(tiers[a]->pixels() != tiers[b]->pixels()) << "tiers " << a + 1 << " and " << b + 1;
}

}  // namespace
}  // namespace graft
