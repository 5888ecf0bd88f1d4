/*
 * Checks the calendar helpers and the conversions between UTC times, digit stamps and ticks of 100
 * nanoseconds counted from year 1. Expected values are written out as fixed numbers, with times
 * built from Unix seconds, so the formatting and parsing functions are not merely tested against
 * each other.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/DateTime.h"

using namespace engine;
using namespace std::chrono;

namespace {
// The parameter hides the chrono name, hence the full std::chrono::seconds. Millis may be
// negative: (0, -1) is one millisecond before the epoch.
UtcTime FromUnix(std::int64_t seconds, int millis = 0) {
  return UtcTime(duration_cast<system_clock::duration>(std::chrono::seconds(seconds) +
                                                       milliseconds(millis)));
}
}  // namespace

TEST(DateTime, MonthNamesAndLengths) {
  EXPECT_EQ(MonthName(1), "January");
  EXPECT_EQ(MonthName(12), "December");
  EXPECT_EQ(MonthAbbrev(5), "May");
  EXPECT_EQ(MonthAbbrev(9), "Sep");
  // A month outside 1 to 12 gives an empty name and zero days.
  for (int bad : {0, 13, -1}) {
    EXPECT_EQ(MonthName(bad), "");
    EXPECT_EQ(MonthAbbrev(bad), "");
    EXPECT_EQ(DaysInMonth(2024, bad), 0);
  }
  struct Case {
    int year, month, days;
  };
  // 1900 divides by 100 but not by 400, so its February has 28 days; 2000 divides by 400 and has
  // 29.
  for (Case c : {Case{2024, 2, 29}, Case{2023, 2, 28}, Case{1900, 2, 28}, Case{2000, 2, 29},
                 Case{1960, 1, 31}, Case{1961, 4, 30}, Case{1961, 12, 31}})
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(DateTime, StampsAndTicks) {
  struct Case {
    UtcTime time;
    const char* stamp17;
    std::int64_t ticks;
  };
  // A second is 10,000,000 ticks, so one millisecond before the epoch is 10,000 ticks less than
  // the epoch's count.
  const Case cases[] = {
      {UtcTime{}, "19700101000000000", 621355968000000000},
      {FromUnix(1709210096, 789), "20240229123456789", 638448068967890000},  // a leap day
      {FromUnix(-315619200), "19600101000000000", 618199776000000000},
      {FromUnix(0, -1), "19691231235959999", 621355967999990000},  // before the epoch: floor
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtcStamp17(c.time), c.stamp17);
    EXPECT_EQ(UtcStamp14(c.time), std::string(c.stamp17, 14));
    EXPECT_EQ(TicksSinceYear1(c.time), c.ticks) << c.stamp17;
  }
  EXPECT_EQ(TicksSinceYear1(UtcTime{}), kUnixEpochTicks);
  // Sub-tick and sub-millisecond parts are cut off, never rounded up.
  UtcTime almost = FromUnix(1) - system_clock::duration(1);
  // One clock tick short of a full second must read as 999 milliseconds; rounding would give
  // second 1.
  EXPECT_EQ(UtcStamp17(almost), "19700101000000999");
  EXPECT_EQ(UtcStamp17(UtcNow()).size(), 17u);
}

TEST(DateTime, ParseStamp14IsStrict) {
  auto leap = ParseUtcStamp14("20240229123456");
  ASSERT_TRUE(leap.has_value());
  EXPECT_EQ(*leap, FromUnix(1709210096));
  EXPECT_EQ(ParseUtcStamp14("20000229000000"), FromUnix(951782400));
  // "+2024022912345" and "2024022912345a" have the right length of 14, so they fail only because
  // every character must be a digit.
  for (const char* bad : {"20230229000000", "19000229000000", "20241301000000", "20240100000000",
                          "20240132000000", "20240101240000", "20240101006000", "20240101000060",
                          "00000101000000", "2024022912345", "202402291234567", "2024022912345a",
                          "+2024022912345", " 20240229123456", ""})
    EXPECT_FALSE(ParseUtcStamp14(bad).has_value()) << '"' << bad << '"';
  // A year the clock cannot hold is refused rather than wrapped.
  auto far = ParseUtcStamp14("99991231235959");
  // Whether year 9999 fits depends on the clock's tick size, so both outcomes pass, but a value
  // that is returned must format back to the same stamp.
  if (far) {
    EXPECT_EQ(UtcStamp14(*far), "99991231235959");
  }
}
