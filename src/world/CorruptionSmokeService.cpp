/*
 * Builds short-lived smoke from particle systems set up in code. Play and PlayDemolition each make
 * a root object, fill in SmokePillarSettings, hang pillars under the root through CreatePillar and
 * schedule the root's destruction. Play first passes each spot through KeepInsideCountry so that
 * the ring stays over the country's pieces. All pillars share one material, made on first use
 * together with its texture.
 */
#include "world/CorruptionSmokeService.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/core/Statics.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "leaders/WorldLeader.h"
#include "presentation/ColorService.h"
#include "world/Country.h"
#include "core/records/CountryData.h"
#include "world/CountryService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
constexpr float kPi = 3.14159265358979f;

struct SmokeState {
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::Texture> texture;
};
engine::StaticState<SmokeState> g_smoke;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

engine::GameObject* CorruptionSmokeService::Play(Country* country, WorldLeader* leader) {
  if (!country || !leader || !country->data) return nullptr;
  const std::string& name = country->data->formatName;
  // The scale factor is mapped so that 0.4 or less gives 0 and 1.0 or more gives 1. A factor of
  // 0.7 gives t = 0.5, hence 14 pillars, within a range of 10 to 18.
  const float t = Clamp01((WorldService::GetScaleFactorComparedToOtherCountries(name) - 0.4f) / 0.6f);
  const int n = static_cast<int>(std::nearbyint(10.0f + 8.0f * t));
  auto* root = engine::GameObject::Create("CorruptionSmoke_" + name);
  const glm::vec3 p = leader->transform().position();
  const float step = 360.0f / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    // The pillars are spaced evenly and then shifted by up to 18 degrees either way, so the ring
    // looks irregular. With 18 pillars the step is only 20 degrees, so neighbours can swap places.
    const float angle = (step * static_cast<float>(i) + engine::Random::Range(-18.0f, 18.0f)) * kPi / 180.0f;
    const glm::vec3 dir(std::sin(angle), 0.0f, std::cos(angle));  // forward (0, 0, 1) turned about up
    const float r = engine::Random::Range(0.55f, 1.0f);
    // The distance from the leader is 0.47 to 0.85 for t = 0 and 1.32 to 2.4 for t = 1.
    const glm::vec3 candidate = p + dir * (0.85f + 1.55f * t) * r;
    SmokePillarSettings settings;
    settings.sizeT = t;
    settings.index = i;
    CreatePillar(root, KeepInsideCountry(country, p, candidate), settings);
  }
  // The root must outlast its pillars: with the default settings the longest delay, emission and
  // particle life add up to 0.15 + 0.75 + 2.25 = 3.15 seconds, under the 3.5 allowed. Raise the
  // lifetime constant if those settings grow.
  engine::Scene::Destroy(root, RingLifetime);
  return root;
}

// There is no country to measure here, so the size is fixed at 0.7. That gives 21.6 particles a
// second, doubled to 43.2, or about 119 over 2.75 seconds, which just fits the cap of 120. The
// longest run is 0.15 + 2.75 + 4.4 = 7.3 seconds, within DemolitionLifetime.
engine::GameObject* CorruptionSmokeService::PlayDemolition(const glm::vec3& position) {
  auto* root = engine::GameObject::Create("DemolitionSmoke");
  SmokePillarSettings s;
  s.sizeT = 0.7f;
  s.colorOverride = glm::vec4(0.16f, 0.16f, 0.16f, 1.0f);
  s.duration = 2.75f;
  s.lifetimeMin = 3.4f;
  s.lifetimeMax = 4.4f;
  s.sizeMultiplier = 1.45f;
  s.emissionMultiplier = 2;
  s.maxParticles = 120;
  s.opacityMultiplier = 0.82f;
  s.upwardVelocityMultiplier = 0.85f;
  s.shapeRadiusMultiplier = 0.4f;
  s.noiseStrengthMultiplier = 0;
  s.expandOverLifetime = true;
  // The small lift is added here because this path does not go through KeepInsideCountry, which
  // adds the same 0.05.
  CreatePillar(root, position + glm::vec3(0, 0.05f, 0), s);
  engine::Scene::Destroy(root, DemolitionLifetime);
  return root;
}

glm::vec3 CorruptionSmokeService::KeepInsideCountry(Country* country, const glm::vec3& leader,
                                                    const glm::vec3& candidate) {
  glm::vec3 taken = leader;
  if (country && country->data) {
    for (int k = 0; k < 4; ++k) {
      const glm::vec3 q = candidate + (leader - candidate) * (0.25f * static_cast<float>(k));
      if (CountryService::IsAboveCountryPieces(country->data->formatName, q)) {
        taken = q;
        break;
      }
    }
  }
  return taken + glm::vec3(0, 0.05f, 0);
}

