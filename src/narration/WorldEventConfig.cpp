/*
 * Scales a definition's base money by the years played, so sums grow over a run.
 */
#include "narration/WorldEventConfig.h"

#include <algorithm>
#include <cmath>

#include "core/WorldTimer.h"

namespace graft {

int WorldEventConfig::ScaleMoneyAmount(int baseAmount) {
  if (baseAmount < 1) return 0;
  const int elapsed = std::max(0, TimeService::GetYearsSinceStart() - 1);
  // In the first year the factor is 1.15, so a base of 1000000 gives 11500 hundreds, or 1150000. A
  // base of 20 rounds to 0 and is lifted to 100.
  const float factor = static_cast<float>(elapsed) * MoneyIncreasePerElapsedYear + MoneyBaseMultiplier;
  const float v = factor * static_cast<float>(baseAmount) / 100.0f;
  const double rounded = std::nearbyint(static_cast<double>(v));
  // A huge base saturates instead of wrapping.
  const double amount = rounded * MoneyRoundingIncrement;
  const int scaled = amount >= 2147483647.0 ? 2147483647 : static_cast<int>(amount);
  return std::max(MoneyRoundingIncrement, scaled);
}

}  // namespace graft
