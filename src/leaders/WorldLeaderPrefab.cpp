#include "leaders/WorldLeaderPrefab.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>
#include <utility>

#include "core/ModelBase.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Statics.h"
#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderIdle.h"
#include "leaders/WorldLeaderInteract.h"
#include "leaders/WorldLeaderStatuses.h"
#include "leaders/WorldLeaderTimeChange.h"
#include "presentation/ModelParts.h"

namespace graft {
namespace {
using engine::GameObject;

struct PrefabState {
  bool registered = false;
};
engine::StaticState<PrefabState> g_prefab;

// Moves the model by the state its machine plays: a bob when idle, a wiggle for shake, a
// hop for dance, a turn of the head for the look-arounds, a fall for the exits (each fall
// toward the side its state needs free) and a sinking for the exit without room.
// Only while some camera sees the figure: the machine's clock and its events (the end of an
// exit) run on regardless, headless too, and the pose follows once it is seen again.
class LeaderFigurePose;

// Until the first frame is drawn (headless: ever) no pose can be seen, so the poses sleep out
// of the LateUpdate walk; the first frame after one was drawn wakes them all, in their order.
struct PoseSleepers {
  std::vector<engine::Handle<LeaderFigurePose>> poses;
};
engine::StaticState<PoseSleepers> g_poseSleepers;

class LeaderFigurePose : public engine::Component {
 public:
  void Wake() { SetCallbackAsleep(kLateUpdateList, false); }

 protected:
  void Start() override {
    for (auto* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) parts_.emplace_back(r);
  }
  void LateUpdate() override {
    if (engine::Graphics::framesDrawn == 0) {  // nothing drawn yet (headless): nothing seen
      Sleep();
      return;
    }
    if (std::none_of(parts_.begin(), parts_.end(), [](const engine::Handle<engine::MeshRenderer>& r) {
          return r && r->isVisible();
        }))
      return;
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    if (!animator) return;
    const std::string& state = animator->currentStateName();
    const float t = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    const float k = std::fmin(t, 1.0f);
    constexpr float kPi = 3.14159265f;
    glm::vec3 position(0.0f), euler(0.0f);
    if (state == "idle") {
      position.y = 0.015f * std::sin(t * 2 * kPi);
    } else if (state == "shake") {
      euler.y = 25.0f * std::sin(k * 6 * kPi);
    } else if (state == "dance") {
      position.y = 0.12f * std::fabs(std::sin(k * 4 * kPi));
      euler.y = 360.0f * k;
    } else if (state == "lookaroundleft" || state == "lookaroundright") {
      euler.y = (state == "lookaroundleft" ? 40.0f : -40.0f) * std::sin(k * kPi);
    } else if (state == "death") {
      euler = {90.0f * k, 0, 90.0f * k};  // backwards to the north-west
    } else if (state == "death2") {
      euler = {-90.0f * k, 0, -90.0f * k};  // to the south-east
    } else if (state == "death3") {
      euler.x = 90.0f * k;  // flat to the north
    } else if (state == "deathnospace") {
      position.y = -1.2f * k;
    }
    auto& tr = gameObject()->transform();
    tr.SetLocalPosition(position);
    tr.SetLocalEulerAngles(euler);
  }

 private:
  void Sleep() {
    static const bool hooked = [] {
      // Hooks outlive sessions; the list is the session's.
      engine::FrameLoop::AddHook(engine::LoopPhase::Input, [] {
        auto& poses = g_poseSleepers->poses;
        if (poses.empty() || engine::Graphics::framesDrawn == 0) return;
        for (const auto& h : poses)
          if (LeaderFigurePose* p = h.get()) p->Wake();
        poses.clear();
      });
      return true;
    }();
    (void)hooked;
    SetCallbackAsleep(kLateUpdateList, true);
    g_poseSleepers->poses.emplace_back(this);
  }

