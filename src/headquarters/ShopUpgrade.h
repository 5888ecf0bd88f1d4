#pragma once
// The sixteen HQ upgrades. Each kind has a fixed name, price and texts and an effect that
// another subsystem asks for at its own decision point through
// HQUpgradesService::RunUpgradeIfExisting. The registry holds one instance of each kind, in
// the order of UpgradeRegistry(), for the whole process.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/records/HeadquarterTypes.h"
#include "core/records/SharedTypes.h"

namespace graft {

class Assassin;
class Country;
class Police;
class WorldLeader;

// What a decision point hands to an upgrade: nothing, a number to add to, or a piece.
using UpgradeTarget = std::variant<std::monostate, IntValue*, Assassin*, Country*, WorldLeader*, Police*>;

class ShopUpgrade {
 public:
  ShopUpgrade(std::string displayName, std::string description, std::string longDescription, int price,
              UpgradeNames upgradeName, bool consumable);
  virtual ~ShopUpgrade() = default;

  UpgradeNames upgradeName;
  std::string displayName;
  std::string description;      // the one-line summary of the shop row
  std::string longDescription;  // the guide's text
  int price = 0;
  bool consumable = false;  // leaves the bought list once it has run
  bool togglable = false;   // the player can switch it off and on

  // Switched on unless the HQ record lists it as switched off, so the switch is saved with
  // the game and a new game starts with every upgrade on.
  bool isToggledOn() const;
  void SetToggledOn(bool on);

  // Whether the upgrade did its work on the target (a target of another kind does nothing).
  virtual bool ApplyUpgrade(const UpgradeTarget& target) = 0;
  virtual bool OnBuy() = 0;
};

// The registry, made on first use.
const std::vector<std::unique_ptr<ShopUpgrade>>& UpgradeRegistry();

}  // namespace graft
