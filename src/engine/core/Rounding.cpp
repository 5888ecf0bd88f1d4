#include "engine/core/Rounding.h"

#include <climits>
#include <cmath>

namespace engine {

float RoundHalfEven(float value) { return std::nearbyint(value); }

double RoundHalfEven(double value) { return std::nearbyint(value); }

int RoundToIntHalfEven(float value) {
  if (std::isnan(value)) return 0;
  float r = std::nearbyint(value);
  // 2^31 is exact in float; every float below it (and at or above -2^31) converts exactly.
  if (r >= 2147483648.0f) return INT_MAX;
  if (r < -2147483648.0f) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace engine
