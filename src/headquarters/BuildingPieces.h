#pragma once
// The two building kinds: a speech bubble with a line that never comes twice in a row on a
// tap, and the towers' idle animations with their scheduler.
#include <string>
#include <vector>

#include "headquarters/BuildingBase.h"

namespace graft {

class Country;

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
