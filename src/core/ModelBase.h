#pragma once
// Base of the map's actors and of the core's scene components.
#include "engine/scene/Component.h"

namespace graft {

class ModelBase : public engine::Component {
 public:
  // Called when the actor's exit animation ends; the base destroys its own object.
  virtual void DeathAnimateDone();
};

// Relays the end-of-exit-clip event "KillMeAndMyParent" to the nearest ModelBase on its
// object or above it.
class AnimationHelper : public engine::Component {
 public:
  void KillMeAndMyParent();

 protected:
  void OnAnimationEvent(std::string_view eventName) override;
};

}  // namespace graft
