/*
 * Produces repeatable random numbers from xorshift128 and unique ids from a separate,
 * entropy-seeded source. Random wraps one process-wide Xorshift128, which ResetStatics puts back
 * to the default seed, while each SeededRandom owns its own. Bounded integers go through Below and
 * the floating-point draws scale raw 32-bit words, so adding or dropping a draw shifts the later
 * results of that generator. SystemSeed takes its bits from NewGuidHex.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/core/Statics.h"

namespace engine {
namespace {

// Steps the state by a fixed odd constant and scrambles a copy, so that neighbouring seeds still
// fill the generator with well-mixed words.
std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

struct GlobalGenerator {
  Xorshift128 gen{Random::kDefaultSeed};
};

Xorshift128& Global() {
  // Function-local so that a static initialiser elsewhere may already draw.
  static StaticState<GlobalGenerator> state;
  return state->gen;
}

}  // namespace

Xorshift128::Xorshift128(std::uint64_t seed) {
  std::uint64_t s = seed;
  std::uint64_t a = SplitMix64(s);
  std::uint64_t b = SplitMix64(s);
  x_ = static_cast<std::uint32_t>(a);
  y_ = static_cast<std::uint32_t>(a >> 32);
  z_ = static_cast<std::uint32_t>(b);
  w_ = static_cast<std::uint32_t>(b >> 32);
  if ((x_ | y_ | z_ | w_) == 0) w_ = 1;  // the one state xorshift never leaves
}

std::uint32_t Xorshift128::NextU32() {
  // The oldest word drops out and the new one enters as w_. The shift amounts and this order
  // define the sequence, so changing them changes the draws of every seed.
  std::uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ (t ^ (t >> 8));
  return w_;
}

std::uint32_t Xorshift128::Below(std::uint32_t bound) {
  assert(bound > 0);
  // The high half of the product is the result: with bound 6, a draw of 0xC0000000 gives 4.
  std::uint64_t m = std::uint64_t{NextU32()} * bound;
  auto low = static_cast<std::uint32_t>(m);
  // The threshold is less than bound, so a low half of at least bound passes without the division.
  // Redrawing below the threshold (4 for bound 6) leaves each result the same number of draws; one
  // call may therefore advance the generator several times.
  if (low < bound) {
    std::uint32_t threshold = (0u - bound) % bound;  // 2^32 mod bound
    while (low < threshold) {
      m = std::uint64_t{NextU32()} * bound;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

int Xorshift128::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracted in 64 bits because the span can exceed INT_MAX: INT_MIN to INT_MAX gives 2^32 - 1.
  auto span = static_cast<std::uint32_t>(std::int64_t{maxExclusive} - minInclusive);
  return static_cast<int>(std::int64_t{minInclusive} + Below(span));
}

void Random::InitState(std::uint32_t seed) { Global() = Xorshift128(seed); }

std::uint32_t Random::SystemSeed() {
  const std::string hex = NewGuidHex();
  // Eight hex digits make 32 bits, all ahead of the fixed version and variant digits.
  return static_cast<std::uint32_t>(std::stoul(hex.substr(0, 8), nullptr, 16));
}

int Random::Range(int minInclusive, int maxExclusive) {
  return Global().Range(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = Value();
  // Weighted form: exact at both ends and no overflow for ends of opposite sign.
  float r = minInclusive * (1.0f - t) + maxInclusive * t;
  float lo = std::min(minInclusive, maxInclusive);
  float hi = std::max(minInclusive, maxInclusive);
  return std::clamp(r, lo, hi);  // rounding in between must not step outside the ends
}

float Random::Value() {
  std::uint32_t k = Global().NextU32() >> 8;  // 0 .. 2^24 - 1
  // Dividing by the largest k is what makes exactly 1 reachable.
  return static_cast<float>(static_cast<double>(k) / 16777215.0);
}

std::uint32_t Random::NextU32() { return Global().NextU32(); }

SeededRandom::SeededRandom(std::int32_t seed) : gen_(static_cast<std::uint32_t>(seed)) {}

int SeededRandom::Next() { return static_cast<int>(gen_.Below(0x7FFFFFFFu)); }

int SeededRandom::Next(int maxExclusive) { return gen_.Range(0, maxExclusive); }

int SeededRandom::Next(int minInclusive, int maxExclusive) {
  return gen_.Range(minInclusive, maxExclusive);
}

double SeededRandom::NextDouble() {
  // Separate statements fix which draw supplies the high bits. Together they fill a double's
  // 53-bit significand, so the largest result is 1 - 2^-53.
  std::uint64_t high = gen_.NextU32() >> 5;  // 27 bits
  std::uint64_t low = gen_.NextU32() >> 6;   // 26 bits
  return static_cast<double>((high << 26) | low) * 0x1.0p-53;
}

std::string NewGuidHex() {
  // One engine per thread, seeded on that thread's first call, so no lock is needed.
  thread_local std::mt19937_64 source = [] {
    std::random_device device;
    auto now = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seq{device(), device(), device(), device(), device(), device(),
                      static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32)};
    return std::mt19937_64(seq);
  }();
  std::uint64_t words[2] = {source(), source()};
  // Bits 12 to 15 become the digit at index 12; the top two bits of words[1] limit index 16 to 8,
  // 9, a or b.
  words[0] = (words[0] & ~0xF000ull) | 0x4000ull;                             // version 4
  words[1] = (words[1] & ~(0xC0ull << 56)) | (0x80ull << 56);                 // RFC variant
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(32, '0');
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < 16; ++i)
      out[static_cast<std::size_t>(w * 16 + i)] = kDigits[(words[w] >> (60 - 4 * i)) & 0xF];
  return out;
}

}  // namespace engine
