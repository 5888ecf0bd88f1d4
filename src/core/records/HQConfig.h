#pragma once
// The HQ tuning the world and the HQ read. (Stand-in: the payment values, the base price of a
// paid move and the tuning's mode, which nothing switches from Normal; the full table with
// its per-mode multipliers comes with the upgrades.)
#include "core/records/SharedTypes.h"

namespace graft {

class HQConfig {
 public:
  // Factor on the homeland's monthly payment while it is joined to the HQ.
  static constexpr float HeadquarterBonusMultiplier = 3.0f;
  // Percent added to the monthly payment of a country joined to the HQ by pipes.
  static int HQPipesPaymentIncrease() { return 15; }
  // The base of a paid move's price.
  static int MovingHQBaseCost() { return 35000; }
  static graft::GameMode GameMode() { return GameMode::Normal; }
};

}  // namespace graft
