// The two building templates and the hit effect, built in code: a propaganda tower (a mast
// with loudspeaker horns and a banner) and a mineral mine (a headframe with a turning
// wheel). Each has a box collider on the layer "Building", the tag "CorruptedBuilding", a
// resting state, its idle state and the collapse "death2".
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "headquarters/BuildingPieces.h"
#include "headquarters/BuildingService.h"
#include "presentation/ModelParts.h"

namespace graft {
namespace {
using engine::GameObject;

// The same key that RegisterBuildingTemplates registers the spark effect under; Root hands it to
// each piece, so the two uses have to stay equal.
constexpr const char* kImpactKey = "fx_building_impact";
// Scales the whole root, collider included. Under an unscaled parent the tower's 4.0 high box ends
// up 1.2 high, and that scaled box is what placement measures.
constexpr float kPieceScale = 0.3f;
// Length of "death2". The pose works from normalized time, so a change here alters the pace of the
// collapse but not its shape.
constexpr float kDeathSeconds = 1.2f;

constexpr engine::Color kSteel{0.62f, 0.6f, 0.58f, 1};
constexpr engine::Color kDarkSteel{0.3f, 0.3f, 0.32f, 1};
constexpr engine::Color kBanner{0.75f, 0.12f, 0.1f, 1};
constexpr engine::Color kBannerMark{0.95f, 0.8f, 0.3f, 1};
constexpr engine::Color kHorn{0.85f, 0.85f, 0.8f, 1};
constexpr engine::Color kTimber{0.45f, 0.3f, 0.18f, 1};
constexpr engine::Color kRock{0.35f, 0.32f, 0.3f, 1};

struct TemplatesState {
  bool registered = false;
};
engine::StaticState<TemplatesState> g_templates;

// Poses the model from its state machine: the idle sway or spin, and the collapse.
class BuildingPose : public engine::Component {
 public:
  // Has to equal the name of the state added to the animator; AddStatesAndPose sets both from one
  // argument.
  std::string idleState;
  engine::Transform* swing = nullptr;  // swayed by the idle
  engine::Transform* wheel = nullptr;  // turns always, faster in the idle

