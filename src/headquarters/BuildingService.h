#pragma once
// The buildings in corrupted countries. (Stand-in until the buildings land: the country
// records keep their building list, nothing stands on the map.)
#include <string>

#include "engine/async/Task.h"
#include "core/records/HeadquarterTypes.h"

namespace graft {

class Country;

// A building kind as the shop offers it. (Stand-in: its kind and display name.)
struct ShopBuilding {
  BuildingNames buildingName = BuildingNames::PROPAGANDA_TOWER;
  std::string displayName;
};

class BuildingConfig {
 public:
  // Corrupted-countries percentage at which the propaganda tower is unlocked.
  static constexpr int propagandaTowerUnlockedThreshold = 18;
  // Added to eight times the base payment of a country with a mineral mine.
  static constexpr int flatRateBonusMines = 120000;
};

class BuildingService {
 public:
  // Removes every recorded building of the country (animated or not) and its container.
  static engine::Task<void> RemoveAllBuildings(Country* country, bool animate);
  // After a load: places the scene objects of the country's recorded buildings.
  static engine::Task<void> ResumeWithBuildings(Country* country);
  static bool HasBuildingUnlocked(BuildingNames building);
  // The shop entry of that kind, or null.
  static const ShopBuilding* GetShopBuilding(BuildingNames building);
  // Removes one building of that kind from the country (animated or not).
  static engine::Task<void> RemoveBuilding(Country* country, BuildingNames building, bool animate);
  // False for the HQ country, else whether any building is unlocked.
  static bool AllowedToBuild(Country* country);
  // The first building of the automatic list the country may have and still lacks, built
  // when the player can pay, else the reason shown. (Stand-in: nothing is built.)
  static engine::Task<void> AutoBuild(Country* country);
  // The memo for a corruption milestone (or, naming a country, for the democratic
  // influence on it), then the unlock of the propaganda tower.
  static void UnlockPropagandaTowerAndNotify(const std::string& countryName = "");
  // The memo for the first mineral finding, naming its country, then the unlock of the mine.
  static void UnlockMineralMineAndNotify(const std::string& countryName);
};

}  // namespace graft
