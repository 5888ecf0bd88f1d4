// The committed portrait part images of tools/portraitgen: they parse, the counts, one
// size, visible pixels, full mood sets, and whole portraits for every kind of leader.
#include <map>
#include <set>

#include "engine/assets/Assets.h"
#include "leaders/Portrait.h"
#include "leaders/PortraitService.h"
#include "PortraitFixture.h"

namespace graft::testing {
namespace {
using T = PortraitPartTypes;

class PortraitAssetsTest : public PortraitFixture {
 protected:
  void SetUp() override {
    PortraitFixture::SetUp();
    PortraitAssets::SetLoader({});  // the built-in loader over the assets folder
  }
};

TEST_F(PortraitAssetsTest, EveryImageParsesWithTheExpectedCountsOneSizeAndVisiblePixels) {
  const auto entries = engine::Assets::List("portraitpart");
  std::map<T, int> counts;
  for (const auto& e : entries) {
    SCOPED_TRACE(e.key);
    auto part = PortraitPart::TryParseFromName(e.name);
    ASSERT_TRUE(part);
    ++counts[part->partType];
    auto texture = engine::Assets::LoadTexture(e.key);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 256);
    EXPECT_EQ(texture->height(), 320);
    bool visible = false;
    for (std::size_t i = 3; i < texture->pixels().size() && !visible; i += 4) visible = texture->pixels()[i] > 32;
    EXPECT_TRUE(visible);
  }
  const std::map<T, int> expected = {{T::bg, 9},     {T::frame, 7},   {T::silhouette, 16}, {T::hair, 18},
                                     {T::facial, 10}, {T::nose, 5},   {T::eyes, 18},       {T::eyes_closed, 18},
                                     {T::mouth, 12},  {T::brows, 12}, {T::accessory, 18}};
  EXPECT_EQ(counts, expected);
}

// Every design of a mood type comes in the three moods, sharing its other tags.
TEST_F(PortraitAssetsTest, MoodTypesHaveFullMoodSets) {
  LoadCatalogue();
  for (T type : {T::eyes, T::eyes_closed, T::mouth, T::brows, T::accessory}) {
    std::map<std::vector<std::string>, std::set<PortraitMood>> designs;
    for (const auto& p : PortraitPartService::PartsOfType(type)) {
      auto visual = PortraitPartService::GetVisualTags(p.get());
      std::vector<std::string> key(visual.begin(), visual.end());
      for (const auto& t : p->tags)
        if (t == "glasses" || t == "hat") key.push_back(t);
      designs[key].insert(p->mood);
    }
    for (const auto& [design, moods] : designs) EXPECT_EQ(moods.size(), 3u) << engine::EnumName(type) << " " << design[0];
  }
  // The prison frame is there and only for prisoners.
  auto prison = PortraitPartService::ResolvePartByAddress("portraitpart/frame--prison--1.png");
  ASSERT_TRUE(prison);
  EXPECT_TRUE(PortraitPartService::IsExcludedFromNormalSelection(prison.get()));
  EXPECT_TRUE(Run(PortraitRenderService::LoadTextureCachedAsync("frame--prison--1")));
  // Addresses from an edited save reach nothing outside the label's images: a path only
  // ever finds an image of the catalogue by its name.
  engine::LogCapture log;
  for (const char* hostile : {"portraitpart/../countrydata/cuba.json", "/etc/passwd", "countrydata/cuba.json"})
    EXPECT_FALSE(Run(PortraitRenderService::LoadTextureCachedAsync(hostile))) << hostile;
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[Portrait] Failed to load texture: "), 3u);
  EXPECT_EQ(Run(PortraitRenderService::LoadTextureCachedAsync("../../elsewhere/nose--1.png")),
            Run(PortraitRenderService::LoadTextureCachedAsync("portraitpart/nose--1.png")));
}

// 90 leaders: both sexes, the four ethnicities, three moods and the four standings
// (democratic, allied, corrupted, lost) all get a whole portrait without a warning.
TEST_F(PortraitAssetsTest, EveryKindOfLeaderGetsAWholePortraitWithoutWarnings) {
  engine::LogCapture log;
  engine::Random::InitState(2024);
  const Gender sexes[] = {Gender::male, Gender::female};
  const Ethnicities ethnicities[] = {Ethnicities::Caucasian, Ethnicities::Black, Ethnicities::Asian,
                                     Ethnicities::Hispanic};
  const int moods[] = {-50, 50, 150};
  struct Standing {
    PoliticalState state;
    bool alliance;
  };
  const Standing standings[] = {{PoliticalState::DEMOCRATIC, false}, {PoliticalState::DEMOCRATIC, true},
                                {PoliticalState::CORRUPTED, false}, {PoliticalState::LOST, false}};
  int n = 0;
  for (int i = 0; i < 90; ++i, ++n) {
    const Standing s = standings[i % 4];
    auto* leader = MakeLeader(sexes[i % 2], ethnicities[(i / 2) % 4], s.state, moods[(i / 8) % 3], s.alliance);
    auto portrait = Run(PortraitService::GeneratePortrait(leader));
    ASSERT_TRUE(portrait && portrait->GetPortraitObject());
    const PortraitData& pd = *leader->data->portraitData;
    for (T type : PortraitPartService::PartOrder())
      EXPECT_TRUE(PortraitPartService::GetResolvedPart(&pd, type)) << engine::EnumName(type) << " of leader " << i;
    for (const char* layer : {"bg", "silhouette", "facial", "nose", "mouth", "eyes", "brows", "hair", "frame"})
      EXPECT_TRUE(portrait->FindChild(layer)->activeSelf()) << layer << " of leader " << i;
    EXPECT_NE(pd.silhouette.find(engine::ToLowerAscii(engine::EnumName(leader->data->ethnicity))), std::string::npos);
    if (s.alliance) {
      EXPECT_NE(pd.bg.find("good"), std::string::npos);
    }
    if (s.state == PoliticalState::CORRUPTED) {
      EXPECT_NE(pd.frame.find("evil"), std::string::npos);
    }
  }
  EXPECT_EQ(n, 90);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[Portrait]"), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace graft::testing
