#pragma once
// Random numbers. Three sources, kept apart on purpose:
// - Random: the global generator. The game seeds it with the session seed at set-up, so
//   the draws of a session repeat from that seed; every draw advances one shared
//   sequence, so the order of draws is part of the game's behaviour. Main thread only.
// - SeededRandom: an independent generator seeded with a 32-bit key (world events), so a
//   choice can be repeated later without touching the global sequence.
// - NewGuidHex: unique identifiers from the platform's entropy, never from either of the
//   above, so making an id neither disturbs nor depends on the seeded sequence.
//
// Both generators are xorshift128 with its four words filled by splitmix64 from the
// seed. Every result is computed with fixed integer and IEEE arithmetic (no standard
// library distributions, whose output differs between implementations), so a seed gives
// the same draws on every compiler and platform.
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Xorshift128 {
 public:
  explicit Xorshift128(std::uint64_t seed = 0);
  std::uint32_t NextU32();
  // Uniform in [0, bound); bound must be at least 1. Unbiased (multiply-shift with rejection).
  std::uint32_t Below(std::uint32_t bound);
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);

 private:
  std::uint32_t x_, y_, z_, w_;
};

class Random {
 public:
  // The seed the generator has before the first InitState and after ResetStatics.
  static constexpr std::uint32_t kDefaultSeed = 0x5EEDu;

  static void InitState(std::uint32_t seed);
  // A seed from the platform's entropy, for a process that has no session seed yet: each
  // launch then draws its own world. Thread-safe; never touches the global sequence.
  static std::uint32_t SystemSeed();
  // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive
  // (and then no number is drawn).
  static int Range(int minInclusive, int maxExclusive);
  // Uniform between the two ends, both included; the ends may be given in either order.
  static float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1], both ends included (2^24 evenly spaced values).
  static float Value();
  static std::uint32_t NextU32();

  // Random order (Fisher-Yates from the back, one Range draw per element after the first).
  template <class T>
  static void Shuffle(std::vector<T>& items) {
    assert(items.size() <= static_cast<std::size_t>(INT_MAX));
    for (std::size_t i = items.size(); i > 1; --i) {
      auto j = static_cast<std::size_t>(Range(0, static_cast<int>(i)));
      using std::swap;
      swap(items[i - 1], items[j]);
    }
  }
};

// A generator of its own, for draws that must repeat for the same key.
class SeededRandom {
 public:
  explicit SeededRandom(std::int32_t seed);
  // Uniform in [0, INT32_MAX).
  int Next();
  // Uniform in [0, maxExclusive); 0 when maxExclusive <= 0.
  int Next(int maxExclusive);
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Next(int minInclusive, int maxExclusive);
  // Uniform in [0, 1), 53 random bits.
  double NextDouble();

 private:
  Xorshift128 gen_;
};

// A new random 128-bit identifier as 32 lower-case hexadecimal digits, no separators
// (laid out as a version-4 UUID). Thread-safe.
std::string NewGuidHex();

}  // namespace engine
