/*
 * Pins down the engine's random draws: the exact numbers a seed gives, the bounds of integer and
 * float ranges, shuffling, a separate keyed generator and identifier generation. The static Random
 * functions share one global state, so each test seeds it first and does not depend on what ran
 * before. Where something must leave that state alone, the test takes the first output after a
 * seed, seeds again, runs the code and expects the same output next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Statics.h"

using namespace engine;

namespace {
// A mix of every kind of draw, so a change in any of them shows.
std::vector<double> DrawMix() {
  // Float results widen to double without rounding, so comparing two of these vectors compares the
  // draws exactly.
  std::vector<double> out;
  for (int i = 0; i < 8; ++i) {
    out.push_back(Random::Range(0, 1000));
    out.push_back(Random::Range(-2.5f, 7.5f));
    out.push_back(Random::Value());
  }
  return out;
}
}  // namespace

// The first outputs for a seed, from an independent implementation of the documented
// algorithm (splitmix64 filling xorshift128). Pins the sequence across platforms and
// builds: a seed must give the same game on every machine.
TEST(Random, SequenceIsPinnedForASeed) {
  Random::InitState(12345);
  EXPECT_EQ(Random::NextU32(), 0x151397d9u);
  EXPECT_EQ(Random::NextU32(), 0xbbbed461u);
  EXPECT_EQ(Random::NextU32(), 0xd302876bu);
  Random::InitState(12345);
  std::vector<int> dice;
  // The expected dice agree with scaling an output by 6 / 2^32: 0x151397d9 is about 0.08 of the
  // range and gives 0, 0xbbbed461 about 0.73 and gives 4.
  for (int i = 0; i < 8; ++i) dice.push_back(Random::Range(0, 6));
  EXPECT_EQ(dice, (std::vector<int>{0, 4, 4, 3, 0, 2, 3, 1}));

  SeededRandom seeded(-1);  // seeded with the key's bits, 0xFFFFFFFF
  EXPECT_EQ(seeded.Next(), 561911983);
  EXPECT_EQ(seeded.Next(), 1546993498);
  EXPECT_EQ(seeded.NextDouble(), 0.6782650635279317);
}

TEST(Random, SameSeedSameDrawsAndResetGoesBackToTheDefaultSeed) {
  Random::InitState(7);
  auto first = DrawMix();
  Random::InitState(7);
  EXPECT_EQ(DrawMix(), first);
  Random::InitState(8);
  EXPECT_NE(DrawMix(), first);

  Random::InitState(Random::kDefaultSeed);
  auto fromDefault = DrawMix();
  // Seed 99 moves the state away from the default first, so the final match can come only from
  // ResetStatics.
  Random::InitState(99);
  ResetStatics();
  EXPECT_EQ(DrawMix(), fromDefault);
}

TEST(Random, EmptyIntRangeGivesMinimumWithoutDrawing) {
  struct Case {
    int min, max;
  };
  // Equal and reversed ends both count as empty. For INT_MAX..INT_MIN a plain max - min would
  // overflow an int.
  for (Case c : {Case{5, 5}, Case{5, 3}, Case{-3, -3}, Case{-1, -7}, Case{INT_MAX, INT_MIN}}) {
    Random::InitState(1);
    EXPECT_EQ(Random::Range(c.min, c.max), c.min) << c.min << ".." << c.max;
    std::uint32_t next = Random::NextU32();
    Random::InitState(1);
    EXPECT_EQ(Random::NextU32(), next) << "an empty range must not consume a draw";
  }
}

TEST(Random, IntRangesExcludeTheTopAndReachEveryOtherValue) {
  Random::InitState(3);
  struct Case {
    int min, max;
  };
  for (Case c : {Case{0, 1}, Case{-3, 3}, Case{-10, -5}, Case{1, 3}}) {
    std::set<int> seen;
    // With at most six values in a range, 2000 draws miss one with negligible probability, and the
    // fixed seed makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.min, c.max));
    std::set<int> expected;
    for (int v = c.min; v < c.max; ++v) expected.insert(v);
    EXPECT_EQ(seen, expected) << c.min << ".." << c.max;
  }
  // The widest range: span 2^32 - 1 must not overflow.
  for (int i = 0; i < 1000; ++i) {
    int v = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
}

TEST(Random, FloatRangesStayWithinBothEnds) {
  Random::InitState(11);
  struct Case {
    float a, b;
  };
  // Reversed ends are allowed. The last pair is wider than the largest float, so hi - lo overflows
  // to infinity, yet each draw must stay between the ends.
  for (Case c : {Case{0.32f, 0.5f}, Case{-18.0f, 18.0f}, Case{7.5f, -2.5f}, Case{1e-7f, 3e-7f},
                 Case{-3.4e38f, 3.4e38f}}) {
    float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    // Started at the opposite ends, so the first draw replaces both.
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 20000; ++i) {
      float v = Random::Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    // Spread over the whole range, not stuck near one end.
    EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f);
    EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f);
  }
  EXPECT_EQ(Random::Range(0.25f, 0.25f), 0.25f);
  for (int i = 0; i < 20000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(Random, ShuffleIsAPermutationAndCanLeaveElementsInPlace) {
  Random::InitState(5);
  std::vector<int> items(100);
  std::iota(items.begin(), items.end(), 0);
  auto shuffled = items;
  Random::Shuffle(shuffled);
  EXPECT_NE(shuffled, items);
  auto sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, items);

  // All 6 orders of three items occur (an off-by-one in the swap index would make some,
  // the identity for one, impossible).
  std::set<std::vector<int>> orders;
  // About 100 of the 600 shuffles should land on each order.
  for (int i = 0; i < 600; ++i) {
    std::vector<int> three{0, 1, 2};
    Random::Shuffle(three);
    orders.insert(three);
  }
  EXPECT_EQ(orders.size(), 6u);

  std::vector<int> empty, one{42};
  Random::Shuffle(empty);
  Random::Shuffle(one);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(one, std::vector<int>{42});
}

TEST(SeededRandom, RepeatsForItsKeyAndLeavesTheGlobalSequenceAlone) {
  Random::InitState(21);
  std::uint32_t expectedGlobal = Random::NextU32();
  Random::InitState(21);

  SeededRandom a(-123456), b(-123456), c(654321);
  std::vector<int> fromA, fromB, fromC;
  for (int i = 0; i < 16; ++i) {
    // The draws of the two equal keys are interleaved, so state shared between the objects would
    // make their lists differ.
    fromA.push_back(a.Next(0, 100));
    fromB.push_back(b.Next(0, 100));
    fromC.push_back(c.Next(0, 100));
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);
  EXPECT_EQ(Random::NextU32(), expectedGlobal);

  SeededRandom r(9);
  // An upper bound of zero or less gives 0, and an empty two-ended range gives its minimum.
  EXPECT_EQ(r.Next(0), 0);
  EXPECT_EQ(r.Next(-5), 0);
  EXPECT_EQ(r.Next(1), 0);
  EXPECT_EQ(r.Next(4, 4), 4);
  EXPECT_EQ(r.Next(4, 1), 4);
  for (int i = 0; i < 5000; ++i) {
    int n = r.Next();
    ASSERT_GE(n, 0);
    ASSERT_LT(n, INT_MAX);
    int m = r.Next(-3, 2);
    ASSERT_GE(m, -3);
    ASSERT_LT(m, 2);
    double d = r.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
}

TEST(Random, GuidsAreLowerHexUniqueAndDrawNothingFromTheGlobalGenerator) {
  Random::InitState(4);
  std::uint32_t expectedGlobal = Random::NextU32();
  Random::InitState(4);
  std::set<std::string> ids;
  for (int i = 0; i < 100; ++i) {
    std::string id = NewGuidHex();
    ASSERT_EQ(id.size(), 32u);
    for (char ch : id) ASSERT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 100u);
  EXPECT_EQ(Random::NextU32(), expectedGlobal);
}
