// The sea's background by the world's corruption, the clouds' monthly changes and drift,
// and vibration through the haptics backend.
#include <gtest/gtest.h>

#include <stdexcept>

#include "MapFixture.h"
#include "engine/input/Haptics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "presentation/CloudPanners.h"
#include "presentation/CorruptionReading.h"
#include "presentation/Ocean.h"
#include "presentation/VibrationService.h"

namespace graft::testing {
namespace {

TEST(OceanIndex, FollowsTheCorruptedShareAcrossTheBackgrounds) {
  struct Case {
    int percent, count, index;
  };
  // With five backgrounds the share is scaled by four and rounded down: 24 gives 0.96 and stays at
  // 0, 25 gives 1, and 99 gives 3.96 and so 3. The last background therefore needs the full 100.
  // Shares outside 0 to 100 are held to the ends, and a single background is always index 0.
  const Case cases[] = {{0, 1, 0},  {100, 1, 0}, {0, 5, 0},   {24, 5, 0},  {25, 5, 1},
                        {49, 5, 1}, {50, 5, 2},  {74, 5, 2},  {75, 5, 3},  {99, 5, 3},
                        {100, 5, 4}, {130, 5, 4}, {-5, 5, 0}};
  for (const auto& c : cases) EXPECT_EQ(Ocean::IndexFor(c.percent, c.count), c.index) << c.percent << "/" << c.count;
}

// Runs the sea of a started game on a corruption share that the test sets by hand.
class OceanTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    BuildWorld();
    NewGame(3);
    Play();
    engine::Time::SetTimeScale(1);
    // The source reads the field at each call, so a test assigns percent and then refreshes.
    CorruptionReading::SetSource([this] { return percent; });
    ocean = Ocean::Instance();
    ASSERT_NE(ocean, nullptr);
    ASSERT_TRUE(ocean->Initialized());
  }
  // Drives the scheduler until the refresh has finished; the fade itself then runs in the frames
  // that follow. A failed ASSERT in here leaves only this helper, and the test continues.
  void Refresh() {
    auto task = ocean->RefreshBackground();
    ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task, 10));
  }
  engine::Texture* Shown(const char* property) const {
    return ocean->OceanMaterial()->GetTexture(property).get();
  }
  int percent = 0;
  Ocean* ocean = nullptr;
};

TEST_F(OceanTest, ACountryChangingHandsFadesToTheNextBackground) {
  engine::Texture* first = ocean->CurrentTexture().get();
  ASSERT_NE(first, nullptr);
  // 30 % of the way over five backgrounds is 1.2, so index 1.
  percent = 30;
  Refresh();
  EXPECT_EQ(ocean->TargetIndex(), 1);
  EXPECT_EQ(Shown("_TextureA"), first);
  ASSERT_NE(Shown("_TextureB"), nullptr);
  EXPECT_NE(Shown("_TextureB"), first);
  Frames(10, 0.02);  // blend 0.6 at 3 per second
  EXPECT_NEAR(ocean->OceanMaterial()->GetFloat("_Blend"), 0.6f, 1e-3);
  // Twenty frames of 0.02 s at 3 per second make 1.2, past the end of the blend. Both slots then
  // hold the new texture, ready for the next fade to start from it.
  Frames(10, 0.02);
  EXPECT_EQ(ocean->CurrentIndex(), 1);
  EXPECT_EQ(Shown("_TextureA"), Shown("_TextureB"));
  EXPECT_NE(Shown("_TextureA"), first);
}

TEST_F(OceanTest, ABlendThatEndsBeforeItsTextureKeepsTheSeaShown) {
  percent = 60;
  // Deliberately not awaited. 60 alone would lead to index 2, so ending on 3 shows that the later
  // request won.
  auto slow = ocean->RefreshBackground();
  // The texture comes from the catalogue at once here; hold the world still to look at
  // the blend running ahead of a load instead: a second request supersedes the first.
  percent = 80;
  auto later = ocean->RefreshBackground();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(later, 10));
  EXPECT_EQ(ocean->TargetIndex(), 3);
  // 0.6 s, well beyond the third of a second that a full blend takes.
  Frames(30, 0.02);
  EXPECT_EQ(ocean->CurrentIndex(), 3);
  EXPECT_NE(Shown("_TextureA"), nullptr);
  EXPECT_EQ(Shown("_TextureA"), Shown("_TextureB"));
}

