#pragma once
// The world events' tuning: the base probability and the money scaling by elapsed years.

namespace graft {

struct WorldEventConfig {
  // The chance of a definition whose probability is 0.
  static inline int baseProbability = 33;
  static constexpr float MoneyBaseMultiplier = 1.15f;
  static constexpr float MoneyIncreasePerElapsedYear = 0.02f;
  static constexpr int MoneyRoundingIncrement = 100;

  // baseAmount / 100 scaled by 1.15 + 0.02 per year after the first, in single precision,
  // rounded half to even, in whole hundreds and at least 100; 0 for a base below 1.
  static int ScaleMoneyAmount(int baseAmount);
};

}  // namespace graft
