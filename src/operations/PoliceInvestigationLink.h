#pragma once
// The beam of a searching chopper: a thin line from the chopper to the leader it searches,
// with 14 glowing particles running along it from the chopper to the leader, each fully
// transparent at both ends. Built at run time on the chopper the first time it searches,
// kept for its later searches, redrawn after all updates while shown.
#include <array>
#include <memory>

#include "engine/render/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class LineRenderer;
class Material;
class Transform;
}  // namespace engine

namespace graft {

class PoliceInvestigationLink : public engine::Component {
 public:
  static constexpr int ParticleCount = 14;
  static constexpr float BeamWidth = 0.035f;
  static constexpr float ParticleSize = 0.085f;
  static constexpr float ParticleSpeed = 0.45f;  // beam lengths per second
  static constexpr float EndpointHeight = 0.35f;
  static constexpr const char* kMaterialName = "Police Investigation Link (Runtime)";

  void Show(engine::Transform* target, engine::Color color);
  void Hide();
  bool IsShown() const;
  engine::GameObject* EffectObject() const { return _effectObject.get(); }
  const std::array<engine::Particle, ParticleCount>& Particles() const { return _particles; }
  // Draws the beam for the game clock `seconds`.
  void UpdateEffect(double seconds);

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void EnsureEffectExists();
  std::array<engine::Particle, ParticleCount> _particles{};
  engine::Handle<engine::GameObject> _target;
  engine::Handle<engine::GameObject> _effectObject;
  engine::Handle<engine::LineRenderer> _line;
  engine::Handle<engine::ParticleSystem> _particleSystem;
  std::shared_ptr<engine::Material> _material;
  engine::Color _color = engine::Color::White();
};

}  // namespace graft
