/*
 * Draws a line and a row of particles from this component's object to a target, both ends lifted
 * by the same height. Show stores the colour and target, builds the effect child if it is absent
 * and draws at once; LateUpdate then redraws from the current positions while the effect is
 * active. Particle positions come from the clock alone, so no motion state is carried from frame
 * to frame.
 */
#include "operations/PoliceInvestigationLink.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

namespace graft {

void PoliceInvestigationLink::EnsureEffectExists() {
  if (_effectObject) return;
  auto* effect = engine::GameObject::Create("Investigation Link", gameObject());
  _effectObject = effect;
  auto shader = engine::Shader::Find("Sprites/Default");
  if (!shader) shader = engine::Shader::Get(engine::ShaderKind::ParticlesUnlit);  // unlit and blended
  _material = std::make_shared<engine::Material>(shader, kMaterialName);
  auto* line = effect->AddComponent<engine::LineRenderer>();
  line->useWorldSpace = true;
  line->SetPositionCount(2);
  line->startWidth = line->endWidth = BeamWidth;
  line->SetSharedMaterial(_material);
  _line = line;
  auto* ps = effect->AddComponent<engine::ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.loop = false;
  ps->main.simulationSpace = engine::SimulationSpace::World;
  ps->main.maxParticles = ParticleCount;
  ps->emission.enabled = false;
  ps->SetSharedMaterial(_material);
  _particleSystem = ps;
}

void PoliceInvestigationLink::Show(engine::Transform* target, engine::Color color) {
  _color = color;
  if (!target) {
    Hide();
    return;
  }
  _target = target->gameObject();
  EnsureEffectExists();
  _effectObject->SetActive(true);
  // Drawing here replaces the positions left from an earlier target before the next LateUpdate.
  UpdateEffect(engine::Time::time());
}

void PoliceInvestigationLink::Hide() {
  _target.Reset();
  if (auto* effect = _effectObject.get()) effect->SetActive(false);
}

bool PoliceInvestigationLink::IsShown() const { return _effectObject && _effectObject->activeSelf(); }

void PoliceInvestigationLink::UpdateEffect(double seconds) {
  engine::GameObject* target = _target.get();
  if (!target) return;
  const glm::vec3 up(0, EndpointHeight, 0);
  const glm::vec3 a = transform().position() + up;
  const glm::vec3 b = target->transform().position() + up;
  if (auto* line = _line.get()) {
    engine::Color c = _color;
    c.a = 0.45f;
    line->startColor = line->endColor = c;
    line->SetPositions({a, b});
  }
  constexpr float kPi = 3.14159265358979f;
  for (int i = 0; i < ParticleCount; ++i) {
    // Spaces the particles evenly and wraps them. At 2 seconds the first has raw 0.9, and particle
    // 7 has 0.9 + 0.5 = 1.4, which wraps to 0.4 of the way.
    const double raw = seconds * ParticleSpeed + static_cast<double>(i) / ParticleCount;
    const float d = std::clamp(static_cast<float>(raw - std::floor(raw)), 0.0f, 1.0f);
    engine::Particle& p = _particles[static_cast<std::size_t>(i)];
    p.position = a + (b - a) * d;
    p.velocity = glm::vec3(0.0f);
    // Alpha follows half a sine wave: 0 at either end and 0.9 at d = 0.5.
    p.startColor = {_color.r, _color.g, _color.b, std::sin(kPi * d) * 0.9f};
    p.color = p.startColor;
    p.startSize = p.size = ParticleSize;
    p.lifetime = 1;
    p.age = 0;
  }
  if (auto* ps = _particleSystem.get()) ps->SetParticles({_particles.begin(), _particles.end()});
}

void PoliceInvestigationLink::LateUpdate() {
  if (!IsShown() || !_effectObject->activeInHierarchy()) return;
  // UpdateEffect returns early without a target, so the last drawn beam would stay visible if it
  // were not hidden here.
  if (!_target) {
    Hide();
    return;
  }
  UpdateEffect(engine::Time::time());
}

void PoliceInvestigationLink::OnDestroy() { _material.reset(); }

}  // namespace graft
