/*
 * Converts UTC times to and from fixed-width digit stamps, counts ticks since year 1 and answers
 * calendar questions. Both stamp directions pass through a count of days since 1970-01-01: Stamp
 * splits a time into days and milliseconds of the day, and ParseUtcStamp14 checks the fields
 * before rebuilding the time from them. Bad input gives an empty string, 0 or nullopt rather than
 * an exception.
 */
#include "engine/core/DateTime.h"

#include <array>

#include <fmt/core.h>

namespace engine {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Days since 1970-01-01 of a civil date, and back; exact for every year, negative included
// (the era arithmetic keeps every division on non-negative numbers).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // belong to the year before.
  y -= m <= 2 ? 1 : 0;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;                                      // 0 .. 399
  std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;    // 0 .. 365
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;              // 0 .. 146096
  // 1970-01-01 counts as year 1969, so era 4, yoe 369, doy 306 and doe 135080: 4 * 146097 + 135080
  // - 719468 = 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  std::int64_t year;
  int month, day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  // Takes out the leap days first, so that dividing by 365 cannot run into the next year. Day 0
  // gives doe 135080, then 134991 / 365 = 369.
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Rounds down where plain division rounds towards zero. One millisecond before 1970 is then day -1
// with 86'399'999 ms of the day, which stamps as 1969-12-31 23:59:59.999.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::string Stamp(UtcTime time, bool withMillis) {
  using namespace std::chrono;
  std::int64_t ms = floor<milliseconds>(time.time_since_epoch()).count();
  std::int64_t days = FloorDiv(ms, 86'400'000);
  std::int64_t msOfDay = ms - days * 86'400'000;
  Civil c = CivilFromDays(days);
  std::int64_t hour = msOfDay / 3'600'000, minute = msOfDay / 60'000 % 60,
               second = msOfDay / 1000 % 60, milli = msOfDay % 1000;
  std::string out = fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", c.year, c.month, c.day, hour,
                                minute, second);
  if (withMillis) out += fmt::format("{:03}", milli);
  return out;
}

}  // namespace

std::string MonthName(int month1to12) {
  if (month1to12 < 1 || month1to12 > 12) return {};
  return kMonthNames[static_cast<std::size_t>(month1to12 - 1)];
}

// An invalid month gives an empty name, and substr(0, 3) of that is empty too.
std::string MonthAbbrev(int month1to12) { return MonthName(month1to12).substr(0, 3); }

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month1to12) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month1to12 < 1 || month1to12 > 12) return 0;
  if (month1to12 == 2 && IsLeapYear(year)) return 29;
  return kDays[month1to12 - 1];
}

UtcTime UtcNow() { return std::chrono::system_clock::now(); }

std::string UtcStamp14(UtcTime time) { return Stamp(time, false); }

std::string UtcStamp17(UtcTime time) { return Stamp(time, true); }

// Accepts exactly 14 digits naming a real date: 20240229000000 passes, 20230229000000 does not.
// Year 0 and a leap second (60) are refused.
std::optional<UtcTime> ParseUtcStamp14(std::string_view stamp) {
  using namespace std::chrono;
  if (stamp.size() != 14) return std::nullopt;
  for (char ch : stamp)
    if (ch < '0' || ch > '9') return std::nullopt;
  auto field = [stamp](std::size_t at, std::size_t len) {
    int v = 0;
    for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (stamp[i] - '0');
    return v;
  };
  int year = field(0, 4), month = field(4, 2), day = field(6, 2);
  int hour = field(8, 2), minute = field(10, 2), second = field(12, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  std::int64_t secs = DaysFromCivil(year, month, day) * 86'400 + hour * 3'600 + minute * 60 + second;
  // The system clock's span is implementation-defined (about 1678..2262 with nanoseconds).
  const auto maxSecs = duration_cast<seconds>(system_clock::duration::max()).count();
  const auto minSecs = duration_cast<seconds>(system_clock::duration::min()).count();
  // Checked in whole seconds, before the conversion to the clock's finer unit could overflow.
  if (secs > maxSecs || secs < minSecs) return std::nullopt;
  return UtcTime(duration_cast<system_clock::duration>(seconds(secs)));
}

std::int64_t TicksSinceYear1(UtcTime time) {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
  // Floor, not truncation, so times before 1970 also round towards the past.
  return std::chrono::floor<Ticks>(time.time_since_epoch()).count() + kUnixEpochTicks;
}

}  // namespace engine
