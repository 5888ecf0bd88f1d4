#pragma once
// Arithmetic shared by the static tuning tables. Their products are defined in single
// precision: a whole-number value is the float product rounded half to even, so 42.5
// gives 42 and -19.5 gives -20 (std::nearbyint in the default rounding mode; std::round
// would round halves away from zero). The build keeps multiply-adds unfused, so the
// product is rounded once, as a float, before it is rounded to a whole number.
#include <algorithm>
#include <cmath>

namespace graft {

inline int ScaledWhole(int base, float multiplier) {
  const float product = static_cast<float>(base) * multiplier;
  return static_cast<int>(std::nearbyint(product));
}

inline float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace graft
