#pragma once
// Checks that saved and built-in records run on themselves once read (their OnAfterRead).
// Each names the field it refuses, so a bad file says which value is wrong; the reader
// prefixes the record's path.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Record.h"

namespace graft::checks {

// The first failure of a record's checks, or success.
inline engine::ReadResult FirstFailure(std::initializer_list<engine::ReadResult> results) {
  for (const engine::ReadResult& result : results) {
    if (!result) return result;
  }
  return engine::ReadResult::Ok();
}

inline engine::ReadResult InRange(std::string_view field, long long value, long long lo, long long hi) {
  if (value >= lo && value <= hi) return engine::ReadResult::Ok();
  return engine::ReadResult::Fail(std::string(field) + " " + std::to_string(value) + " is outside " +
                                  std::to_string(lo) + ".." + std::to_string(hi));
}

inline engine::ReadResult AtLeast(std::string_view field, long long value, long long lo) {
  if (value >= lo) return engine::ReadResult::Ok();
  return engine::ReadResult::Fail(std::string(field) + " " + std::to_string(value) + " is below " +
                                  std::to_string(lo));
}

// A country's format name is its key everywhere and the name of its map object, whose
// pieces, borders and pipes are named "<F>-1", "<F>-BORDER-<G>": upper-case letters,
// digits and underscores only, so it can never carry a dash or a path separator.
constexpr bool IsFormatName(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

inline engine::ReadResult FormatName(std::string_view field, const std::string& value) {
  if (IsFormatName(value)) return engine::ReadResult::Ok();
  return engine::ReadResult::Fail(std::string(field) + " " + engine::record_detail::QuoteForMessage(value) +
                                  " is not a country format name (A-Z, 0-9, _)");
}

// A list of flags holds each member at most once and never the placeholder member that
// only status icons use.
template <engine::RecordEnum E>
engine::ReadResult FlagList(std::string_view field, const std::vector<E>& flags, E placeholder) {
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const std::string name(engine::EnumName(flags[i]));
    if (flags[i] == placeholder) {
      return engine::ReadResult::Fail(std::string(field) + " holds " + name + ", which is never stored");
    }
    for (std::size_t k = 0; k < i; ++k) {
      if (flags[k] == flags[i]) return engine::ReadResult::Fail(std::string(field) + " holds " + name + " twice");
    }
  }
  return engine::ReadResult::Ok();
}

}  // namespace graft::checks
