#pragma once
// Invariant formatting: "{0}" templates, grouped numbers, month names, UTC stamps, ticks,
// half-to-even rounding and case-insensitive text helpers.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

// Positional templates ("{0} of {1}"). A template that does not fit its arguments is logged
// and returned unchanged rather than thrown.
template <class... Args>
std::string Format(std::string_view templ, const Args&... args) {
  try {
    return fmt::format(fmt::runtime(templ), args...);
  } catch (const std::exception& e) {
    Log::Error("Format failed for template '" + std::string(templ) + "': " + e.what());
    return std::string(templ);
  }
}

// Whole number with "," between groups of three digits: 1,234,567 and -1,234.
std::string FormatN0(long long value);

std::string MonthName(int month);    // "January".."December"; "" out of range
std::string MonthAbbrev(int month);  // "Jan".."Dec"; "" out of range
int DaysInMonth(int year, int month);
bool IsLeapYear(int year);

using TimePoint = std::chrono::system_clock::time_point;
TimePoint UtcNow();
std::string UtcStamp14(TimePoint t);  // yyyyMMddHHmmss
std::string UtcStamp17(TimePoint t);  // yyyyMMddHHmmssfff
std::optional<TimePoint> ParseUtcStamp14(std::string_view text);
// 100-nanosecond ticks since 0001-01-01T00:00:00 UTC.
long long TicksSinceYear1(TimePoint t);

// Half to even, in the precision given (std::nearbyint under the default rounding mode).
float RoundHalfEven(float v);
double RoundHalfEven(double v);
int RoundToIntHalfEven(float v);    // saturates at the int range; NaN gives 0
int RoundToIntHalfEven(double v);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
int CompareIgnoreCase(std::string_view a, std::string_view b);  // ordinal, ASCII case folded
std::string ToLowerAscii(std::string_view s);
std::string ToUpperAscii(std::string_view s);
std::string_view Trim(std::string_view s);
bool IsBlank(std::string_view s);
std::vector<std::string> Split(std::string_view s, char separator);

}  // namespace engine
