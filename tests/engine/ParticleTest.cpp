/*
 * Particle systems are run frame by frame through FrameLoop, and their counts, states and
 * individual particles are compared with values worked out from rate, lifetime and elapsed time.
 * The fixture resets the engine's static state around each test, and most tests build their system
 * with Make, then call Play before running frames. A separate test compares ParticleRandom with
 * std::mt19937 draw by draw.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStatics(); }
  void TearDown() override { ResetStatics(); }

  // Turning playOnAwake off lets a test finish its settings and start the clock itself with Play.
  // The fixed seed makes the random draws repeat from run to run.
  static ParticleSystem* Make(float rate, float lifetime, bool loop, float duration) {
    auto* ps = GameObject::Create("SmokePillar_1")->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = loop;
    ps->main.duration = duration;
    ps->main.startLifetime = lifetime;
    ps->emission.rateOverTime = rate;
    ps->randomSeed = 7;
    return ps;
  }
};

TEST_F(ParticleTest, CountFollowsRateAndLifetime) {
  auto* ps = Make(20, 1.0f, true, 5);
  ps->Play();
  // 20 per second for 0.5 s gives 10; the tolerance of 1 allows for a particle falling on a frame
  // boundary.
  FrameLoop::RunFrames(30);  // 0.5 s
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  FrameLoop::RunFrames(90);  // steady state: rate x lifetime
  EXPECT_NEAR(ps->particleCount(), 20, 1);
  // Lowering the cap need not kill living particles: the 90 frames last 1.5 s, longer than the 1 s
  // lifetime, so the old ones have died by the check. The lower bound of 4 shows that emission
  // refills up to the cap.
  ps->main.maxParticles = 5;
  FrameLoop::RunFrames(90);
  EXPECT_LE(ps->particleCount(), 5);
  EXPECT_GE(ps->particleCount(), 4);
}

TEST_F(ParticleTest, OneShotEmitsForItsDurationThenStopsWhenTheLastParticleDies) {
  auto* ps = Make(16, 1.5f, false, 0.75f);
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  // 46 frames are 0.767 s, just past the duration, and 16 per second for 0.75 s makes 12
  // particles. None has reached its 1.5 s lifetime yet.
  FrameLoop::RunFrames(46);  // past 0.75 s: emission over
  EXPECT_NEAR(ps->particleCount(), 12, 1);
  EXPECT_FALSE(ps->isEmitting());
  FrameLoop::RunFrames(60);
  EXPECT_TRUE(ps->isPlaying()) << "particles still alive";
  FrameLoop::RunFrames(60);  // 2.25 s: the last one died at 0.75 + 1.5
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, StartDelayPauseStopAndClear) {
  auto* ps = Make(60, 2, true, 5);
  ps->main.startDelay = 0.5f;
  ps->Play();
  FrameLoop::RunFrames(29);
  EXPECT_EQ(ps->particleCount(), 0) << "still in the start delay";
  // 60 frames make 1 s, of which 0.5 s follows the delay: about 30 particles at 60 per second.
  FrameLoop::RunFrames(31);
  EXPECT_GT(ps->particleCount(), 20);

  int before = ps->particleCount();
  Time::SetTimeScale(0);  // the game is paused: particles stand still
  FrameLoop::RunFrames(30);
  EXPECT_EQ(ps->particleCount(), before);
  Time::SetTimeScale(1);

  // Without an argument Stop ends emission only; Stop(true) also removes the living particles, and
  // only then is the system stopped at once.
  ps->Stop();
  FrameLoop::RunFrames(1);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_GT(ps->particleCount(), 0) << "Stop lets living particles run out";
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  // One second outlasts the 0.5 s start delay, so particles appear even if the delay applies
  // again.
  FrameLoop::RunFrames(60);
  EXPECT_GT(ps->particleCount(), 0) << "plays again after a stop";
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, PlayOnAwakeOnlyWhenNotToldOtherwiseBeforeTheFirstFrame) {
  auto* autoPlay = GameObject::Create("A")->AddComponent<ParticleSystem>();
  auto* stopped = GameObject::Create("B")->AddComponent<ParticleSystem>();
  stopped->Stop(true);  // configured as "first stopped and cleared"
  FrameLoop::RunFrames(1);
  EXPECT_TRUE(autoPlay->isPlaying());
  EXPECT_FALSE(stopped->isPlaying());
}

TEST_F(ParticleTest, ShapeVelocityAndWorldSpace) {
  // A 10 s lifetime means none dies in these 0.1 s, and about 100 are emitted. With startSpeed at
  // 0, velocityOverLifetime alone moves them.
  auto* ps = Make(1000, 10, true, 10);
  ps->transform().SetPosition({5, 0, 0});
  ps->main.startSpeed = 0;
  ps->main.simulationSpace = SimulationSpace::World;
  ps->shape.radius = 0.5f;
  ps->velocityOverLifetime.enabled = true;
  ps->velocityOverLifetime.y = {1, 2};
  ps->Play();
  FrameLoop::RunFrames(6);
  ASSERT_GT(ps->particleCount(), 50);
  // World space: moving the emitter leaves the living particles where they are.
  ps->transform().SetPosition({-100, 0, 0});
  for (const auto& p : ps->particles()) {
    glm::vec3 w = ps->WorldPosition(p);
    // 2 is the top of the velocity range, so no particle can have risen further than twice its
    // age.
    float rise = p.age * 2.0f + 1e-4f;
    // Distance is measured from the emitter's old x of 5; particles that followed the move would
    // be about 105 units away.
    EXPECT_LE(glm::length(glm::vec2(w.x - 5, w.z)), 0.5f + 1e-4f);
    EXPECT_GE(w.y, -0.5f);
    EXPECT_LE(w.y, 0.5f + rise);
    EXPECT_GE(p.lifetimeVelocity.y, 1.0f);
    EXPECT_LE(p.lifetimeVelocity.y, 2.0f);
  }
}

TEST_F(ParticleTest, SizeAndColourOverLifetime) {
  Curve grow{{{0, 0.55f}, {0.3f, 1}, {1, 1.8f}}};
  EXPECT_FLOAT_EQ(grow.Evaluate(0), 0.55f);
  // 0.15 is halfway between the keys at 0 and 0.3, so the value is halfway between 0.55 and 1.
  // Past the last key the curve holds its value, and a curve without keys gives 1.
  EXPECT_FLOAT_EQ(grow.Evaluate(0.15f), 0.775f);
  EXPECT_FLOAT_EQ(grow.Evaluate(2), 1.8f);
  EXPECT_FLOAT_EQ(Curve{}.Evaluate(0.5f), 1.0f);
  Gradient fade;
  fade.alphaKeys = {{0, 0}, {0.12f, 0.75f}, {0.75f, 0.5f}, {1, 0}};
  EXPECT_FLOAT_EQ(fade.Evaluate(0).a, 0);
  EXPECT_FLOAT_EQ(fade.Evaluate(0.12f).a, 0.75f);
  // 0.875 lies midway between the keys at 0.75 and 1, so alpha is half of 0.5. With no colour
  // keys, red stays at 1.
  EXPECT_NEAR(fade.Evaluate(0.875f).a, 0.25f, 1e-6);
  EXPECT_EQ(fade.Evaluate(0.5f).r, 1.0f);

  auto* ps = Make(50, 1, true, 5);
  ps->main.startSize = 2;
  ps->main.startColor = Color(1, 0, 0, 1);
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.size = grow;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = fade;
  ps->Play();
  FrameLoop::RunFrames(40);
  ASSERT_GT(ps->particleCount(), 0);
  for (const auto& p : ps->particles()) {
    float t = p.age / p.lifetime;
    // Size is the start size times the curve at the particle's normalised age, so with a start
    // size of 2 it runs from 1.1 at birth towards 3.6.
    EXPECT_NEAR(p.size, 2 * grow.Evaluate(t), 1e-4);
    EXPECT_NEAR(p.color.a, fade.Evaluate(t).a, 1e-4);
    EXPECT_EQ(p.color.g, 0);
  }
}

}  // namespace

// The particles' smaller generator gives exactly the standard one's numbers, through the
// distributions the systems draw with, so every system scatters as it did.
TEST(ParticleRandomTest, GivesTheStandardMersenneTwistersNumbers) {
  for (std::uint32_t seed : {0u, 1u, 5489u, 0x6d2b79f5u, 0xffffffffu}) {
    ParticleRandom small(seed);
    std::mt19937 standard(seed);
    // Each generator has its own distribution object, so neither can pass stored state to the
    // other.
    std::uniform_real_distribution<float> a(-1.0f, 1.0f), b(-1.0f, 1.0f);
    // Each round draws at least twice from each generator, so the run passes the Mersenne
    // Twister's 624-word state several times and covers its regeneration.
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(small(), standard()) << "seed " << seed << ", draw " << i;
      ASSERT_EQ(a(small), b(standard)) << "seed " << seed << ", draw " << i;
    }
  }
  static_assert(sizeof(ParticleRandom) < sizeof(std::mt19937));
}
