/*
 * Checks how ColorService writes colours to a renderer and fades them over time. Colours are read
 * back from the renderer's property block, where the service puts them. Frames of 0.1 s make a
 * one-second fade easy to follow, but the call that starts a fade already takes the first step, so
 * elapsed time runs one frame ahead of the frames a test runs. The plain fade uses real time, the
 * fade with emission game time.
 */
#include <gtest/gtest.h>

#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "presentation/ColorService.h"

using namespace graft;
using Color = ColorService::Color;
using engine::FrameLoop;
using engine::Time;

namespace {

class ColorFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetStatics();
    renderer = engine::GameObject::Create("Cuba")->AddComponent<engine::MeshRenderer>();
    FrameLoop::RunFrame(0.1);  // so the first step of a fade sees a known frame
  }
  void TearDown() override { engine::ResetStatics(); }
  Color Base() const { return renderer->propertyBlock().GetVector(ColorService::BaseColorId()); }
  Color Emission() const { return renderer->propertyBlock().GetVector(ColorService::EmissionColorId()); }
  engine::MeshRenderer* renderer = nullptr;
};

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

// The index printed on failure tells which of the four channels is off.
void ExpectNear(const Color& a, const Color& b, float eps = 1e-5f) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], eps) << i;
}

TEST_F(ColorFadeTest, WritesKeepTheBlocksOtherValues) {
  engine::PropertyBlock block;
  // A foreign value in the block: a colour write that replaced the whole block instead of merging
  // into it would lose this.
  block.SetFloat("_Blend", 0.5f);
  renderer->SetPropertyBlock(block);
  ColorService::SetColor(renderer, kRed);
  EXPECT_EQ(Base(), kRed);
  EXPECT_EQ(renderer->propertyBlock().GetFloat("_Blend"), 0.5f);
  ColorService::ApplyBorderVisual(renderer, ColorService::CorruptedProtectedBorder);
  // The border's intensity of 6.25 multiplies all four channels, alpha included.
  EXPECT_EQ(Base(), ColorService::CorruptedProtectedBorder.BaseColor * 6.25f);
  EXPECT_EQ(Emission(), ColorService::CorruptedProtectedBorder.EmissionColor * 6.25f);
  ColorService::SetEmissionAndBase(renderer, kBlue, 2);
  EXPECT_EQ(Base(), kBlue * 2.0f);
  // Emission is a fifth of the scaled base: blue at intensity 2 gives 2 for the base and 0.4 for
  // the emission.
  EXPECT_EQ(Emission(), kBlue * 2.0f * 0.2f);
  ColorService::SetColor(nullptr, kRed);  // skipped
}

TEST_F(ColorFadeTest, RealTimeFadeRunsWhilePausedAndEndsOnItsTarget) {
  Time::SetTimeScale(0);
  auto fade = ColorService::StartFade(renderer, 1.0f, kRed, kBlue);
  ExpectNear(Base(), Color{0.9f, 0, 0.1f, 1});  // the first step, in the call
  // Four more steps bring the elapsed time to 0.5 s, so red and blue are level.
  FrameLoop::RunFrames(4, 0.1);
  ExpectNear(Base(), Color{0.5f, 0, 0.5f, 1});
  FrameLoop::RunFrames(6, 0.1);
  ExpectNear(Base(), kBlue);
  // Extra frames let the task finish; from then on the target must be met exactly, not just
  // nearly.
  FrameLoop::RunFrames(2, 0.1);
  EXPECT_TRUE(fade.IsDone());
  EXPECT_EQ(Base(), kBlue);
}

TEST_F(ColorFadeTest, GameTimeFadesStandStillWhilePaused) {
  auto fade = ColorService::StartFadeWithEmission(renderer, 1.0f, kRed, kBlue, 1.0f, 3.0f);
  Time::SetTimeScale(0);
  // Three seconds of real time pass, three times the fade's length, yet it must not finish.
  FrameLoop::RunFrames(30, 0.1);
  EXPECT_FALSE(fade.IsDone());
  Time::SetTimeScale(1);
  FrameLoop::RunFrames(4, 0.1);  // elapsed 0.5 with the first step
  // Halfway, the colour is half red and half blue and the intensity lies midway between 1 and 3,
  // hence the factor of 2.
  ExpectNear(Base(), Color{0.5f, 0, 0.5f, 1} * 2.0f, 1e-4f);
  ExpectNear(Emission(), Color{0.5f, 0, 0.5f, 1} * 2.0f * 0.2f, 1e-4f);
  FrameLoop::RunFrames(10, 0.1);
  EXPECT_TRUE(fade.IsDone());
  EXPECT_EQ(Base(), kBlue * 3.0f);
  EXPECT_EQ(Emission(), kBlue * 3.0f * 0.2f);
}

TEST_F(ColorFadeTest, BorderFadeStopsWithoutItsEndLookOnceSuperseded) {
  const auto& from = ColorService::DemocraticBorder;
  const auto& to = ColorService::CorruptedBorder;
  bool current = true;
  // The lambda holds current by reference, so the test can supersede the fade while it is running.
  auto fade = ColorService::StartBorderVisualFade(renderer, 1.0f, from, to, [&] { return current; });
  FrameLoop::RunFrames(3, 0.1);
  const Color midway = Base();
  current = false;  // a newer fade took over
  FrameLoop::RunFrames(20, 0.1);
  EXPECT_TRUE(fade.IsDone());
  // Two more seconds would have completed the fade. It ends instead with the colour it had when it
  // was superseded, so it cannot overwrite the newer fade's work.
  EXPECT_EQ(Base(), midway);

  // The same fade without a condition runs to its end and lands exactly on the target look.
  auto full = ColorService::StartBorderVisualFade(renderer, 1.0f, from, to);
  FrameLoop::RunFrames(12, 0.1);
  EXPECT_TRUE(full.IsDone());
  EXPECT_EQ(Base(), to.BaseColor * to.Intensity);
  EXPECT_EQ(Emission(), to.EmissionColor * to.Intensity);
}

TEST_F(ColorFadeTest, ZeroDurationSetsTheEndAtOnceAndAGoneRendererEndsTheFade) {
  Time::SetTimeScale(0);
  auto instant = ColorService::StartFade(renderer, 0, kRed, kBlue);
  // The colour is checked before any frame runs and with time paused, so it must have been set
  // inside the call.
  EXPECT_EQ(Base(), kBlue);
  auto border = ColorService::StartBorderVisualFade(renderer, 0, ColorService::LostBorder, ColorService::AllianceBorder);
  EXPECT_TRUE(border.IsDone());
  EXPECT_EQ(Base(), ColorService::AllianceBorder.BaseColor * 1.05f);
  auto emission = ColorService::StartFadeWithEmission(renderer, 0, kRed, kBlue, 1, 1);
  EXPECT_TRUE(emission.IsDone());
  EXPECT_EQ(Base(), kBlue);

  Time::SetTimeScale(1);
  auto fade = ColorService::StartFade(renderer, 5.0f, kRed, kBlue);
  engine::Scene::Destroy(renderer->gameObject());
  FrameLoop::RunFrames(3, 0.1);
  // Only 0.3 s of the 5 s have passed, so the fade can only have ended because its renderer is
  // gone. The renderer pointer must not be used after this.
  EXPECT_TRUE(fade.IsDone());
  EXPECT_TRUE(ColorService::StartFade(nullptr, 1, kRed, kBlue).IsDone());
  FrameLoop::RunFrames(1, 0.1);
  EXPECT_TRUE(instant.IsDone());
}

}  // namespace