 protected:
  // Rewrites the model's local scale and rotation on each late update from the animator's current
  // state, so values set on the model elsewhere do not last. The root is a separate object and
  // keeps its own scale and yaw.
  void LateUpdate() override {
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    if (!animator) return;
    const auto info = animator->GetCurrentAnimatorStateInfo();
    // Capped at 1 so that the collapse holds its final pose once the state has run out.
    const float t = std::fmin(info.normalizedTime, 1.0f);
    const bool idle = animator->currentStateName() == idleState && info.normalizedTime < 1.0f;
    if (wheel) {
      glm::vec3 e = wheel->localEulerAngles();
      // The step is scaled by the frame's time: 45 degrees per second normally, 360 in the idle.
      // The remainder by 360 keeps the stored angle from growing without end.
      e.z = std::fmod(e.z + (idle ? 360.0f : 45.0f) * static_cast<float>(engine::Time::deltaTime()), 360.0f);
      wheel->SetLocalEulerAngles(e);
    }
    // Two full sways over one idle, up to 25 degrees to each side: at t = 0.125 the sine is 1 and
    // the yaw 25, at t = 0.375 it is -25. It is back at 0 when t reaches 1, so the change to rest
    // shows no jump.
    if (swing) swing->SetLocalEulerAngles({0, idle ? 25.0f * std::sin(t * 6.28318530718f * 2) : 0.0f, 0});
    if (animator->currentStateName() == "death2") {
      // The model flattens while it spreads: at t = 0.5 it is 1.1 wide and 0.5 high, at t = 1 it
      // is 1.2 wide. The height stops at 0.05, so the scale never reaches zero.
      transform().SetLocalScale({1.0f + 0.2f * t, std::fmax(0.05f, 1.0f - t), 1.0f + 0.2f * t});
      transform().SetLocalEulerAngles({18.0f * t, 0, 10.0f * t});
    } else {
      // Outside the collapse the pose is put back to neutral, so a model that leaves "death2"
      // stands upright again.
      transform().SetLocalScale(glm::vec3(1.0f));
      transform().SetLocalEulerAngles(glm::vec3(0.0f));
    }
  }
};

// The model's state machine (rest, its idle, the collapse) and the pose that reads it.
BuildingPose* AddStatesAndPose(GameObject* model, const char* idle, float idleSeconds) {
  using State = engine::Animator::State;
  auto* animator = model->AddComponent<engine::Animator>();
  animator->AddState(State{"rest", 1.0f, true, {}, ""});
  // The idle does not loop and names "rest" as its follower, while "death2" names none, so a
  // collapsed model does not stand up again by itself.
  animator->AddState(State{idle, idleSeconds, false, {}, "rest"});
  animator->AddState(State{"death2", kDeathSeconds, false, {}, ""});
  animator->SetDefaultState("rest");
  auto* pose = model->AddComponent<BuildingPose>();
  pose->idleState = idle;
  return pose;
}

// The shared base of both buildings. Tag, layer, collider and piece all sit on the root, where
// BuildingService looks first with GetComponent before it searches the children.
template <class Piece>
GameObject* Root(const char* name, GameObject* parent, glm::vec3 colliderCentre, glm::vec3 colliderSize) {
  auto* root = GameObject::Create(name, parent);
  root->SetTag("CorruptedBuilding");
  // Placement tests overlaps against this layer, so a building set on another one would no longer
  // keep later buildings off its spot.
  root->SetLayer(engine::Layers::NameToLayer("Building"));
  root->transform().SetLocalScale(glm::vec3(kPieceScale));
  auto* collider = root->AddComponent<engine::BoxCollider>();
  // Centre and size are in the root's unscaled units. Both callers set the centre's height to half
  // the size, which puts the box's base at the root's origin, the point that is placed on the
  // ground.
  collider->center = colliderCentre;
  collider->size = colliderSize;
  root->AddComponent<Piece>()->impactFxTemplate = kImpactKey;
  return root;
}

GameObject* BuildTower(GameObject* parent) {
  auto* root = Root<PropagandaTower>("PropagandaTower", parent, {0, 2.0f, 0}, {1.2f, 4.0f, 1.2f});
  auto* model = GameObject::Create("Model", root);
  ModelParts::Part("Foot", model, {0, 0.15f, 0}, {1.1f, 0.3f, 1.1f}, PartShape::Box, kDarkSteel);
  ModelParts::Part("Mast", model, {0, 2.0f, 0}, {0.22f, 3.7f, 0.22f}, PartShape::Cylinder, kSteel);
  ModelParts::Part("Strut", model, {0, 1.2f, 0}, {0.7f, 0.08f, 0.08f}, PartShape::Box, kSteel);
  // An empty group at the mast's axis: the pose turns this one object, and the three horns swing
  // around the mast together.
  auto* horns = ModelParts::Part("Horns", model, {0, 3.6f, 0}, {1, 1, 1});
  for (int i = 0; i < 3; ++i) {
    // A third of a turn in radians for each horn. For i = 1 the angle is 120 degrees, which gives
    // x = -0.175, z = 0.303 and a yaw of -30, so each horn is turned along with its place on the
    // circle.
    const float a = 2.0943951f * static_cast<float>(i);
    auto* horn = ModelParts::Part("Horn", horns, {0.35f * std::cos(a), 0, 0.35f * std::sin(a)},
                                  {0.28f, 0.28f, 0.45f}, PartShape::Cylinder, kHorn);
    horn->transform().SetLocalEulerAngles({80.0f, -57.29578f * a + 90.0f, 0});
  }
  auto* banner = ModelParts::Part("Banner", model, {0.45f, 2.6f, 0}, {0.7f, 0.9f, 0.04f}, PartShape::Box, kBanner);
  ModelParts::Part("Mark", banner, {0, 0, 0.03f}, {0.35f, 0.35f, 0.02f}, PartShape::Sphere, kBannerMark);
  AddStatesAndPose(model, PropagandaTower::IdleState, 1.5f)->swing = &horns->transform();
  return root;
}

GameObject* BuildMine(GameObject* parent) {
  auto* root = Root<MineralMine>("MineralMine", parent, {0, 1.5f, 0}, {2.0f, 3.0f, 1.4f});
  auto* model = GameObject::Create("Model", root);
  ModelParts::Part("Spoil", model, {0.6f, 0.2f, 0.3f}, {1.2f, 0.4f, 0.9f}, PartShape::Sphere, kRock);
  ModelParts::Part("Shed", model, {-0.5f, 0.45f, 0}, {0.9f, 0.9f, 1.0f}, PartShape::Box, kTimber);
  ModelParts::Part("LegLeft", model, {-0.45f, 1.5f, 0}, {0.12f, 3.0f, 0.12f}, PartShape::Box, kDarkSteel);
  ModelParts::Part("LegRight", model, {0.45f, 1.5f, 0}, {0.12f, 3.0f, 0.12f}, PartShape::Box, kDarkSteel);
  ModelParts::Part("Beam", model, {0, 2.9f, 0}, {1.1f, 0.12f, 0.12f}, PartShape::Box, kDarkSteel);
  // The pivot for the spin, level with the beam. Rim and spokes are its children, so turning it
  // about z carries them all, while the cable hangs from the model and stays still.
  auto* wheel = ModelParts::Part("Wheel", model, {0, 2.9f, 0.12f}, {1, 1, 1});
  // The quarter turn about x lays the cylinder's axis along z, the axis the pose spins the wheel
  // around.
  ModelParts::Part("Rim", wheel, {0, 0, 0}, {0.9f, 0.9f, 0.06f}, PartShape::Cylinder, kSteel)
      ->transform()
      .SetLocalEulerAngles({90, 0, 0});
  ModelParts::Part("Spoke", wheel, {0, 0, 0.02f}, {0.85f, 0.07f, 0.04f}, PartShape::Box, kDarkSteel);
  ModelParts::Part("Spoke2", wheel, {0, 0, 0.02f}, {0.07f, 0.85f, 0.04f}, PartShape::Box, kDarkSteel);
  ModelParts::Part("Cable", model, {0, 1.6f, 0.12f}, {0.03f, 2.6f, 0.03f}, PartShape::Box, kDarkSteel);
  AddStatesAndPose(model, MineralMine::IdleState, 2.0f)->wheel = &wheel->transform();
  return root;
}

GameObject* BuildImpact(GameObject* parent) {
  auto* root = GameObject::Create("BuildingImpact", parent);
  auto* ps = root->AddComponent<engine::ParticleSystem>();
  // Stopped before it is configured and kept from playing on awake, so the effect emits nothing
  // until something plays it.
  ps->Stop(true);
  ps->main.playOnAwake = false;
  ps->main.loop = false;
  ps->main.duration = 0.2f;
  ps->main.startLifetime = {0.2f, 0.45f};
  ps->main.startSpeed = {1.0f, 2.5f};
  ps->main.startSize = {0.03f, 0.07f};
  ps->main.startColor = {engine::Color(1.0f, 0.85f, 0.3f, 1), engine::Color(1.0f, 0.5f, 0.1f, 1)};
  ps->main.simulationSpace = engine::SimulationSpace::World;
  ps->main.maxParticles = 40;
  // At 120 per second over the 0.2 second duration a burst has about 24 sparks, below the limit of
  // 40. Raise the limit too if the rate or duration grows much.
  ps->emission.rateOverTime = 120.0f;
  ps->shape.radius = 0.05f;
  ps->colorOverLifetime.enabled = true;
  // White leaves the start colour as it is; only the alpha keys act, fading each spark out over
  // its life.
  ps->colorOverLifetime.color.colorKeys = {{0.0f, engine::Color::White()}, {1.0f, engine::Color::White()}};
  ps->colorOverLifetime.color.alphaKeys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
  return root;
}
}  // namespace

void RegisterBuildingTemplates() {
  // A second call returns at once, so BuildHolder can call this whenever it makes a holder.
  if (g_templates->registered) return;
  g_templates->registered = true;
  // The keys come from the same function that BuildUnderLock uses to load, so registration and
  // lookup cannot drift apart.
  const std::string tower = BuildingService::GetAssetKey(BuildingNames::PROPAGANDA_TOWER);
  const std::string mine = BuildingService::GetAssetKey(BuildingNames::MINERAL_MINE);
  engine::Assets::RegisterTemplate(tower, {tower}, BuildTower);
  engine::Assets::RegisterTemplate(mine, {mine}, BuildMine);
  // The effect has no labels and is reached by its key alone.
  engine::Assets::RegisterTemplate(kImpactKey, {}, BuildImpact);
}

}  // namespace graft
