#pragma once
// Mineral findings. (Stand-in until the minerals rules land: no finding is ever made.)
namespace graft {

class Country;
class World;

class MineralsService {
 public:
  static bool IsMineralsPhase(World* world);
  // Draws the month's roll.
  static bool ShouldCreateMineralFinding();
  static Country* CreateMineralFinding();
};

}  // namespace graft
