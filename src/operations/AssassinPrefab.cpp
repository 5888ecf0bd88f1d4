/*
 * Builds the assassin's game object and registers the builder as an asset template. The root holds
 * what the game acts on (walking, taps, collider, outline), while a Visual child holds the
 * animator, the pose and the coloured parts. Assassin sets isMoving or plays disappear on that
 * animator, and the pose component reads both back in each late update to move the child.
 */
#include "operations/AssassinPrefab.h"

#include <cmath>

#include "core/ModelBase.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "operations/Assassin.h"
#include "operations/AssassinInteract.h"
#include "operations/AssassinService.h"
#include "presentation/ModelParts.h"

namespace graft {
namespace {
using engine::GameObject;

struct PrefabState {
  bool registered = false;
};
engine::StaticState<PrefabState> g_prefab;

constexpr engine::Color kCloak{0.12f, 0.12f, 0.14f, 1};
constexpr engine::Color kHood{0.08f, 0.08f, 0.1f, 1};
constexpr engine::Color kFace{0.35f, 0.28f, 0.24f, 1};
constexpr engine::Color kBlade{0.85f, 0.85f, 0.9f, 1};

// The walk bob while "isMoving", and the shrink of "disappear".
class AssassinFigurePose : public engine::Component {
 protected:
  // For disappear the scale runs down with the state's time: 0.25 gives 0.75, and from 1 on it
  // stays 0. While moving, the height is 0.03 times the absolute sine of a full turn per loop, so
  // each 0.4 second loop has two bobs, with peaks at 0.25 and 0.75.
  void LateUpdate() override {
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    if (!animator) return;
    auto& tr = gameObject()->transform();
    const float t = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    if (animator->currentStateName() == "disappear") {
      tr.SetLocalScale(glm::vec3(std::fmax(0.0f, 1.0f - std::fmin(t, 1.0f))));
      tr.SetLocalPosition(glm::vec3(0.0f));
      return;
    }
    tr.SetLocalScale(glm::vec3(1.0f));
    const bool moving = animator->GetBool("isMoving");
    tr.SetLocalPosition({0, moving ? 0.03f * std::fabs(std::sin(t * 2 * 3.14159265f)) : 0.0f, 0});
  }
};

void AddStates(engine::Animator* animator) {
  using State = engine::Animator::State;
  animator->AddState(State{"walk", 0.4f, true, {}, ""});
  // The event sits at 1.0, the moment the pose has shrunk the figure to nothing.
  animator->AddState(
      State{"disappear", AssassinPrefab::kDisappearSeconds, false, {{1.0f, "KillMeAndMyParent"}}, ""});
  animator->SetDefaultState("walk");
  animator->SetBool("isMoving", false);
}

GameObject* Build(GameObject* parent) {
  auto* root = GameObject::Create("Assassin", parent);
  root->AddComponent<Assassin>();
  root->AddComponent<AssassinInteract>();
  auto* agent = root->AddComponent<engine::NavMeshAgent>();
  agent->stoppingDistance = 0.0f;
  auto* collider = root->AddComponent<engine::BoxCollider>();
  collider->center = {0, 0.22f, 0};
  collider->size = {0.3f, 0.45f, 0.3f};
  root->AddComponent<engine::OutlineHighlight>()->SetOn(false);
  // Kept apart from the root so that bobbing and shrinking don't shift the collider or the agent.
  auto* visual = GameObject::Create("Visual", root);
  AddStates(visual->AddComponent<engine::Animator>());
  visual->AddComponent<AnimationHelper>();
  visual->AddComponent<AssassinFigurePose>();
  ModelParts::Part("Cloak", visual, {0, 0.15f, 0}, {0.2f, 0.3f, 0.2f}, PartShape::Cylinder, kCloak);
  ModelParts::Part("Hood", visual, {0, 0.34f, 0}, {0.17f, 0.17f, 0.17f}, PartShape::Sphere, kHood);
  ModelParts::Part("Face", visual, {0, 0.33f, 0.06f}, {0.09f, 0.07f, 0.05f}, PartShape::Box, kFace);
  ModelParts::Part("Blade", visual, {0.11f, 0.16f, 0.04f}, {0.02f, 0.14f, 0.03f}, PartShape::Box, kBlade);
  return root;
}
}  // namespace

void AssassinPrefab::EnsureRegistered() {
  // A second call returns here, so the template is registered once.
  if (g_prefab->registered) return;
  g_prefab->registered = true;
  engine::Assets::RegisterTemplate(AssassinService::kTemplateKey, {AssassinService::kTemplateKey}, Build);
}

}  // namespace graft