TEST_F(OceanTest, AResetMidFadeEndsOnTheFirstBackgroundWithoutABlend) {
  engine::Texture* first = ocean->CurrentTexture().get();
  percent = 100;
  Refresh();
  // 0.1 s at 3 per second puts the blend at about 0.3, so the reset arrives in the middle of the
  // fade.
  Frames(5, 0.02);
  auto reset = ocean->ResetOceanAsync();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(reset, 10));
  EXPECT_EQ(ocean->CurrentIndex(), 0);
  EXPECT_EQ(ocean->TargetIndex(), 0);
  EXPECT_EQ(Shown("_TextureA"), first);
  EXPECT_EQ(Shown("_TextureB"), first);
  EXPECT_EQ(ocean->OceanMaterial()->GetFloat("_Blend"), 0.0f);
}

TEST_F(OceanTest, OneBackgroundNeverFades) {
  // With one entry every share maps to index 0, so even 100 % corruption leaves target and current
  // the same.
  ocean->backgrounds.resize(1);
  percent = 100;
  Refresh();
  EXPECT_EQ(ocean->TargetIndex(), 0);
  EXPECT_EQ(ocean->CurrentIndex(), 0);
}

class CloudTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    BuildWorld();
    NewGame(3);
    decal = engine::Scene::FindComponent<CloudDecalPanner>();
    shadows = engine::Scene::FindComponent<CloudShadowPanner>();
    ASSERT_NE(decal, nullptr);
    ASSERT_NE(shadows, nullptr);
  }
  CloudDecalPanner* decal = nullptr;
  CloudShadowPanner* shadows = nullptr;
};

TEST_F(CloudTest, MonthlyChancesFollowTheCorruptionWhileCloudy) {
  int percent = 60;
  CorruptionReading::SetSource([&] { return percent; });
  EXPECT_TRUE(decal->IsCloudy());
  // 0.35 × 0.45 = 0.1575. The lower chance needs both a cloudy sky and a share of at least 60: at
  // 59, or once the sky is clear, the full 0.35 applies. Corruption thus makes clouds linger but
  // does not keep them from returning.
  EXPECT_NEAR(decal->GetMonthlyToggleChance(), 0.1575f, 1e-6);
  percent = 59;
  EXPECT_FLOAT_EQ(decal->GetMonthlyToggleChance(), 0.35f);
  percent = 60;
  decal->SetCloudy(false);
  EXPECT_FLOAT_EQ(decal->GetMonthlyToggleChance(), 0.35f);
  // Seeded: the same seed gives the same months of clouds.
  auto months = [&](std::int32_t seed) {
    // Both start cloudy on every run, so two runs can differ only through their seeds.
    decal->SetCloudy(true);
    shadows->SetCloudy(true);
    decal->Reseed(seed);
    shadows->Reseed(seed + 1);
    std::string seen;
    for (int m = 0; m < 24; ++m) {
      // The month wraps after twelve while the year stays 1960, so the 24 calls go through January
      // to December twice.
      decal->OnMonthChange({1, 1 + m % 12, 1960});
      shadows->OnMonthChange({1, 1 + m % 12, 1960});
      // Two letters per month, a capital for cloudy: Ds is a cloudy decal with dispersed shadows.
      // Comparing the strings compares the whole history and not just the last state.
      seen += decal->IsCloudy() ? 'D' : 'd';
      seen += shadows->IsCloudy() ? 'S' : 's';
    }
    return seen;
  };
  EXPECT_EQ(months(9), months(9));
  EXPECT_NE(months(9), months(10));
}

