/*
 * Emits, moves, ages and retires particles on the CPU. Update and Simulate both feed Step, which
 * does the work while the system is playing: it uses up the start delay, advances the living,
 * drops the dead, then has Emit add new ones. Play, Pause and Stop steer it through state_ and
 * emitting_, which differ while a stopped system lets its last particles run out. Particles are
 * stored in the simulation space, and WorldPosition converts them when bounds needs world
 * coordinates.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// Systems without a seed of their own take successive values from here. The step added in Draw is
// odd, so the counter passes through all 32-bit values before one repeats.
std::atomic<std::uint32_t> g_nextSeed{0x9e3779b9u};

// A lattice point's share of the hash, mixed with a salt by Hash.
std::uint32_t Cell(int x, int y, int z) {
  // The unsigned casts let negative coordinates wrap, where signed products could overflow.
  return std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ std::uint32_t(z) * 0xcb1ab31fu;
}

float Hash(std::uint32_t cell, int salt) {
  std::uint32_t h = cell ^ std::uint32_t(salt) * 0x165667b1u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low 24 bits fit a float exactly; 0 maps to -1 and 0xffffff to 1.
  return float(h & 0xffffff) / float(0xffffff) * 2.0f - 1.0f;
}

// Smooth value noise in -1..1 with the salts 1, 2 and 3, one per axis: the three share the
// point's cell, its corners and its weights.
glm::vec3 ValueNoise3(const glm::vec3& p) {
  // Rounding down, not towards zero, keeps t in 0..1 on the negative side: -0.25 gives cell -1 and
  // t = 0.75.
  glm::vec3 f = glm::floor(p);
  glm::vec3 t = p - f;
  // Smoothstep has zero slope at 0 and 1, so the drift does not kink where a particle crosses into
  // the next cell.
  t = t * t * (3.0f - 2.0f * t);
  int x = int(f.x), y = int(f.y), z = int(f.z);
  const std::uint32_t corners[8] = {Cell(x, y, z),         Cell(x + 1, y, z),     Cell(x, y + 1, z),
                                    Cell(x + 1, y + 1, z), Cell(x, y, z + 1),     Cell(x + 1, y, z + 1),
                                    Cell(x, y + 1, z + 1), Cell(x + 1, y + 1, z + 1)};
  auto lerp = [](float a, float b, float k) { return a + (b - a) * k; };
  glm::vec3 noise;
  for (int salt = 1; salt <= 3; ++salt) {
    auto h = [&](int corner) { return Hash(corners[corner], salt); };
    float c00 = lerp(h(0), h(1), t.x);
    float c10 = lerp(h(2), h(3), t.x);
    float c01 = lerp(h(4), h(5), t.x);
    float c11 = lerp(h(6), h(7), t.x);
    noise[salt - 1] = lerp(lerp(c00, c10, t.y), lerp(c01, c11, t.y), t.z);
  }
  return noise;
}
}  // namespace

// Keys must be sorted by time. With none the result is 1, which leaves a multiplied size
// unchanged. Keys (0, 0), (0.5, 1), (1, 0) give 0.5 at t = 0.25; beyond the ends the nearest key
// holds.
float Curve::Evaluate(float t) const {
  if (keys.empty()) return 1.0f;
  if (t <= keys.front().x) return keys.front().y;
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].x) {
      float span = keys[i].x - keys[i - 1].x;
      float k = span > 0 ? (t - keys[i - 1].x) / span : 1.0f;
      return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * k;
    }
  return keys.back().y;
}

// Colour and alpha are separate tracks with their own sorted keys. The alpha inside a colour key
// is overwritten at the end; a track without keys gives white or full opacity.
Color Gradient::Evaluate(float t) const {
  Color c = Color::White();
  if (!colorKeys.empty()) {
    if (t <= colorKeys.front().first) {
      c = colorKeys.front().second;
    } else if (t >= colorKeys.back().first) {
      c = colorKeys.back().second;
    } else {
      for (std::size_t i = 1; i < colorKeys.size(); ++i)
        if (t <= colorKeys[i].first) {
          float span = colorKeys[i].first - colorKeys[i - 1].first;
          c = Color::Lerp(colorKeys[i - 1].second, colorKeys[i].second,
                          span > 0 ? (t - colorKeys[i - 1].first) / span : 1.0f);
          break;
        }
    }
  }
  float a = 1.0f;
  if (!alphaKeys.empty()) {
    if (t <= alphaKeys.front().first) {
      a = alphaKeys.front().second;
    } else if (t >= alphaKeys.back().first) {
      a = alphaKeys.back().second;
    } else {
      for (std::size_t i = 1; i < alphaKeys.size(); ++i)
        if (t <= alphaKeys[i].first) {
          float span = alphaKeys[i].first - alphaKeys[i - 1].first;
          float k = span > 0 ? (t - alphaKeys[i - 1].first) / span : 1.0f;
          a = alphaKeys[i - 1].second + (alphaKeys[i].second - alphaKeys[i - 1].second) * k;
          break;
        }
    }
  }
  c.a = a;
  return c;
}

// A fixed range returns without using up a random number, so widening one changes the later draws
// of a seeded system. Seeding comes before that return, so Play's draw of the start delay seeds
// the generator even when the delay is fixed.
float ParticleSystem::Draw(const MinMax& range) {
  if (!seeded_) {
    rng_.seed(randomSeed ? randomSeed : g_nextSeed.fetch_add(0x6d2b79f5u));
    seeded_ = true;
  }
  if (range.min == range.max) return range.min;
  std::uniform_real_distribution<float> d(0.0f, 1.0f);
  return range.min + (range.max - range.min) * d(rng_);
}

void ParticleSystem::Start() {
  // A Play, Pause or Stop made before Start sets controlled_, so playOnAwake does not override it.
  if (main.playOnAwake && !controlled_) Play();
}

void ParticleSystem::Play() {
  controlled_ = true;
  // Resuming keeps the clock, the remaining delay and the part-earned particle.
  if (state_ == State::Paused) {
    state_ = State::Playing;
    return;
  }
  // A system that is only draining gets past this and begins a new cycle, with its living
  // particles kept.
  if (state_ == State::Playing && emitting_) return;
  state_ = State::Playing;
  emitting_ = true;
  time_ = 0;
  emitAccumulator_ = 0;
  delayLeft_ = Draw(main.startDelay);
}

void ParticleSystem::Pause() {
  controlled_ = true;
  if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Stop(bool clear) {
  controlled_ = true;
  emitting_ = false;
  if (clear) particles_.clear();
  // Living particles still run out; the system reads as stopped once they are gone.
  if (particles_.empty()) state_ = State::Stopped;
}

bool ParticleSystem::isEmitting() const { return state_ == State::Playing && emitting_; }

void ParticleSystem::SetParticles(const std::vector<Particle>& particles) {
  // A negative maxParticles counts as zero; as a size it would turn into a huge limit.
  const std::size_t n = std::min(particles.size(), static_cast<std::size_t>(std::max(0, main.maxParticles)));
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::Update() { Step(static_cast<float>(Time::deltaTime())); }

void ParticleSystem::Simulate(float seconds) {
  // Fixed sub-steps so a long warm-up integrates like frames would.
  const float kStep = 1.0f / 60.0f;
  // The last step takes the remainder: 0.04 s runs as two steps of 1/60 and one of about 0.0067.
  // Step ignores them unless the system is playing.
  while (seconds > 0) {
    float dt = std::min(seconds, kStep);
    Step(dt);
    seconds -= dt;
  }
}

void ParticleSystem::Emit(int count) {
  glm::mat4 toWorld = transform().localToWorldMatrix();
  glm::quat rot = transform().rotation();
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  // Particles beyond maxParticles are dropped, not owed: Step has already taken them off its
  // accumulator.
  for (int i = 0; i < count && particleCount() < main.maxParticles; ++i) {
    Particle p;
    glm::vec3 dir(0, 0, 1), offset(0.0f);
    if (shape.enabled) {
      // Uniform inside the sphere: a random direction, radius by the cube root.
      glm::vec3 v;
      // Points of the cube outside the unit ball are rejected, or directions would crowd towards
      // its corners. Tiny vectors are rejected too, as they do not normalise reliably.
      do {
        v = {unit(rng_), unit(rng_), unit(rng_)};
      } while (glm::dot(v, v) > 1.0f || glm::dot(v, v) < 1e-8f);
      dir = glm::normalize(v);
      std::uniform_real_distribution<float> u01(0.0f, 1.0f);
      // An eighth of the ball's volume lies within half its radius, and cbrt(0.125) = 0.5 puts an
      // eighth of the particles there.
      offset = dir * shape.radius * std::cbrt(u01(rng_));
    }
    p.velocity = dir * Draw(main.startSpeed);
    if (main.simulationSpace == SimulationSpace::World) {
      // The offset takes the full matrix, the velocity only the rotation, so scaling the object
      // widens the spawn area without changing speed.
      p.position = glm::vec3(toWorld * glm::vec4(offset, 1.0f));
      p.velocity = rot * p.velocity;
    } else {
      p.position = offset;
    }
    if (velocityOverLifetime.enabled) {
      glm::vec3 v(Draw(velocityOverLifetime.x), Draw(velocityOverLifetime.y), Draw(velocityOverLifetime.z));
      // Stored in the simulation space.
      bool vWorld = velocityOverLifetime.space == SimulationSpace::World;
      bool sWorld = main.simulationSpace == SimulationSpace::World;
      if (sWorld && !vWorld) v = rot * v;
      if (!sWorld && vWorld) v = glm::inverse(rot) * v;
      p.lifetimeVelocity = v;
    }
    // The floor keeps Step's age / lifetime from dividing by zero.
    p.lifetime = std::max(Draw(main.startLifetime), 1e-4f);
    p.startSize = p.size = Draw(main.startSize);
    p.rotation = Draw(main.startRotation);
    std::uniform_real_distribution<float> u01(0.0f, 1.0f);
    p.startColor = p.color = Color::Lerp(main.startColor.min, main.startColor.max, u01(rng_));
    // Shifts this particle's place in the noise field, so neighbours drift apart.
    p.noiseSeed = u01(rng_) * 100.0f;
    if (sizeOverLifetime.enabled) p.size = p.startSize * sizeOverLifetime.size.Evaluate(0);
    if (colorOverLifetime.enabled) p.color = p.startColor * colorOverLifetime.color.Evaluate(0);
    particles_.push_back(p);
  }
}

void ParticleSystem::Step(float dt) {
  if (state_ != State::Playing || dt <= 0) return;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // The time left after the delay is still simulated: 0.01 s of delay against a 0.016 s step
    // leaves 0.006 s.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  // Age and move the living particles first; new ones start at age 0 this frame.
  noiseTime_ += dt;
  for (auto& p : particles_) {
    p.age += dt;
    p.position += (p.velocity + p.lifetimeVelocity) * dt;
    if (noise.enabled && noise.strength != 0) {
      glm::vec3 q = p.position * noise.frequency + glm::vec3(noiseTime_ * noise.scrollSpeed + p.noiseSeed);
      glm::vec3 drift = ValueNoise3(q);
      p.position += drift * noise.strength * dt;
    }
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.Evaluate(t) : p.startSize;
    p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(t) : p.startColor;
  }
  // Runs before Emit so the dead free their room under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    float before = time_;
    time_ += dt;
    float active = dt;
    if (!main.loop && time_ >= main.duration) {
      // The final step of a one-shot emits only for the time within its duration: 5 s reached from
      // 4.99 s counts 0.01 s, however long the step is.
      active = std::max(0.0f, main.duration - before);
      emitting_ = false;
    } else if (main.loop && main.duration > 0 && time_ >= main.duration) {
      time_ = std::fmod(time_, main.duration);
    }
    if (emission.enabled) {
      // The rate is the middle of its range, not a random draw.
      float rate = (emission.rateOverTime.min + emission.rateOverTime.max) * 0.5f;
      emitAccumulator_ += rate * active;
      // Whole particles are emitted and the fraction carries over: at 10 per second and 1/60 s
      // steps, about 0.167 builds up per step, so one appears roughly every sixth.
      int n = static_cast<int>(emitAccumulator_);
      emitAccumulator_ -= float(n);
      Emit(n);
    }
  }
  // Checked after Emit, so a one-shot whose last step emitted stays playing until those particles
  // die.
  if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (main.simulationSpace == SimulationSpace::World) return p.position;
  // Converted at the time of asking, so locally simulated particles follow the object as it moves.
  return transform().TransformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return Renderer::bounds();
  // Starts at the first particle, since a default box would pull in the world origin.
  Bounds b{WorldPosition(particles_[0]), glm::vec3(0.0f)};
  for (auto& p : particles_) {
    glm::vec3 w = WorldPosition(p);
    b.Encapsulate(Bounds{w, glm::vec3(p.size * 0.5f)});
  }
  return b;
}

}  // namespace engine
