#pragma once
// Calendar facts and UTC time stamps. Everything here is Gregorian (proleptic) and UTC,
// and independent of the machine's locale and time zone. Month names are English.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using UtcTime = std::chrono::system_clock::time_point;

// "January" .. "December" / "Jan" .. "Dec"; "" for a month outside 1..12.
std::string MonthName(int month1to12);
std::string MonthAbbrev(int month1to12);

bool IsLeapYear(int year);
// 28 to 31; 0 for a month outside 1..12.
int DaysInMonth(int year, int month1to12);

UtcTime UtcNow();
// "yyyyMMddHHmmss" and "yyyyMMddHHmmssfff" (milliseconds), truncated, not rounded.
std::string UtcStamp14(UtcTime time);
std::string UtcStamp17(UtcTime time);
// The inverse of UtcStamp14. Strict: exactly 14 ASCII digits forming a real date and time
// (year 0001 or later, no leap second) that the system clock can represent.
std::optional<UtcTime> ParseUtcStamp14(std::string_view stamp);

// Ticks of 100 ns since 0001-01-01T00:00:00 UTC (the proleptic Gregorian calendar), the
// count the high-score file keeps. Rounded down to a whole tick.
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
std::int64_t TicksSinceYear1(UtcTime time);

}  // namespace engine
