#pragma once
// Particle systems configured in code. Simulated on game time in Update (nothing moves
// while the game is paused) and drawn as camera-facing quads with the renderer's material
// (normally a "Particles/Unlit" material whose _BaseMap is the particle's sprite).
//
//   auto* ps = obj->AddComponent<engine::ParticleSystem>();
//   ps->main.duration = 0.75f;  ps->main.loop = false;
//   ps->main.startLifetime = {1.5f, 2.25f};
//   ps->emission.rateOverTime = 16;
//   ps->shape.radius = 0.03f;
//   ps->Play();
//
// Life of a system: Play starts it (after main.startDelay); it emits for main.duration
// seconds, again and again when looping; Stop ends the emission (the living particles run
// out, or go at once with Stop(true)); a non-looping system stops by itself once its
// duration is over and its last particle has died. Clear removes the living particles.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

// A value that is either constant (min == max) or drawn uniformly between two constants.
struct MinMax {
  float min = 0, max = 0;
  constexpr MinMax() = default;
  constexpr MinMax(float constant) : min(constant), max(constant) {}  // NOLINT: implicit like a float
  constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// A colour that is either constant or a blend between two colours at a random point.
struct MinMaxColor {
  Color min = Color::White(), max = Color::White();
  MinMaxColor() = default;
  MinMaxColor(const Color& constant) : min(constant), max(constant) {}  // NOLINT
  MinMaxColor(const Color& lo, const Color& hi) : min(lo), max(hi) {}
};

// A piecewise-linear curve of (time 0..1, value) keys; a curve without keys is 1.
struct Curve {
  std::vector<glm::vec2> keys;
  float Evaluate(float t) const;
};

// Colour keys and alpha keys over 0..1, each piecewise linear; no keys: white, alpha 1.
struct Gradient {
  std::vector<std::pair<float, Color>> colorKeys;  // alpha of these colours is ignored
  std::vector<std::pair<float, float>> alphaKeys;
  Color Evaluate(float t) const;
};

enum class SimulationSpace : std::uint8_t { Local, World };

struct Particle {
  glm::vec3 position{0.0f};  // in the simulation space
  glm::vec3 velocity{0.0f};  // start velocity
  glm::vec3 lifetimeVelocity{0.0f};  // the velocity-over-lifetime draw of this particle
  float age = 0, lifetime = 1;
  float startSize = 1, size = 1;
  float rotation = 0;  // radians
  Color startColor = Color::White(), color = Color::White();
  float noiseSeed = 0;
};

// The standard 32-bit Mersenne twister (the same numbers as std::mt19937) with its state in
// 32-bit words: std::mt19937 keeps it in 64-bit ones, 5 KB a system where 2.5 KB do.
using ParticleRandom = std::mersenne_twister_engine<std::uint32_t, 32, 624, 397, 31, 0x9908b0dfu, 11, 0xffffffffu, 7,
                                                    0x9d2c5680u, 15, 0xefc60000u, 18, 1812433253u>;

class ParticleSystem : public Renderer {
 public:
  struct Main {
    float duration = 5.0f;
    bool loop = true;
    MinMax startDelay = 0.0f;
    MinMax startLifetime = 5.0f;
    MinMax startSpeed = 5.0f;
    MinMax startSize = 1.0f;
    MinMax startRotation = 0.0f;  // radians
    MinMaxColor startColor;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;  // plays before its first frame unless told otherwise by then
  } main;
  struct Emission {
    bool enabled = true;
    MinMax rateOverTime = 10.0f;  // particles per second (the mean of min and max)
  } emission;
  // Particles start at a random point inside a sphere and fly outwards from its centre.
  struct Shape {
    bool enabled = true;
    float radius = 1.0f;
  } shape;
  struct VelocityOverLifetime {
    bool enabled = false;
    MinMax x, y, z;  // drawn once per particle, added to its start velocity
    SimulationSpace space = SimulationSpace::Local;
  } velocityOverLifetime;
  // A smooth random drift: each particle moves by up to `strength` units per second along
  // a field that changes over `1 / frequency` units.
  struct Noise {
    bool enabled = false;
    float strength = 1.0f;
    float frequency = 0.5f;
    float scrollSpeed = 0.0f;
  } noise;
  struct SizeOverLifetime {
    bool enabled = false;
    Curve size;
  } sizeOverLifetime;
  struct ColorOverLifetime {
    bool enabled = false;
    Gradient color;
  } colorOverLifetime;

  void Play();
  void Pause();
  // Ends the emission; with `clear` the living particles go too.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Replaces the living particles with these (at most maxParticles): a system driven by its
  // owner instead of emitting.
  void SetParticles(const std::vector<Particle>& particles);
  // Runs `seconds` of simulation at once (tests, and warming a system up).
  void Simulate(float seconds);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds since the current cycle began (after the start delay).
  float time() const { return time_; }
  std::uint32_t randomSeed = 0;  // 0: a seed of its own per system

  Bounds bounds() const override;
  // Position of a particle in the world, whatever the simulation space.
  glm::vec3 WorldPosition(const Particle& p) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  enum class State { Stopped, Playing, Paused };
  void Step(float dt);
  void Emit(int count);
  float Draw(const MinMax& range);

  State state_ = State::Stopped;
  bool emitting_ = false;
  float delayLeft_ = 0;
  float time_ = 0;
  float emitAccumulator_ = 0;
  float noiseTime_ = 0;
  std::vector<Particle> particles_;
  ParticleRandom rng_;
  bool seeded_ = false;
  bool controlled_ = false;  // Play/Stop/Pause was called: playOnAwake no longer applies
};

}  // namespace engine
