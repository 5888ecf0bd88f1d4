/*
 * Pins down how the string helpers treat edge cases: case folding limited to ASCII, prefix and
 * suffix checks, trimming of whitespace and splitting on one character. The checks share no state,
 * so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Strings.h"

using namespace engine;

TEST(Strings, CaseFoldingIsAsciiOnly) {
  EXPECT_TRUE(EqualsIgnoreCase("NotificationGUID", "notificationguid"));
  EXPECT_FALSE(EqualsIgnoreCase("abc", "abcd"));
  EXPECT_FALSE(EqualsIgnoreCase("a", "b"));
  EXPECT_FALSE(EqualsIgnoreCase("@", "`"));  // neighbours of the letter ranges
  EXPECT_FALSE(EqualsIgnoreCase("[", "{"));
  EXPECT_FALSE(EqualsIgnoreCase("\xC3\x89", "\xC3\xA9"));  // É / é are not folded
  EXPECT_EQ(ToLowerAscii("Police_Paid_Off_1 \xC3\x89"), "police_paid_off_1 \xC3\x89");
  EXPECT_EQ(ToUpperAscii("march 1962"), "MARCH 1962");

  EXPECT_TRUE(StartsWith("prefab_worldleader", "prefab_"));
  EXPECT_FALSE(StartsWith("prefab", "prefab_"));
  EXPECT_FALSE(StartsWith("Prefab_x", "prefab_"));
  EXPECT_TRUE(StartsWithIgnoreCase("Prefab_x", "prefab_"));
  EXPECT_TRUE(EndsWith("clip.ogg", ".ogg"));
  // The suffix is longer than the text here, so lengths have to be compared before looking back
  // from the end.
  EXPECT_FALSE(EndsWith("ogg", ".ogg"));
  EXPECT_TRUE(EndsWithIgnoreCase("clip.OGG", ".ogg"));
  EXPECT_TRUE(StartsWith("x", ""));
}

TEST(Strings, TrimAndSplit) {
  EXPECT_EQ(Trim("  \t a b \r\n"), "a b");
  EXPECT_EQ(Trim(" \t\v\f "), "");
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(Trim("x"), "x");

  using V = std::vector<std::string>;
  // There is one more piece than there are separators: two commas give three pieces, and no comma
  // gives one.
  EXPECT_EQ(Split("a,,b", ','), (V{"a", "", "b"}));
  EXPECT_EQ(Split("", ','), (V{""}));
  EXPECT_EQ(Split(",", ','), (V{"", ""}));
  EXPECT_EQ(Split("abc", ','), (V{"abc"}));
  EXPECT_EQ(Split("GameGUI/GameModals/CountryModal", '/'), (V{"GameGUI", "GameModals", "CountryModal"}));
}
