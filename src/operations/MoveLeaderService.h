#pragma once
// Swapping the leaders of two countries, to put a strong corrupt leader where he is worth
// more. No state of its own; the swap raises no event: each country simply shows its new
// leader's state.
#include "engine/async/Task.h"

namespace graft {

class Country;

class MoveLeaderService {
 public:
  // max(payments) / 10 + max(ranks) x MovementCostPerRank; 0 when a country or a leader
  // is missing.
  static int GetSwapPrice(Country* sourceCountry, Country* targetCountry);
  // Completes when both leaders stand in their new countries; nothing without both leaders.
  static engine::Task<void> SwapCountries(Country* countryA, Country* countryB);
};

}  // namespace graft
