/*
 * Checks the small core helpers for formatting, dates, rounding, hashing and random numbers. Most
 * of it compares results with fixed values chosen at the edges, such as the smallest 64-bit
 * integer, century years and halves. The hash is compared with a short reference loop, and the
 * random functions are tested for repeatability and range rather than for particular numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Format.h"
#include "engine/core/Hash.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Format, TemplatesGroupsMonthsAndBadTemplates) {
  EXPECT_EQ(Format("{0} of {1}", 3, "them"), "3 of them");
  LogCapture log;
  // Index 1 has no argument when a single one is given, so the template comes back unchanged and
  // one error is logged.
  EXPECT_EQ(Format("{1} broken", 1), "{1} broken");
  EXPECT_EQ(log.Count(LogLevel::Error, "{1} broken"), 1u);
  struct Case { long long v; const char* text; };
  // INT64_MIN is included because its magnitude does not fit in a signed 64-bit integer, so plain
  // negation before grouping would overflow.
  for (auto c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1234567, "1,234,567"}, Case{-500, "-500"},
                 Case{-1234, "-1,234"}, Case{INT64_MIN, "-9,223,372,036,854,775,808"}})
    EXPECT_EQ(FormatN0(c.v), c.text);
  EXPECT_EQ(MonthAbbrev(1), "Jan");
  EXPECT_EQ(MonthName(12), "December");
  EXPECT_EQ(MonthName(13), "");
  // The years cover the leap rule: 1960 divides by 4, 1961 does not, 2000 divides by 400, and 1900
  // divides by 100 but not by 400.
  EXPECT_EQ(DaysInMonth(1960, 2), 29);
  EXPECT_EQ(DaysInMonth(1961, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
}

TEST(Format, StampsTicksAndRounding) {
  auto t = ParseUtcStamp14("20240229235958");
  ASSERT_TRUE(t);
  EXPECT_EQ(UtcStamp14(*t), "20240229235958");
  EXPECT_EQ(UtcStamp17(*t + std::chrono::milliseconds(7)), "20240229235958007");
  // February 29 is well formed but does not exist in 2023, so the parser has to check the calendar
  // as well as the digits.
  EXPECT_FALSE(ParseUtcStamp14("20230229000000"));
  EXPECT_FALSE(ParseUtcStamp14("2023022900000x"));
  // A default time point is the Unix epoch; the expected number counts the 100 ns ticks from the
  // start of year 1 up to it.
  EXPECT_EQ(TicksSinceYear1(TimePoint{}), 621355968000000000LL);
  struct R { float in; float out; };
  // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. The sign of the zero is not
  // tested, since -0.0 compares equal to 0.
  for (auto r : {R{0.5f, 0}, R{1.5f, 2}, R{2.5f, 2}, R{-0.5f, -0.0f}, R{2.4999f, 2}, R{-1.5f, -2}})
    EXPECT_EQ(RoundHalfEven(r.in), r.out) << r.in;
  EXPECT_EQ(RoundToIntHalfEven(3.5f), 4);
  // A value beyond the int range is held at the largest int, where a plain cast would be undefined
  // behaviour.
  EXPECT_EQ(RoundToIntHalfEven(1e20f), INT32_MAX);
  EXPECT_TRUE(EqualsIgnoreCase("Title", "tITLE"));
  EXPECT_LT(CompareIgnoreCase("A", "b"), 0);
}

TEST(Hash, Fnv1aOverUtf16Units) {
  // Reference: each UTF-16 unit XORed in whole.
  auto reference = [](std::u16string_view s) {
    // Unsigned arithmetic wraps modulo 2^32, which the hash relies on. Going by UTF-16 units
    // matters for "ü", which is one unit but two UTF-8 bytes and would hash differently byte by
    // byte.
    std::uint32_t h = 2166136261u;
    for (char16_t c : s) h = (h ^ c) * 16777619u;
    return h;
  };
  EXPECT_EQ(Fnv1a32Utf8(""), 2166136261u);
  EXPECT_EQ(Fnv1a32Utf8("a"), reference(u"a"));
  EXPECT_EQ(Fnv1a32Utf8("20240101120000123_abcdef"), reference(u"20240101120000123_abcdef"));
  EXPECT_EQ(Fnv1a32Utf8("Zürich"), reference(u"Zürich"));
  EXPECT_EQ(Fnv1a32Utf8("\xF0\x9F\x98\x80"), reference(u"\U0001F600"));  // a surrogate pair
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("Zürich \xF0\x9F\x98\x80")), "Zürich \xF0\x9F\x98\x80");
}

TEST(Random, SeededSequencesAndRanges) {
  Random::InitState(42);
  std::vector<int> a;
  for (int i = 0; i < 5; ++i) a.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0, 1000), a[i]);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // With the bounds reversed, the first argument is returned.
  EXPECT_EQ(Random::Range(7, 3), 7);
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-3, 3);
    // The upper bound is excluded for integers but allowed for floats.
    EXPECT_TRUE(v >= -3 && v < 3);
    float f = Random::Range(0.25f, 0.75f);
    EXPECT_TRUE(f >= 0.25f && f <= 0.75f);
    float u = Random::Value();
    EXPECT_TRUE(u >= 0.0f && u <= 1.0f);
  }
  std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
  Random::Shuffle(items);
  // Sorting a copy and comparing it with the original items shows that the shuffle lost and
  // duplicated nothing.
  std::vector<int> sorted = items;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Two generators with the same seed are advanced in turn, so they would drift apart if they
  // shared state.
  SeededRandom s1(7), s2(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s1.Next(100), s2.Next(100));
  std::set<std::string> ids;
  for (int i = 0; i < 50; ++i) {
    std::string id = NewGuidHex();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    ids.insert(id);
  }
  // The set drops duplicates, so a size of 50 means that no two ids were equal.
  EXPECT_EQ(ids.size(), 50u);
}
