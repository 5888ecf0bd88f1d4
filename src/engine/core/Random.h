#pragma once
// Random numbers. `Random` is the global generator the game seeds with the session seed at
// every set-up; `SeededRandom` is a separate generator (world events seed their own);
// NewGuidHex draws from the system and never disturbs the seeded sequence.
// Both generators are xoshiro128** over a splitmix32-expanded seed: the same seed gives the
// same sequence on every platform and standard library.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Xoshiro128 {
 public:
  explicit Xoshiro128(std::uint32_t seed = 1) { Seed(seed); }
  void Seed(std::uint32_t seed);
  std::uint32_t Next();
  // [0, 1) with 24 random bits; [0, 1] inclusive.
  float NextFloat01Exclusive();
  float NextFloat01Inclusive();
  double NextDouble();  // [0, 1)

 private:
  std::uint32_t s_[4];
};

class Random {
 public:
  static void InitState(std::int32_t seed);
  // [minInclusive, maxExclusive); the minimum when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1], both ends included
  template <class T>
  static void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      std::size_t j = static_cast<std::size_t>(Range(0, static_cast<int>(i)));
      std::swap(items[i - 1], items[j]);
    }
  }
  static Xoshiro128& Generator();
};

// An independently seeded generator.
class SeededRandom {
 public:
  explicit SeededRandom(std::int32_t seed) : gen_(static_cast<std::uint32_t>(seed)) {}
  int Next();                              // [0, 2^31 - 1)
  int Next(int maxExclusive);              // [0, max); 0 when max <= 0
  int Next(int minInclusive, int maxExclusive);
  double NextDouble();                     // [0, 1)

 private:
  Xoshiro128 gen_;
};

// 32 lower-case hexadecimal digits of a new unique identifier.
std::string NewGuidHex();

}  // namespace engine
