/*
 * Expands templates through fmt, falling back to the raw template when fmt rejects them, and
 * writes whole numbers with comma grouping.
 */
#include "engine/core/Format.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace detail {
std::string FormatChecked(std::string_view templ, fmt::format_args args) {
  try {
    return fmt::vformat(templ, args);
  } catch (const fmt::format_error& e) {
    Log::Error(fmt::format("Format failed for template \"{}\": {}", templ, e.what()));
    return std::string(templ);
  }
}
}  // namespace detail

std::string FormatN0(std::int64_t value) {
  // Magnitude in unsigned arithmetic, so INT64_MIN has one too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  // Filled from the end backwards; 19 digits, 6 commas and a sign need 26 characters at most.
  char buffer[32];
  char* p = buffer + sizeof buffer;
  int digits = 0;
  do {
    // Placed only when another digit follows, so 123456 becomes 123,456 with no leading comma.
    if (digits > 0 && digits % 3 == 0) *--p = ',';
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (value < 0) *--p = '-';
  return std::string(p, buffer + sizeof buffer);
}

}  // namespace engine
