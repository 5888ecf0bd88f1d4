#pragma once
// The component of a placed building: taps told apart from drags, a speech bubble with a
// line that never comes twice in a row, the towers' idle animations, hits and the
// shoot-down by a police chopper's gun, and the death (animation, demolition smoke, then
// destruction once the death clip has played).
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/ModelBase.h"
#include "core/records/HeadquarterTypes.h"
#include "engine/async/Task.h"
#include "engine/input/PointerRouter.h"

namespace engine {
class Animator;
class GameObject;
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
  engine::Task<void> ShootDown(std::optional<glm::vec3> hit);
  // Every shot of the gun: the hit effect under the chopper.
  void PlayImpact(std::optional<glm::vec3> hit, engine::Transform* parent);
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

class IIdleAnimatedBuilding {
 public:
  virtual ~IIdleAnimatedBuilding() = default;
  virtual bool CanPlayIdleAnimation() const = 0;
  virtual void PlayIdleAnimation() = 0;
};

// Picks a line by a uniform draw that never repeats the last index shown.
std::string GetRandomUniqueLine(const std::vector<std::string>& lines, int& lastIndex);

class PropagandaTower final : public BuildingBase, public IIdleAnimatedBuilding {
 public:
  static constexpr const char* IdleState = "idlepropagandatower";

  BuildingNames BuildingName() const override { return BuildingNames::PROPAGANDA_TOWER; }
  void WhenBuilt(Country* country) override;
  void WhenRemoved(Country* country) override;
  void ClickedOnce() override;
  bool CanPlayIdleAnimation() const override;
  void PlayIdleAnimation() override;
  std::string GetRandomPropagandaLine(Country* country);
  // The lines before the pick, in their order.
  static std::vector<std::string> PropagandaLines(Country* country);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Animator* animator_ = nullptr;
  int _lastQuoteIndex = -1;
};

class MineralMine final : public BuildingBase {
 public:
  static constexpr const char* IdleState = "idlemine";

  BuildingNames BuildingName() const override { return BuildingNames::MINERAL_MINE; }
  void WhenBuilt(Country*) override {}
  void WhenRemoved(Country*) override {}
  void ClickedOnce() override;
  std::string GetRandomDiggingLine();

 protected:
  void Awake() override;

 private:
  engine::Animator* animator_ = nullptr;
  int _lastQuoteIndex = -1;
};

// Now and then starts the idle animation of a few registered towers, on game time.
class BuildingIdleManager : public engine::Component {
 public:
  float checkInterval = 4.0f;
  int maxAnimationsPerTick = 3;
  float chancePerBuilding = 0.1f;

  static void Register(IIdleAnimatedBuilding* building);
  static void Unregister(IIdleAnimatedBuilding* building);
  static const std::vector<IIdleAnimatedBuilding*>& Buildings();
  // One check: walks the towers from the last to the first; how many started.
  int Tick();

 protected:
  void Update() override;

 private:
  float timer_ = 0;
};

// Registers "prefab_propaganda_tower", "prefab_mineral_mine" and the spark effect.
void RegisterBuildingTemplates();

}  // namespace graft
