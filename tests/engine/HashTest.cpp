#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Hash.h"

using namespace engine;

namespace {
// Written out from the definition, independently of the code under test: FNV-1a over
// UTF-16 code units, each unit XORed in whole.
std::uint32_t Reference(std::u16string_view units) {
  std::uint32_t h = 2166136261u;
  for (char16_t u : units) h = (h ^ u) * 16777619u;
  return h;
}
}  // namespace

TEST(Hash, Fnv1aOverUtf16UnitsMatchesKnownValues) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
    std::uint32_t hash;
  };
  // For ASCII the unit-wise hash equals the classic byte-wise one ("foobar" is a published
  // FNV-1a test vector); beyond ASCII they differ, which is the point of these rows.
  const Case cases[] = {
      {"", u"", 2166136261u},
      {"a", u"a", 0xE40C292Cu},
      {"foobar", u"foobar", 0xBF9CF968u},
      {"20240229120000123_a1b2c3", u"20240229120000123_a1b2c3", 0xCFE68604u},
      {"\xC3\xA9", u"\u00E9", 0x6C0B6C44u},                        // é: one unit, not C3 A9
      {"\xE2\x82\xAC" "uro", u"\u20ACuro", 0x859BCCF5u},           // €: one unit 0x20AC
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00", 0xCB31C4B8u},          // U+1F600: surrogate pair
      {"Z\xC3\xBCrich", u"Z\u00FCrich", 0xDC81153Du},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fnv1a32(c.utf16), c.hash) << c.utf8;
    EXPECT_EQ(Fnv1a32Utf8(c.utf8), c.hash) << c.utf8;
    EXPECT_EQ(Reference(c.utf16), c.hash) << c.utf8;
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
  // Chaining with a basis hashes the concatenation.
  EXPECT_EQ(Fnv1a32Utf8("bar", Fnv1a32Utf8("foo")), 0xBF9CF968u);
}

TEST(Hash, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string expected;
  };
  const Case cases[] = {
      {"a\x80" "b", u"a\uFFFDb"},               // stray continuation byte
      {"\xC3", u"\uFFFD"},                       // truncated at the end
      {"\xE2\x82" "x", u"\uFFFDx"},              // truncated sequence is one replacement
      {"\xC0\xAF", u"\uFFFD\uFFFD"},             // overlong '/': C0 is never valid
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},   // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},   // encoded surrogate D800
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF", u"\uFFFD"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // NUL is a character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected);
    EXPECT_EQ(Fnv1a32Utf8(c.utf8), Fnv1a32(c.expected));
  }
  // Lone surrogates in UTF-16 cannot be written as UTF-8.
  EXPECT_EQ(Utf16ToUtf8(u"\xD83Dx"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(u"x\xDE00"), "x\xEF\xBF\xBD");
}

TEST(Hash, StableHashIsFixed) {
  // Values computed once from the documented algorithm; a change would break every state
  // hash written into scene builders.
  EXPECT_EQ(StableHash(""), static_cast<std::int32_t>(2166136261u));
  EXPECT_EQ(StableHash("lookaroundleft"), 817882738);
  EXPECT_NE(StableHash("lookaroundleft"), StableHash("lookaroundright"));
}