  std::vector<engine::Handle<engine::MeshRenderer>> parts_;
};

enum class Shape { None, Box, Cylinder, Sphere };

// A part of the figure: a unit shape scaled to `size`, centred at `position`.
GameObject* Part(const char* name, GameObject* parent, glm::vec3 position, glm::vec3 size, Shape shape = Shape::None,
                 engine::Color color = engine::Color::White()) {
  auto* part = GameObject::Create(name, parent);
  part->transform().SetLocalPosition(position);
  part->transform().SetLocalScale(size);
  if (shape == Shape::None) return part;
  static std::shared_ptr<engine::Mesh> box, cylinder, sphere;
  if (!box) {
    box = engine::Mesh::Box();
    // Low-poly: a head is a few pixels wide on the map (64 triangles, a cylinder 48), and
    // fewer sides still when the camera is far.
    cylinder = ModelParts::RoundCylinder(12, {8, 6});
    sphere = ModelParts::RoundSphere(8, 5, {{6, 4}, {5, 3}});
  }
  auto* renderer = part->AddComponent<engine::MeshRenderer>();
  renderer->mesh = shape == Shape::Box ? box : shape == Shape::Cylinder ? cylinder : sphere;
  renderer->SetSharedMaterial(engine::Material::Default());
  engine::PropertyBlock block;
  block.SetColor("_BaseColor", color);
  renderer->SetPropertyBlock(block);
  return part;
}

constexpr float kFigureScale = 2.2f;
constexpr engine::Color kSkin{0.86f, 0.69f, 0.56f, 1};
constexpr engine::Color kHair{0.16f, 0.11f, 0.08f, 1};

void AddStates(engine::Animator* animator) {
  using State = engine::Animator::State;
  const std::vector<engine::Animator::Event> exitEnd{{1.0f, "KillMeAndMyParent"}};
  animator->AddState(State{"idle", 2.0f, true, {}, ""});
  animator->AddState(State{"shake", 0.6f, false, {}, "idle"});
  animator->AddState(State{"dance", 1.6f, false, {}, "idle"});
  animator->AddState(State{"lookaroundleft", 1.5f, false, {}, "idle"});
  animator->AddState(State{"lookaroundright", 1.5f, false, {}, "idle"});
  for (const char* exit : {"death", "death2", "death3", "deathnospace"})
    animator->AddState(State{exit, WorldLeaderPrefab::kExitSeconds, false, exitEnd, ""});
  animator->SetDefaultState("idle");
}

// A figure about 1.2 units tall with its feet at the model's origin.
GameObject* BuildModel(GameObject* parent, bool female) {
  auto* model = GameObject::Create(female ? "WorldLeaderFemale" : "WorldLeaderMale", parent);
  AddStates(model->AddComponent<engine::Animator>());
  model->AddComponent<AnimationHelper>();
  model->AddComponent<LeaderFigurePose>();
  // Body and Hat take the colour of the leader's state (WorldLeaderService::UpdatePieceColor).
  if (female) {
    Part("Body", model, {0, 0.38f, 0}, {0.42f, 0.76f, 0.42f}, Shape::Cylinder);
    Part("Head", model, {0, 0.9f, 0}, {0.26f, 0.26f, 0.26f}, Shape::Sphere, kSkin);
    Part("Hair", model, {0, 0.95f, -0.03f}, {0.3f, 0.24f, 0.3f}, Shape::Sphere, kHair);
    Part("Hat", model, {0, 1.08f, 0}, {0.36f, 0.05f, 0.36f}, Shape::Cylinder);
  } else {
    Part("Body", model, {0, 0.4f, 0}, {0.4f, 0.8f, 0.26f}, Shape::Box);
    Part("Head", model, {0, 0.92f, 0}, {0.24f, 0.26f, 0.24f}, Shape::Sphere, kSkin);
    Part("Hat", model, {0, 1.12f, 0}, {0.26f, 0.2f, 0.26f}, Shape::Cylinder);
    Part("Brim", model, {0, 1.03f, 0}, {0.38f, 0.02f, 0.38f}, Shape::Cylinder, {0.1f, 0.1f, 0.1f, 1});
  }
  return model;
}

GameObject* BuildPiece(GameObject* parent) {
  auto* root = GameObject::Create("WorldLeader", parent);
  // Placements of buildings keep clear of pieces on this layer.
  root->SetLayer(engine::Layers::NameToLayer("WorldLeader"));
  // The base scale the set-up starts from: a figure 2.6 units tall before the country's
  // size factor (0.4 to 1) and the zoom's half.
  root->transform().SetLocalScale(glm::vec3(kFigureScale));
  auto* leader = root->AddComponent<WorldLeader>();
  root->AddComponent<WorldLeaderInteract>();
  root->AddComponent<WorldLeaderTimeChange>();
  root->AddComponent<WorldLeaderIdle>();
  root->AddComponent<WorldLeaderStatuses>();
  auto* collider = root->AddComponent<engine::BoxCollider>();
  collider->center = {0, 0.6f, 0};
  collider->size = {0.45f, 1.2f, 0.45f};
  auto* visual = GameObject::Create("Visual", root);
  // The selection rim around the figure, lit by a tap and by the country modal.
  visual->AddComponent<engine::OutlineHighlight>();
  BuildModel(visual, false);
  leader->visual = visual;
  leader->maleModelTemplate = std::string(WorldLeaderPrefab::kMaleModelKey);
  leader->femaleModelTemplate = std::string(WorldLeaderPrefab::kFemaleModelKey);
  Part("StatusHolder", root, {0, 1.5f, 0}, {1, 1, 1});
  auto* obstacle = GameObject::Create("NavObstacle", root)->AddComponent<engine::NavMeshObstacle>();
  obstacle->center = {0, 0.6f, 0};
  obstacle->size = {0.45f, 1.2f, 0.45f};
  return root;
}
}  // namespace

void WorldLeaderPrefab::EnsureRegistered() {
  // Once per reset of the statics; whatever else was registered under these keys before
  // is replaced.
  if (g_prefab->registered) return;
  g_prefab->registered = true;
  engine::Assets::RegisterTemplate(std::string(kTemplateKey), {std::string(kTemplateKey)}, BuildPiece);
  engine::Assets::RegisterTemplate(std::string(kMaleModelKey), {},
                                   [](GameObject* parent) { return BuildModel(parent, false); });
  engine::Assets::RegisterTemplate(std::string(kFemaleModelKey), {},
                                   [](GameObject* parent) { return BuildModel(parent, true); });
}

}  // namespace graft
