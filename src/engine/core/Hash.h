#pragma once
// String hashes and the UTF-8 / UTF-16 conversions they rest on.
//
// Fnv1a32 is the 32-bit FNV-1a hash over UTF-16 code units: each 16-bit unit is XORed
// into the hash whole (not byte by byte), then the hash is multiplied by the prime. Our
// strings are UTF-8, so Fnv1a32Utf8 converts first: a character outside the Basic
// Multilingual Plane counts as its two surrogate units. Session seeds and world-event
// keys are made this way and are stored in saved games, so the algorithm never changes.
//
// Malformed UTF-8 decodes to U+FFFD, one per maximal ill-formed subsequence (a truncated
// sequence, a stray continuation byte, an overlong form, an encoded surrogate or a value
// above U+10FFFF). A lone surrogate in UTF-16 encodes to U+FFFD in UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::uint32_t kFnv1aOffsetBasis = 2166136261u;
inline constexpr std::uint32_t kFnv1aPrime = 16777619u;

// `basis` continues an earlier hash: Fnv1a32(b, Fnv1a32(a)) == Fnv1a32(a + b).
std::uint32_t Fnv1a32(std::u16string_view text, std::uint32_t basis = kFnv1aOffsetBasis);
std::uint32_t Fnv1a32Utf8(std::string_view utf8, std::uint32_t basis = kFnv1aOffsetBasis);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Hash of an animation state name or full state path: 32-bit FNV-1a
// over the UTF-8 bytes, read as a signed 32-bit value. Fixed, so hashes written into
// scene builders and tests stay valid. For ASCII names it equals the bits of Fnv1a32Utf8.
std::int32_t StableHash(std::string_view name);

}  // namespace engine
