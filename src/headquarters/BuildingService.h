#pragma once
// The buildings of corrupted countries: the kinds the player has unlocked and their memos,
// building and paying, the placement search on the country's piece, removal one by one or
// all at once, the double-tap build on a leader, the rebuild after a load, and the registry
// of shop entries. Every build and removal in a country runs under that country's one-slot
// lock, in the order they asked for it; the lock is not re-entrant, so code that holds it
// calls the Locked variants.
//
// The country record's buildingNames, not the scene, is the truth. Scene layout: under
// "Actors/Buildings" one container per country named by its format name, and in it the
// placed buildings, named lower(kind) + "_" + lower(format name).
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/records/HeadquarterTypes.h"
#include "engine/async/Task.h"
#include "headquarters/ShopBuilding.h"

namespace engine {
class AsyncSemaphore;
class Collider;
class GameObject;
}  // namespace engine

namespace graft {

class Country;
class Player;

class BuildingConfig {
 public:
  // Corrupted-countries percentage at which the propaganda tower is unlocked.
  static constexpr int propagandaTowerUnlockedThreshold = 18;
  // Added to eight times the base payment of a country with a mineral mine.
  static constexpr int flatRateBonusMines = 120000;
};

class BuildingService {
 public:
  static constexpr float RaycastDistance = 150.0f;
  static constexpr float RaycastStartHeightOffset = 20.0f;
  static constexpr int PlacementAttempts = 80;

  // False for the HQ country, else whether any building is unlocked.
  static bool AllowedToBuild(Country* country);
  static bool HasAnyBuildingsUnlocked();
  static bool HasBuildingUnlocked(BuildingNames building);
  // The memo for the democratic influence on the named country (or, without a name, for
  // a corruption milestone), then the unlock of the propaganda tower.
  static void UnlockPropagandaTowerAndNotify(const std::string& countryName);
  static void UnlockPropagandaTowerAndNotify();
  // The memo for the first mineral finding, naming its country, then the unlock of the mine.
  static void UnlockMineralMineAndNotify(const std::string& countryName);

  static const std::vector<ShopBuilding*>& GetAllShopBuildings();
  // The entries the country allows and the player has unlocked, in registry order.
  static std::vector<ShopBuilding*> GetAvailableShopBuildings(Country* country, Player* player);
  static ShopBuilding* GetShopBuilding(BuildingNames building);

  // Builds under the lock and pays only for a building that was placed; whether it paid.
  // The price is checked under the lock before placing, and a payment still refused after
  // the placement takes the building down again, unrecorded.
  static engine::Task<bool> BuildAndPay(Country* country, BuildingNames building, int price);
  // A kind already recorded gives false: nothing is placed twice.
  static engine::Task<bool> Build(Country* country, BuildingNames building);
  static engine::Task<void> RemoveBuilding(Country* country, BuildingNames building, bool animate);
  // Under the lock removes every recorded building, then drops a container left empty.
  static engine::Task<void> RemoveAllBuildings(Country* country, bool animate);
  // The double-tap build: the first kind of the automatic list the country may have and
  // lacks, built when the player can pay it, else "Can't afford!" over the leader.
  static engine::Task<void> AutoBuild(Country* country);
  // After a load: places the scene objects of the recorded buildings (the one path that
  // builds recorded kinds; a kind that already stands is left as it is).
  static engine::Task<void> ResumeWithBuildings(Country* country);

  // The work itself; the caller holds the country's lock.
  static engine::Task<bool> BuildLocked(Country* country, BuildingNames building);
  static engine::Task<void> RemoveBuildingLocked(Country* country, BuildingNames building, bool animate);
  static engine::AsyncSemaphore& GetCountryBuildingLock(Country* country);

  static std::optional<glm::vec3> TryCalculateBuildingPosition(Country* country, engine::Collider* building);
  static std::optional<glm::vec3> TryGetPredefinedBuildingPosition(Country* country, engine::Collider* building);
  static bool IsAreaFree(const glm::vec3& position, const engine::Collider* building, std::uint32_t layerMask);
  static float GetFootprintRadiusXZ(const engine::Collider* collider);
  static engine::GameObject* TryGetCountryBuildingContainer(Country* country);
  static engine::GameObject* GetOrCreateCountryBuildingContainer(Country* country);
  static engine::GameObject* FindBuildingInstance(engine::GameObject* container, const std::string& instanceName);
  static std::string GetBuildingName(BuildingNames building, const std::string& formatName);
  static std::string GetAssetKey(BuildingNames building);
  static engine::Task<engine::GameObject*> LoadBuilding(engine::GameObject* parent, std::string label);
  // "Actors/Buildings", looked up again once the cached one is gone.
  static engine::GameObject* BuildingsHolder();

  // Makes "Actors/Buildings" with the idle scheduler, and registers the templates.
  static engine::GameObject* BuildHolder(engine::GameObject* actors);
};

}  // namespace graft
