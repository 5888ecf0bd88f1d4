#pragma once
// The bases of a placed building's component: taps told apart from drags, ownership, the
// hits and the shoot-down by a police chopper's gun, and the death (animation, demolition
// smoke, then destruction once the death clip has played).
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "core/ModelBase.h"
#include "core/records/HeadquarterTypes.h"
#include "engine/async/Task.h"
#include "engine/input/PointerRouter.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace graft {

class Country;

class BuildingInteractionBase : public ModelBase,
                                public engine::PointerDownHandler,
                                public engine::PointerUpHandler,
                                public engine::DragHandler {
 public:
  float dragThreshold = 15.0f;  // pixels

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  virtual bool CanInteract() const { return true; }
  virtual void ClickedOnce() {}

 protected:
  glm::vec2 _pointerDownPos{0.0f};
  bool _isDragging = false;
};

class BuildingBase : public BuildingInteractionBase {
 public:
  std::string countryFormatName;
  std::string deathKey = "death2";
  float defaultDeathSeconds = 1.0f;
  float impactYOffset = 0.6f;
  std::string impactFxTemplate;  // the template key of the hit effect
  float impactFxLifetimeSeconds = 2.0f;

  BuildingBase() { dragThreshold = 15.0f; }

  bool CanInteract() const override { return !_dying; }
  void ClickedOnce() override;
  virtual BuildingNames BuildingName() const = 0;
  virtual void WhenBuilt(Country* country) = 0;
  virtual void WhenRemoved(Country* country) = 0;
  virtual void OnBeforeShootDown() {}
  virtual void OnAfterShootDown() {}
  virtual void SpawnImpactFx(std::optional<glm::vec3> hit, engine::Transform* parent);
  virtual void PlayDeath(engine::Animator* animator);

  // The chopper gun's last shot of a burst: the record goes once, a second call only logs.
  virtual engine::Task<void> ShootDown(std::optional<glm::vec3> hit);
  // Every shot of the gun: the hit effect under the chopper.
  virtual void PlayImpact(std::optional<glm::vec3> hit, engine::Transform* parent);
  // Death state or trigger, demolition smoke, a wait of the death clip's length in game
  // time, then the object is destroyed.
  engine::Task<void> DestroyWithAnimation();
  float GetDeathDuration(const engine::Animator* animator) const;
  Country* GetMyCountry() const;
  void SetOwnerCountry(const std::string& formatName) { countryFormatName = formatName; }
  bool isDying() const { return _dying; }

 protected:
  std::string ClassName() const;
  bool _dying = false;
};

}  // namespace graft
