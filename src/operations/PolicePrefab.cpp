/*
 * Builds the police chopper, its three tier models and the bullet tracer from simple parts, and
 * registers their builders as asset templates. The chopper root carries the logic, tap collider,
 * gun and vanish pose, while a tier model is a separate object with its own animator and rotors.
 * Code and models are joined by names: animator states, rotor objects and the "PoliceHolder"
 * prefix must match between the builders and the two pose components. EnsureRegistered has to run
 * before a template is loaded.
 */
#include "operations/PolicePrefab.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "operations/Police.h"
#include "operations/PoliceGun.h"
#include "operations/PoliceInteract.h"
#include "operations/PoliceService.h"
#include "presentation/ModelParts.h"

namespace graft {
namespace {
using engine::GameObject;

struct PrefabState {
  bool registered = false;
};
engine::StaticState<PrefabState> g_prefab;

struct TierLook {
  engine::Color body, trim;
};
// Indexed by tier - 1, so BuildTier needs a tier from 1 to 3.
constexpr TierLook kTiers[3] = {
    {{0.86f, 0.89f, 0.94f, 1}, {0.16f, 0.36f, 0.78f, 1}},  // white with a blue band
    {{0.13f, 0.27f, 0.62f, 1}, {0.92f, 0.92f, 0.95f, 1}},  // police blue
    {{0.12f, 0.13f, 0.15f, 1}, {0.85f, 0.18f, 0.16f, 1}},  // black with red, armed
};
constexpr engine::Color kGlass{0.55f, 0.8f, 0.95f, 1};
constexpr engine::Color kRotor{0.2f, 0.2f, 0.22f, 1};
constexpr float kModelScale = 1.6f;

// The rise and shrink of "disappear" on the chopper, over its tier model.
class PoliceVanishPose : public engine::Component {
 protected:
  void LateUpdate() override {
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    if (!animator || animator->currentStateName() != "disappear") return;
    // Capped at 1 so that the pose holds its end values if the state's time runs on.
    const float t = std::fmin(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
    // Halfway through, t = 0.5 gives the root a scale of 0.5 and the model a local height of 0.6.
    // The outer fmax keeps the scale from going negative.
    gameObject()->transform().SetLocalScale(glm::vec3(std::fmax(0.0f, 1.0f - t)));
    // Matches part of the name because the tier number follows the prefix, and leaves other
    // children such as "Gun" where they are.
    for (GameObject* child : gameObject()->children())
      if (child->name().find("PoliceHolder") != std::string::npos) child->transform().SetLocalPosition({0, 1.2f * t, 0});
  }
};

// Spins the rotors the model's animator asks for, on game time.
class RotorSpin : public engine::Component {
 public:
  float degreesPerSecond = 900;

 protected:
  void Update() override {
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    if (!animator) return;
    // Scaled by frame time, so the speed does not depend on the frame rate: a frame of 1/60 second
    // turns a rotor by 15 degrees.
    const float step = degreesPerSecond * static_cast<float>(engine::Time::deltaTime());
    // BuildTier starts both flags as false, so the rotors stand still until one is set on the
    // model's animator.
    const bool single = animator->GetBool("hasSingleAndBackRotor");
    const bool twin = animator->GetBool("hasDoubleRotors");
    Spin("MainRotor", single, {0, step, 0});
    Spin("TailRotor", single, {step, 0, 0});
    Spin("FrontRotor", twin, {0, step, 0});
    // Turns against the front rotor, as on a real twin-rotor helicopter.
    Spin("BackRotor", twin, {0, -step, 0});
  }

