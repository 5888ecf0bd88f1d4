#pragma once
// Whole-number sums that stick at the type's limits instead of wrapping round.
#include <limits>

namespace engine {

inline long long SaturatingAdd(long long a, long long b) {
  long long out;
  if (__builtin_add_overflow(a, b, &out))
    return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
  return out;
}

}  // namespace engine
