#pragma once
// Text formatting: positional templates and grouped whole numbers.
// For convenience this header also brings in the other small text and number helpers
// (dates and stamps, half-to-even rounding, ASCII string helpers), each in its own file.
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "engine/core/DateTime.h"
#include "engine/core/Rounding.h"
#include "engine/core/Strings.h"

namespace engine {

namespace detail {
std::string FormatChecked(std::string_view templ, fmt::format_args args);
}

// Fills a positional template: Format("{0} of {1}", a, b). A template that is malformed or
// names an argument that was not given never throws: the error is logged with the
// template, and the template itself is returned unchanged.
template <class... Args>
std::string Format(std::string_view templ, const Args&... args) {
  return detail::FormatChecked(templ, fmt::make_format_args(args...));
}

// Whole number with "," between groups of three digits: 1234567 -> "1,234,567",
// -1234 -> "-1,234". Invariant: the same on every machine.
std::string FormatN0(std::int64_t value);

}  // namespace engine
