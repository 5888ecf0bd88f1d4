#include "headquarters/BuildingService.h"

#include "core/Player.h"
#include "world/Country.h"

namespace graft {

engine::Task<void> BuildingService::RemoveAllBuildings(Country* country, bool) {
  if (country && country->data) country->data->buildingNames.clear();
  co_return;
}

engine::Task<void> BuildingService::ResumeWithBuildings(Country*) { co_return; }

engine::Task<void> BuildingService::AutoBuild(Country*) { co_return; }

bool BuildingService::HasBuildingUnlocked(BuildingNames building) {
  auto* player = PlayerService::GetPlayer();
  return player && player->HasUnlockedBuilding(building);
}

bool BuildingService::AllowedToBuild(Country* country) {
  if (!country || country->HasHeadQuarter()) return false;
  return HasBuildingUnlocked(BuildingNames::PROPAGANDA_TOWER) || HasBuildingUnlocked(BuildingNames::MINERAL_MINE);
}

void BuildingService::UnlockPropagandaTowerAndNotify(const std::string&) {
  if (auto* player = PlayerService::GetPlayer()) player->AddUnlockedBuilding(BuildingNames::PROPAGANDA_TOWER);
}

void BuildingService::UnlockMineralMineAndNotify(const std::string&) {
  if (auto* player = PlayerService::GetPlayer()) player->AddUnlockedBuilding(BuildingNames::MINERAL_MINE);
}

}  // namespace graft
