#pragma once
// The building kinds the player can buy: texts, base price, the kind built, where it may be
// built and what it costs there. One instance per kind lives in the building service's
// registry, in the order the buildings dialog lists them (the mine, then the tower).
#include <memory>
#include <string>
#include <vector>

#include "core/records/HeadquarterTypes.h"

namespace graft {

class Country;

class ShopBuilding {
 public:
  ShopBuilding(std::string displayName, std::string description, int basePrice, BuildingNames buildingName,
               std::string longDescription);
  virtual ~ShopBuilding() = default;

  std::string displayName;
  std::string description;
  std::string longDescription;  // may be empty
  int basePrice = 0;            // per development level
  BuildingNames buildingName;

  virtual bool Execute() { return true; }
  virtual bool IsAvailableForCountry(const Country* country) const = 0;
  // basePrice x the country's development level; 0 without a record.
  virtual int GetPrice(const Country* country) const;
};

class ShopItemMineralMine final : public ShopBuilding {
 public:
  ShopItemMineralMine();
  // Only where minerals were found.
  bool IsAvailableForCountry(const Country* country) const override;
};

class ShopItemPropagandaTower final : public ShopBuilding {
 public:
  ShopItemPropagandaTower();
  bool IsAvailableForCountry(const Country*) const override { return true; }
};

std::vector<std::unique_ptr<ShopBuilding>> MakeShopBuildings();

}  // namespace graft
