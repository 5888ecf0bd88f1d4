#include "headquarters/BuildingService.h"

#include <algorithm>

#include "core/Player.h"
#include "world/Country.h"

namespace graft {

engine::Task<void> BuildingService::RemoveAllBuildings(Country* country, bool) {
  if (country && country->data) country->data->buildingNames.clear();
  co_return;
}

const ShopBuilding* BuildingService::GetShopBuilding(BuildingNames building) {
  static const ShopBuilding kShop[] = {{BuildingNames::PROPAGANDA_TOWER, "Propaganda Tower"},
                                       {BuildingNames::MINERAL_MINE, "Mineral Mine"}};
  for (const auto& entry : kShop)
    if (entry.buildingName == building) return &entry;
  return nullptr;
}

engine::Task<void> BuildingService::RemoveBuilding(Country* country, BuildingNames building, bool) {
  if (!country || !country->data) co_return;
  auto& names = country->data->buildingNames;
  if (auto it = std::find(names.begin(), names.end(), building); it != names.end()) names.erase(it);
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
