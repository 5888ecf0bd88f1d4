#pragma once
// The HQ tuning the world reads. (Stand-in: the two payment values; the full table with its
// per-mode multipliers comes with the headquarters.)
namespace graft {

class HQConfig {
 public:
  // Factor on the homeland's monthly payment while it is joined to the HQ.
  static constexpr float HeadquarterBonusMultiplier = 3.0f;
  // Percent added to the monthly payment of a country joined to the HQ by pipes.
  static int HQPipesPaymentIncrease() { return 15; }
};

}  // namespace graft