engine::ParticleSystem* CorruptionSmokeService::CreatePillar(engine::GameObject* parent, const glm::vec3& position,
                                                             const SmokePillarSettings& s) {
  const float t = Clamp01(s.sizeT);
  const glm::vec4 c = s.colorOverride.value_or(ColorService::CorruptedColor);
  auto* pillar = engine::GameObject::Create("SmokePillar_" + std::to_string(s.index + 1));
  pillar->SetParent(parent, true);
  // The position is a world position, so it is set after parenting.
  pillar->transform().SetPosition(position);
  auto* ps = pillar->AddComponent<engine::ParticleSystem>();
  // The system is stopped while it is being configured and started by Play at the end, so no
  // particle appears with half the settings.
  ps->Stop(true);
  auto& main = ps->main;
  main.playOnAwake = false;
  main.loop = false;
  main.duration = s.duration;
  main.startDelay = engine::Random::Range(0.0f, 0.15f);
  main.startLifetime = {s.lifetimeMin, s.lifetimeMax};
  // Particles get no speed of their own; their rise comes from the velocity module below.
  main.startSpeed = 0.0f;
  main.startRotation = {0.0f, 2.0f * kPi};
  main.startSize = {(0.025f + 0.02f * t) * s.sizeMultiplier, (0.06f + 0.04f * t) * s.sizeMultiplier};
  // Each particle starts between a dark shade, 45% of the colour but more opaque, and the full
  // colour, which gives the pillar some depth.
  main.startColor = {engine::Color(0.45f * c.r, 0.45f * c.g, 0.45f * c.b, 0.8f * s.opacityMultiplier),
                     engine::Color(c.r, c.g, c.b, 0.65f * s.opacityMultiplier)};
  main.simulationSpace = engine::SimulationSpace::World;
  main.maxParticles = s.maxParticles;
  ps->emission.rateOverTime = (16.0f + 8.0f * t) * s.emissionMultiplier;
  ps->shape.radius = (0.025f + 0.035f * t) * s.shapeRadiusMultiplier;
  auto& velocity = ps->velocityOverLifetime;
  velocity.enabled = true;
  velocity.x = 0.0f;
  velocity.y = {(0.36f + 0.12f * t) * s.upwardVelocityMultiplier, (0.52f + 0.16f * t) * s.upwardVelocityMultiplier};
  velocity.z = 0.0f;
  // A multiplier of 0, as for demolition, switches the noise off entirely, so that pillar rises
  // straight.
  ps->noise.enabled = s.noiseStrengthMultiplier > 0;
  ps->noise.strength = (0.08f + 0.1f * t) * s.noiseStrengthMultiplier;
  ps->noise.frequency = 0.35f;
  if (s.expandOverLifetime) {
    // Particles begin at 55% of their size, reach full size at 30% of their life and end at 180%,
    // so the smoke spreads as it thins.
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size.keys = {{0.0f, 0.55f}, {0.3f, 1.0f}, {1.0f, 1.8f}};
  }
  ps->colorOverLifetime.enabled = true;
  // White keys leave the start colour as it is; only the alpha keys below change the look, fading
  // each particle in and out so that none pops up or vanishes abruptly.
  ps->colorOverLifetime.color.colorKeys = {{0.0f, engine::Color::White()}, {1.0f, engine::Color::White()}};
  ps->colorOverLifetime.color.alphaKeys = {{0.0f, 0.0f}, {0.12f, 0.75f}, {0.75f, 0.5f}, {1.0f, 0.0f}};
  // Without a material the pillar is still created and played, so callers get their objects either
  // way.
  if (auto material = GetSmokeMaterial()) ps->SetSharedMaterial(material);
  ps->sortingOrder = 5;
  ps->Play();
  return ps;
}

std::shared_ptr<engine::Material> CorruptionSmokeService::GetSmokeMaterial() {
  auto& s = *g_smoke;
  if (s.material) return s.material;
  auto shader = engine::Shader::Find("Particles/Unlit");
  if (!shader) {
    engine::Log::Error("Corruption smoke shader is missing from the build.");
    return nullptr;
  }
  auto material = std::make_shared<engine::Material>(shader, "Runtime Corruption Smoke");
  s.texture = CreateSmokeTexture();
  // Shaders name their main texture differently, so each property is set only where the shader has
  // it.
  if (material->HasProperty("_BaseMap")) material->SetTexture("_BaseMap", s.texture);
  if (material->HasProperty("_MainTex")) material->SetTexture("_MainTex", s.texture);
  material->SetTransparent(true);
  material->renderQueue = engine::render_queue::kTransparent;
  if (material->HasProperty("_Surface")) material->SetFloat("_Surface", 1.0f);
  // Depth writing is off so that overlapping soft particles blend instead of cutting each other
  // out.
  if (material->HasProperty("_ZWrite")) material->SetFloat("_ZWrite", 0.0f);
  material->EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
  // The material is stored only once it is complete; the early return above leaves nothing behind,
  // which is what lets a later call try again.
  s.material = material;
  return material;
}

std::shared_ptr<engine::Texture> CorruptionSmokeService::CreateSmokeTexture() {
  constexpr int kSize = 64;
  auto texture = engine::Texture::Create(kSize, kSize, "Runtime Smoke Soft Circle");
  texture->filterLinear = true;
  texture->wrapRepeat = false;
  auto& pixels = texture->MutablePixels();
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Half a pixel is added to measure from pixel centres, which makes the image symmetric:
      // pixels 31 and 32 lie at about -0.008 and +0.008.
      const float u = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
      const float v = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
      const float d = std::min(1.0f, std::sqrt(u * u + v * v));
      const float smooth = 3 * d * d - 2 * d * d * d;
      const float alpha = 1.0f - (0.12f + 0.36f * smooth);
      // Each pixel takes four bytes, row by row, so x = 1, y = 2 starts at (2 * 64 + 1) * 4 = 516.
      // The colour is plain white, leaving the tint to the particles.
      const std::size_t i = (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
      pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
      pixels[i + 3] = static_cast<std::uint8_t>(std::nearbyint(alpha * 255.0f));
    }
  }
  return texture;
}

}  // namespace graft