 private:
  void Spin(const char* name, bool on, glm::vec3 degrees) {
    if (!on) return;
    if (GameObject* rotor = gameObject()->Find(name)) {
      auto& tr = rotor->transform();
      // Multiplying on the right turns the rotor about its own axes, on top of the rotation it
      // already has, so no angle needs to be stored.
      tr.SetLocalRotation(tr.localRotation() * engine::Transform::EulerToQuat(degrees));
    }
  }
};

// Lays two thin boxes crosswise through the hub's centre. They are children of the hub, so turning
// the hub turns both.
void Blades(GameObject* hub, float length) {
  ModelParts::Part("BladeA", hub, {0, 0, 0}, {length, 0.012f, 0.05f}, PartShape::Box, kRotor);
  ModelParts::Part("BladeB", hub, {0, 0, 0}, {0.05f, 0.012f, length}, PartShape::Box, kRotor);
}

GameObject* BuildTier(GameObject* parent, int tier) {
  const TierLook& look = kTiers[tier - 1];
  auto* root = GameObject::Create(engine::Format("PoliceHolder_Tier{0}", tier), parent);
  auto* animator = root->AddComponent<engine::Animator>();
  animator->AddState(engine::Animator::State{"fly", 1.0f, true, {}, ""});
  animator->SetDefaultState("fly");
  animator->SetBool("hasSingleAndBackRotor", false);
  animator->SetBool("hasDoubleRotors", false);
  root->AddComponent<RotorSpin>();
  // Big enough to read at the map's widest zoom; the higher tiers a little bigger.
  const float size = kModelScale * (1.0f + 0.12f * static_cast<float>(tier - 1));
  auto* body = ModelParts::Part("Body", root, {0, 0, 0}, glm::vec3(0.32f, 0.28f, 0.5f) * size, PartShape::Sphere, look.body);
  (void)body;
  ModelParts::Part("Band", root, {0, -0.02f * size, 0}, glm::vec3(0.33f, 0.06f, 0.46f) * size, PartShape::Box, look.trim);
  ModelParts::Part("Glass", root, glm::vec3(0, 0.04f, 0.17f) * size, glm::vec3(0.22f, 0.14f, 0.16f) * size,
                   PartShape::Sphere, kGlass);
  ModelParts::Part("TailBoom", root, glm::vec3(0, 0.04f, -0.42f) * size, glm::vec3(0.07f, 0.07f, 0.45f) * size,
                   PartShape::Box, look.body);
  ModelParts::Part("Fin", root, glm::vec3(0, 0.11f, -0.62f) * size, glm::vec3(0.02f, 0.14f, 0.08f) * size,
                   PartShape::Box, look.trim);
  // The sign of side mirrors one skid and strut across the middle of the body.
  for (float side : {-1.0f, 1.0f}) {
    ModelParts::Part(side < 0 ? "SkidL" : "SkidR", root, glm::vec3(0.13f * side, -0.19f, 0) * size,
                     glm::vec3(0.025f, 0.025f, 0.48f) * size, PartShape::Box, kRotor);
    ModelParts::Part(side < 0 ? "StrutL" : "StrutR", root, glm::vec3(0.11f * side, -0.15f, 0) * size,
                     glm::vec3(0.02f, 0.08f, 0.02f) * size, PartShape::Box, kRotor);
  }
  if (tier < 3) {
    auto* mast = ModelParts::Part("Mast", root, glm::vec3(0, 0.16f, 0) * size, glm::vec3(0.03f, 0.06f, 0.03f) * size,
                                  PartShape::Cylinder, kRotor);
    (void)mast;
    // The hub keeps a scale of 1 because its scale would also stretch the blades, whose length
    // already includes size.
    Blades(ModelParts::Part("MainRotor", root, glm::vec3(0, 0.2f, 0) * size, glm::vec3(1.0f)), 0.9f * size);
    Blades(ModelParts::Part("TailRotor", root, glm::vec3(0.05f, 0.08f, -0.64f) * size, glm::vec3(1.0f)), 0.18f * size);
  } else {
    ModelParts::Part("Gunpod", root, glm::vec3(0, -0.12f, 0.2f) * size, glm::vec3(0.05f, 0.05f, 0.22f) * size,
                     PartShape::Cylinder, kRotor);
    Blades(ModelParts::Part("FrontRotor", root, glm::vec3(0, 0.22f, 0.16f) * size, glm::vec3(1.0f)), 0.75f * size);
    // The hubs are 0.66 apart along the body, but two blades of 0.75 reach 0.375 each, 0.75
    // together, so their circles overlap. Setting this rotor 0.04 higher keeps the blades from
    // crossing.
    Blades(ModelParts::Part("BackRotor", root, glm::vec3(0, 0.26f, -0.5f) * size, glm::vec3(1.0f)), 0.75f * size);
  }
  return root;
}

GameObject* BuildPolice(GameObject* parent) {
  auto* root = GameObject::Create("Police", parent);
  root->AddComponent<Police>();
  auto* collider = root->AddComponent<engine::BoxCollider>();
  collider->center = {0, 0, 0};
  // Comes to 1.12 by 0.8 by 1.76, well beyond the drawn body, which makes the chopper easier to
  // tap. It is the same for all tiers.
  collider->size = glm::vec3(0.7f, 0.5f, 1.1f) * kModelScale;
  auto* animator = root->AddComponent<engine::Animator>();
  animator->AddState(engine::Animator::State{"fly", 1.0f, true, {}, ""});
  // PoliceVanishPose compares against this state name. The state does not loop, so the chopper
  // shrinks once.
  animator->AddState(engine::Animator::State{"disappear", Police::kVanishSeconds, false, {}, ""});
  animator->SetDefaultState("fly");
  root->AddComponent<PoliceVanishPose>();
  root->AddComponent<PoliceInteract>();
  auto* gun = GameObject::Create("Gun", root);
  gun->transform().SetLocalPosition({0, -0.12f, 0.2f});
  auto* reach = gun->AddComponent<engine::SphereCollider>();
  // As a trigger, the sphere reports what it touches without pushing it away.
  reach->SetTrigger(true);
  reach->radius = PolicePrefab::kGunReach;
  reach->triggerLayerMask = engine::Layers::GetMask({"Building"});  // the land under it is no target
  gun->AddComponent<PoliceGun>();
  return root;
}

GameObject* BuildTracer(GameObject* parent) {
  auto* root = GameObject::Create("BulletTracer", parent);
  auto* line = root->AddComponent<engine::LineRenderer>();
  line->useWorldSpace = true;
  line->startWidth = 0.025f;
  line->endWidth = 0.01f;
  line->startColor = {1.0f, 0.92f, 0.55f, 1};
  line->endColor = {1.0f, 0.6f, 0.2f, 0.8f};
  // Room for a start and an end point in world space; the builder sets no positions itself.
  line->SetPositionCount(2);
  root->AddComponent<BulletTracer>();
  return root;
}
}  // namespace

void PolicePrefab::EnsureRegistered() {
  if (g_prefab->registered) return;
  g_prefab->registered = true;
  engine::Assets::RegisterTemplate(PoliceService::kTemplateKey, {PoliceService::kTemplateKey}, BuildPolice);
  for (int tier = 1; tier <= 3; ++tier) {
    const std::string key = engine::Format(PoliceService::kTierTemplateKey, tier);
    // The tier is captured by value because the builder is called after the loop has moved on.
    engine::Assets::RegisterTemplate(key, {key}, [tier](GameObject* parent) { return BuildTier(parent, tier); });
  }
  engine::Assets::RegisterTemplate(BulletTracer::kTemplateKey, {BulletTracer::kTemplateKey}, BuildTracer);
}

}  // namespace graft
