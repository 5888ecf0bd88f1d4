#pragma once
// The map's smoke, made at run time without authored assets: a ring of red pillars around a
// leader whose country has just become corrupted (more and wider for larger countries), and
// one dark, slow pillar where a building is demolished. The particles and the roots' timed
// destroys run on game time, so a pause freezes the smoke.
#include <memory>
#include <optional>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Material;
class ParticleSystem;
class Texture;
}

namespace graft {

class Country;
class WorldLeader;

struct SmokePillarSettings {
  float sizeT = 0;
  int index = 0;
  std::optional<glm::vec4> colorOverride;
  float duration = 0.75f;
  float lifetimeMin = 1.5f, lifetimeMax = 2.25f;
  float sizeMultiplier = 1;
  float emissionMultiplier = 1;
  int maxParticles = 36;
  float opacityMultiplier = 1;
  float upwardVelocityMultiplier = 1;
  float shapeRadiusMultiplier = 1;
  float noiseStrengthMultiplier = 1;
  bool expandOverLifetime = false;
};

class CorruptionSmokeService {
 public:
  static constexpr float RingLifetime = 3.5f;        // game seconds until a ring's root goes
  static constexpr float DemolitionLifetime = 8.2f;

  // Nothing when either is missing. Gives the ring's root ("CorruptionSmoke_" + format name).
  static engine::GameObject* Play(Country* country, WorldLeader* leader);
  static engine::GameObject* PlayDemolition(const glm::vec3& position);
  // A point over the country on the way from the candidate to the leader, 0.05 above it.
  static glm::vec3 KeepInsideCountry(Country* country, const glm::vec3& leader, const glm::vec3& candidate);
  static engine::ParticleSystem* CreatePillar(engine::GameObject* parent, const glm::vec3& position,
                                              const SmokePillarSettings& settings);
  // Null, with the error logged, while no particle shader exists; the next call tries again.
  static std::shared_ptr<engine::Material> GetSmokeMaterial();
  static std::shared_ptr<engine::Texture> CreateSmokeTexture();
};

}  // namespace graft
