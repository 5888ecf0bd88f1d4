/*
 * Describes the buildings on sale and works out their price in a given country. MakeShopBuildings
 * creates one object of each kind and hands over ownership; the base class scales the price, and
 * each kind decides where it may stand.
 */
#include "headquarters/ShopBuilding.h"

#include "world/Country.h"

namespace graft {

ShopBuilding::ShopBuilding(std::string displayName_, std::string description_, int basePrice_,
                           BuildingNames buildingName_, std::string longDescription_)
    : displayName(std::move(displayName_)),
      description(std::move(description_)),
      longDescription(std::move(longDescription_)),
      basePrice(basePrice_),
      buildingName(buildingName_) {}

// A mine at level 3 costs 35000 x 3 = 105000. Since a missing record gives 0, callers that go on
// to pay should check the record first, as Auto Propaganda does.
int ShopBuilding::GetPrice(const Country* country) const {
  if (!country || !country->data) return 0;
  return basePrice * country->data->developmentLevel;
}

ShopItemMineralMine::ShopItemMineralMine()
    : ShopBuilding("Mineral Mine", "Pump the country of its resources, get $$$.", 35000, BuildingNames::MINERAL_MINE,
                   "") {}

// A null country counts as not available.
bool ShopItemMineralMine::IsAvailableForCountry(const Country* country) const {
  return country && country->HasStatus(CountryStatuses::HAS_MINERALS);
}

ShopItemPropagandaTower::ShopItemPropagandaTower()
    : ShopBuilding("Propaganda Tower", "-2 democratic influence, +2 monthly discipline.", 12000,
                   BuildingNames::PROPAGANDA_TOWER,
                   "Reduces democratic influence from each neighbouring democratic country by 2. It also adds 2 "
                   "discipline each month, helping the country resist rebellion and remain under your control.") {}

std::vector<std::unique_ptr<ShopBuilding>> MakeShopBuildings() {
  std::vector<std::unique_ptr<ShopBuilding>> r;
  r.push_back(std::make_unique<ShopItemMineralMine>());
  r.push_back(std::make_unique<ShopItemPropagandaTower>());
  return r;
}

}  // namespace graft