TEST_F(CloudTest, DriftAndFadesRunOnGameTime) {
  auto* projector = decal->gameObject()->GetComponent<engine::DecalProjector>();
  auto* light = shadows->gameObject()->GetComponent<engine::Light>();
  ASSERT_NE(light->cookie, nullptr);
  Play();
  TimeService::GetWorldTimer()->SetEnabled(false);  // no month may toggle them meanwhile
  engine::Time::SetTimeScale(0);
  const glm::vec2 offset = projector->uvOffset, cookie = light->cookieOffset;
  decal->SetCloudy(false);
  // Two seconds of frames with game time stopped: neither the drift nor the fade just requested
  // may advance.
  Frames(120);
  EXPECT_EQ(projector->uvOffset, offset);
  EXPECT_EQ(light->cookieOffset, cookie);
  EXPECT_EQ(projector->fadeFactor, 1.0f);
  engine::Time::SetTimeScale(1);
  Frames(60 * 6);  // longer than the longest fade
  EXPECT_EQ(projector->fadeFactor, 0.0f);
  EXPECT_NE(projector->uvOffset, offset);
  // The offset wraps into the range from 0 up to but not including 1, so it does not grow with the
  // length of a game.
  EXPECT_GE(projector->uvOffset.x, 0.0f);
  EXPECT_LT(projector->uvOffset.x, 1.0f);
  shadows->SetCloudy(false);
  Frames(60 * 4);
  // After four seconds the dispersal must have arrived at its final size exactly, not merely come
  // close.
  EXPECT_EQ(light->cookieSize, shadows->dispersedCloudSize);
}

// A device that fails every call, as a machine without the platform's bridge would.
class BrokenHaptics : public engine::HapticsBackend {
 public:
  void Vibrate(int) override { throw std::runtime_error("no vibrator"); }
  void VibratePattern(const std::vector<std::int64_t>&) override { throw std::runtime_error("no vibrator"); }
  void Cancel() override { throw std::runtime_error("no vibrator"); }
};

// Runs without a map. The calls are read back as text from the engine's recording backend.
class VibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetStatics();
    VibrationService::Enabled = true;
  }
  void TearDown() override {
    VibrationService::Enabled = true;
    // The backend is global, so a test that installed its own must not pass it on to the next; the
    // same goes for Enabled.
    engine::Haptics::SetBackend(nullptr);
    engine::ResetStatics();
  }
  static std::vector<std::string>& Calls() { return engine::Haptics::recording().calls; }
};

TEST_F(VibrationTest, SearchPatternsKeepTheirCooldownOnGameTime) {
  // The calls come at 0, 0.2, 0.3 and again 0.3 s of game time. The second is too early and the
  // third plays. The fourth is dropped although 60 frames have passed, because the pause added
  // nothing to the cooldown.
  VibrationService::WorldPoliceSearching();
  engine::FrameLoop::RunFrames(10, 0.02);  // 0.2 s
  VibrationService::WorldPoliceSearching();
  engine::FrameLoop::RunFrames(5, 0.02);   // 0.3 s after the first
  VibrationService::WorldPoliceSearching();
  engine::Time::SetTimeScale(0);
  engine::FrameLoop::RunFrames(60, 0.02);  // paused: game time stands still
  VibrationService::WorldPoliceSearching();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"pattern 0,180,50,180,50,220,40,260",
                                               "pattern 0,180,50,180,50,220,40,260"}));
}

TEST_F(VibrationTest, EnabledGovernsTheNamedOnesOnly) {
  VibrationService::Enabled = false;
  VibrationService::Light();
  VibrationService::Success();
  VibrationService::Fail();
  VibrationService::WorldPoliceSearching();
  // Vibrate and Stop pass even while Enabled is off, so a caller that uses them directly has to
  // check the setting itself.
  VibrationService::Vibrate(100);
  VibrationService::Stop();
  VibrationService::Enabled = true;
  VibrationService::Heavy();
  VibrationService::Fail();
  // The first two entries come from the direct calls made while disabled, the last two from Heavy
  // and Fail after enabling. Light, Success, the first Fail and the search pattern leave no trace.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"vibrate 100", "cancel", "vibrate 100", "pattern 0,80,40,80"}));
}

TEST_F(VibrationTest, ADeviceErrorIsLoggedAndGoesNoFurther) {
  BrokenHaptics broken;
  engine::Haptics::SetBackend(&broken);
  engine::LogCapture log;
  EXPECT_NO_THROW(VibrationService::Vibrate(100));
  EXPECT_NO_THROW(VibrationService::Fail());
  EXPECT_NO_THROW(VibrationService::Stop());
  // One warning for each of the three calls, carrying the text of the exception.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no vibrator"), 3u);
}

}  // namespace
}  // namespace graft::testing
