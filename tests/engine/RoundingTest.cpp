/*
 * Pins down rounding to the nearest whole number with ties going to the even neighbour, for float,
 * double and int results, including out-of-range and NaN input.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Rounding.h"

using namespace engine;

TEST(Rounding, HalvesGoToEven) {
  struct Case {
    float in, out;
  };
  // Adding 0.5 and flooring in float would fail the last two: 0.49999997 would give 1 and 8388609
  // would give 8388610.
  for (Case c : {Case{0.5f, 0.0f}, Case{1.5f, 2.0f}, Case{2.5f, 2.0f}, Case{3.5f, 4.0f},
                 Case{-0.5f, -0.0f}, Case{-1.5f, -2.0f}, Case{-2.5f, -2.0f}, Case{2.4999f, 2.0f},
                 Case{2.5001f, 3.0f}, Case{0.49999997f, 0.0f}, Case{8388609.0f, 8388609.0f}}) {
    EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    EXPECT_EQ(RoundHalfEven(static_cast<double>(c.in)), static_cast<double>(c.out)) << c.in;
    EXPECT_EQ(RoundToIntHalfEven(c.in), static_cast<int>(c.out)) << c.in;
  }
  // Negative zero equals zero under EXPECT_EQ, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(RoundHalfEven(-0.5f)));
  // Narrowed to float this would become exactly 0.5 and round to 0.
  EXPECT_EQ(RoundHalfEven(0.5000000000000001), 1.0);
}

TEST(Rounding, ToIntSaturatesAndMapsNanToZero) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(RoundToIntHalfEven(3e9f), INT_MAX);
  // 2^31 is one past INT_MAX, and a plain cast of it to int is undefined.
  EXPECT_EQ(RoundToIntHalfEven(2147483648.0f), INT_MAX);
  EXPECT_EQ(RoundToIntHalfEven(inf), INT_MAX);
  EXPECT_EQ(RoundToIntHalfEven(-2147483648.0f), INT_MIN);
  EXPECT_EQ(RoundToIntHalfEven(-3e9f), INT_MIN);
  EXPECT_EQ(RoundToIntHalfEven(-inf), INT_MIN);
  EXPECT_EQ(RoundToIntHalfEven(2147483520.0f), 2147483520);  // largest float below 2^31
  EXPECT_EQ(RoundToIntHalfEven(std::numeric_limits<float>::quiet_NaN()), 0);
}
