#include "engine/core/Random.h"

#include <mutex>
#include <random>

#include "engine/core/Statics.h"

namespace engine {
namespace {
std::uint32_t SplitMix32(std::uint32_t& x) {
  std::uint32_t z = (x += 0x9e3779b9u);
  z = (z ^ (z >> 16)) * 0x85ebca6bu;
  z = (z ^ (z >> 13)) * 0xc2b2ae35u;
  return z ^ (z >> 16);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

struct GlobalRandom {
  Xoshiro128 gen{0x5eed};
};
StaticState<GlobalRandom> g_random(0);
}  // namespace

void Xoshiro128::Seed(std::uint32_t seed) {
  std::uint32_t x = seed;
  for (auto& s : s_) s = SplitMix32(x);
  if (!(s_[0] | s_[1] | s_[2] | s_[3])) s_[0] = 1;
}

std::uint32_t Xoshiro128::Next() {
  std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float Xoshiro128::NextFloat01Exclusive() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
float Xoshiro128::NextFloat01Inclusive() { return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f); }
double Xoshiro128::NextDouble() {
  std::uint64_t hi = Next() >> 5, lo = Next() >> 6;
  return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

Xoshiro128& Random::Generator() { return g_random->gen; }

void Random::InitState(std::int32_t seed) { g_random->gen.Seed(static_cast<std::uint32_t>(seed)); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  std::uint64_t r = (static_cast<std::uint64_t>(g_random->gen.Next()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = g_random->gen.NextFloat01Inclusive();
  float v = minInclusive + (maxInclusive - minInclusive) * t;
  if (minInclusive <= maxInclusive) return std::min(std::max(v, minInclusive), maxInclusive);
  return std::min(std::max(v, maxInclusive), minInclusive);
}

float Random::Value() { return g_random->gen.NextFloat01Inclusive(); }

int SeededRandom::Next() { return static_cast<int>(gen_.Next() >> 1) % 2147483647; }
int SeededRandom::Next(int maxExclusive) { return maxExclusive <= 0 ? 0 : Next(0, maxExclusive); }
int SeededRandom::Next(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>((static_cast<std::uint64_t>(gen_.Next()) * span) >> 32));
}
double SeededRandom::NextDouble() { return gen_.NextDouble(); }

std::string NewGuidHex() {
  static std::mutex mutex;
  static std::mt19937_64 source{std::random_device{}()};
  std::lock_guard lock(mutex);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 2; ++i) {
    std::uint64_t v = source();
    for (int k = 0; k < 16; ++k) out += kHex[(v >> (k * 4)) & 0xf];
  }
  return out;
}

}  // namespace engine
