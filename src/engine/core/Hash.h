#pragma once
// 32-bit FNV-1a over UTF-16 code units (each 16-bit unit XORed in whole), as the session
// seed and the world events' deterministic choices use it.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

std::uint32_t Fnv1a32(std::u16string_view units);
std::uint32_t Fnv1a32Utf8(std::string_view utf8);
// Invalid UTF-8 bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
