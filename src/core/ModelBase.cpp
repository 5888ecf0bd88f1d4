/*
 * Ends an actor's life when its exit animation fires its event. AnimationHelper passes the event
 * to the nearest ModelBase, whose DeathAnimateDone destroys its object unless a subclass overrides
 * it.
 */
#include "core/ModelBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace graft {

void ModelBase::DeathAnimateDone() { engine::Scene::Destroy(gameObject()); }

void AnimationHelper::OnAnimationEvent(std::string_view eventName) {
  if (eventName == "KillMeAndMyParent") KillMeAndMyParent();
}

// Without a ModelBase nothing is destroyed; the warning describes the hierarchy so that the
// misplaced helper can be found.
void AnimationHelper::KillMeAndMyParent() {
  if (auto* model = gameObject()->GetComponentInParent<ModelBase>()) {
    model->DeathAnimateDone();
    return;
  }
  engine::GameObject* root = gameObject();
  while (root->parent()) root = root->parent();
  // The search starts at the parent, since the object's own Animator is reported separately;
  // "NONE" stays when no ancestor has one.
  std::string parentAnimator = "NONE";
  for (auto* p = gameObject()->parent(); p; p = p->parent())
    if (p->GetComponent<engine::Animator>()) {
      parentAnimator = p->name();
      break;
    }
  engine::Log::Warning(std::string("[AnimationHelper] No ModelBase found!\n") + "→ Object: " + gameObject()->name() +
                       "\n→ Full Path: " + gameObject()->Path() + "\n→ Root: " + root->name() +
                       "\n→ Has Animator: " + (gameObject()->GetComponent<engine::Animator>() ? "True" : "False") +
                       "\n→ Parent Animator: " + parentAnimator);
}

}  // namespace graft
