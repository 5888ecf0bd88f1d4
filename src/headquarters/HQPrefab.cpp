/*
 * Assembles the HQ piece from components and simple shapes, and animates it with two small
 * components. RadarSpin turns the radar, while HQPopPose turns the animator's progress into a
 * scale on the model. The child names are a contract with HQ, which looks up "hq" and the upgrade
 * parts by name in Start.
 */
#include "headquarters/HQPrefab.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "headquarters/HQInteract.h"
#include "headquarters/HQTimeChange.h"
#include "presentation/ModelParts.h"

namespace graft {
namespace {
using engine::GameObject;

constexpr engine::Color kConcrete{0.55f, 0.53f, 0.5f, 1};
constexpr engine::Color kRoof{0.3f, 0.3f, 0.32f, 1};
constexpr engine::Color kSteel{0.75f, 0.78f, 0.8f, 1};
constexpr engine::Color kSignal{0.85f, 0.15f, 0.1f, 1};

// The radar dish turns on game time, so it stands still while the game is paused. With no
// renderer (headless) nothing can show it, so it rests out of the Update walk.
class RadarSpin : public engine::Component {
 public:
  float degreesPerSecond = 90.0f;

 protected:
  void Start() override {
    if (!engine::Graphics::backend()) SetCallbackAsleep(kUpdateList, true);
  }
  void Update() override {
    glm::vec3 euler = transform().localEulerAngles();
    // At 90 degrees per second a turn takes four seconds. The wrap at 360 keeps the angle small,
    // so small steps are not lost to float rounding.
    euler.y = std::fmod(euler.y + degreesPerSecond * static_cast<float>(engine::Time::deltaTime()), 360.0f);
    transform().SetLocalEulerAngles(euler);
  }
};

// "changecountry": the model swells and settles back.
class HQPopPose : public engine::Component {
 protected:
  void LateUpdate() override {
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    if (!animator) return;
    float s = 1.0f;
    if (animator->currentStateName() == "changecountry") {
      // Without the cap a time past 1 would make the sine negative and shrink the model: 1.2 would
      // give about 0.79. Within the range the scale goes from 1 to 1.35 at the halfway point and
      // back to 1.
      const float t = std::fmin(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
      s = 1.0f + 0.35f * std::sin(t * 3.14159265f);
    }
    // Set on the "hq" child and not on the piece, so the pop multiplies with the zoom scale
    // instead of overwriting it.
    transform().SetLocalScale(glm::vec3(s));
  }
};
}  // namespace

void HQPrefab::Build(GameObject* hq) {
  // HQ::Start takes this scale as its original one, so it has to be set before Start runs.
  hq->transform().SetLocalScale(glm::vec3(kPieceScale));
  hq->AddComponent<HQInteract>();
  hq->AddComponent<HQTimeChange>();
  auto* collider = hq->AddComponent<engine::BoxCollider>();
  // The sizes are local: the box reaches from 0 to 5 in height, which at the piece scale of 0.25
  // is 1.25 units, with a footprint 0.8 wide.
  collider->center = {0, 2.5f, 0};
  collider->size = {3.2f, 5.0f, 3.2f};
  hq->AddComponent<engine::OutlineHighlight>()->SetOn(false);

  auto* model = GameObject::Create("hq", hq);
  auto* animator = model->AddComponent<engine::Animator>();
  animator->AddState(engine::Animator::State{"idle", 1.0f, true, {}, ""});
  animator->AddState(engine::Animator::State{"changecountry", 0.6f, false, {}, "idle"});
  animator->SetDefaultState("idle");
  model->AddComponent<HQPopPose>();

  ModelParts::Part("Base", model, {0, 1.75f, 0}, {3.2f, 3.5f, 3.2f}, PartShape::Box, kConcrete);
  ModelParts::Part("Roof", model, {0, 3.55f, 0}, {3.3f, 0.1f, 3.3f}, PartShape::Box, kRoof);
  ModelParts::Part("Base2", model, {0, 4.3f, 0}, {2.4f, 1.4f, 2.4f}, PartShape::Box, kConcrete);
  ModelParts::Part("Base3", model, {0, 6.1f, 0}, {1.6f, 2.1f, 1.6f}, PartShape::Box, kConcrete);
  auto* antenna = ModelParts::Part("Antenna", model, {1.0f, 6.0f, 1.0f}, {1, 1, 1});
  ModelParts::Part("Mast", antenna, {0, 2.0f, 0}, {0.12f, 4.0f, 0.12f}, PartShape::Cylinder, kSteel);
  ModelParts::Part("Light", antenna, {0, 4.1f, 0}, {0.3f, 0.3f, 0.3f}, PartShape::Sphere, kSignal);
  // A group whose children follow it, so HQ can raise post and dish together. The post ends 1.5
  // below the group's origin: at 5.0 it meets the main block's top at 3.5, and at 6.47 it reaches
  // just into Base2, whose top is at 5.0.
  auto* radar = ModelParts::Part("Radar", model, {0, 5.0f, 0}, {1, 1, 1});
  radar->AddComponent<RadarSpin>();
  ModelParts::Part("Post", radar, {0, -0.75f, 0}, {0.25f, 1.5f, 0.25f}, PartShape::Cylinder, kSteel);
  ModelParts::Part("Dish", radar, {0, 0.3f, 0.2f}, {1.8f, 1.1f, 0.2f}, PartShape::Box, kSteel);
}

}  // namespace graft
