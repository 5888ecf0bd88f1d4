#pragma once
// Name <-> value tables for enumerations held in saved records.
//
// Saved records write an enumeration as its number and accept either the number or
// the member's name when reading; map keys of an enumeration type are written as names.
// Both directions need a table of the members, which an enumeration opts into in one
// of two ways:
//
//   GRAFT_ENUM(PoliticalState, DEMOCRATIC, CORRUPTED, LOST, NONE)
//       defines `enum class PoliticalState : int` and its table, at namespace scope
//       (any namespace). Initialisers are allowed when they are integer literals
//       (`Misc = 6`, `Neg = -1`, `Mask = 0x10`); a member without one is the previous
//       plus one, as in C++. GRAFT_NESTED_ENUM does the same inside a class body.
//
//   template <> struct engine::EnumInfo<Legacy> {
//     static constexpr std::string_view typeName = "Legacy";
//     static constexpr std::array<engine::EnumEntry<Legacy>, 2> entries{{{Legacy::A, "A"}, {Legacy::B, "B"}}};
//   };
//       for an enumeration defined elsewhere.
//
// Names compare exactly (case matters). When two members share a value, the first
// listed is the value's name.
#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <class E, std::size_t N>
struct EnumTable {
  std::string_view typeName;
  std::array<EnumEntry<E>, N> entries;
};

// Specialise for an enumeration that cannot use GRAFT_ENUM (see above). The primary
// template picks up the table GRAFT_ENUM defines, found by argument-dependent lookup.
template <class E>
struct EnumInfo {};

template <class E>
  requires std::is_enum_v<E> && requires { GraftEnumTable(E{}); }
struct EnumInfo<E> {
  static constexpr auto table = GraftEnumTable(E{});
  static constexpr std::string_view typeName = table.typeName;
  static constexpr auto entries = table.entries;
};

// An enumeration with a member table; only these can be record fields or map keys.
template <class E>
concept RecordEnum = std::is_enum_v<E> && requires {
  { EnumInfo<E>::entries.size() } -> std::convertible_to<std::size_t>;
  { EnumInfo<E>::entries[0].name } -> std::convertible_to<std::string_view>;
};

// The enumeration's own name, for messages ("enumeration" when its table gives none).
template <RecordEnum E>
constexpr std::string_view EnumTypeName() {
  if constexpr (requires { EnumInfo<E>::typeName; }) {
    return EnumInfo<E>::typeName;
  } else {
    return "enumeration";
  }
}

// The member's name; empty when the value is not a member.
template <RecordEnum E>
constexpr std::string_view EnumName(E value) {
  for (const auto& entry : EnumInfo<E>::entries) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

template <RecordEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& entry : EnumInfo<E>::entries) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

// Whether `value` is the number of a member (a number read from a file may be anything).
template <RecordEnum E>
constexpr bool EnumIsValid(long long value) {
  for (const auto& entry : EnumInfo<E>::entries) {
    if (static_cast<long long>(entry.value) == value) return true;
  }
  return false;
}

template <RecordEnum E>
constexpr bool EnumIsValid(E value) {
  return EnumIsValid<E>(static_cast<long long>(value));
}

namespace enum_detail {

constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

constexpr std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Calls `fn(item)` for each comma-separated item of the stringified member list,
// skipping the empty item a trailing comma leaves.
template <class Fn>
constexpr void ForEachItem(std::string_view list, Fn fn) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view item = Trim(list.substr(0, comma));
    if (!item.empty()) fn(item);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

constexpr std::size_t CountItems(std::string_view list) {
  std::size_t count = 0;
  ForEachItem(list, [&count](std::string_view) { ++count; });
  return count;
}

// Parses the integer literal of an initialiser. Anything but a literal stops the
// compilation here: the table could not know the member's value.
constexpr long long ParseLiteral(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text = Trim(text.substr(1));
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) throw "GRAFT_ENUM: an initialiser must be an integer literal";
  long long value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) throw "GRAFT_ENUM: an initialiser must be an integer literal";
    value = value * base + digit;
  }
  return negative ? -value : value;
}

template <class E, std::size_t N>
constexpr EnumTable<E, N> ParseTable(std::string_view typeName, std::string_view list) {
  EnumTable<E, N> table{typeName, {}};
  std::size_t index = 0;
  long long next = 0;
  ForEachItem(list, [&](std::string_view item) {
    std::size_t end = 0;
    while (end < item.size() && IsIdentChar(item[end])) ++end;
    const std::string_view name = item.substr(0, end);
    const std::string_view rest = Trim(item.substr(end));
    long long value = next;
    if (!rest.empty()) {
      if (rest.front() != '=') throw "GRAFT_ENUM: unexpected text after a member name";
      value = ParseLiteral(rest.substr(1));
    }
    table.entries[index++] = {static_cast<E>(value), name};
    next = value + 1;
  });
  return table;
}

}  // namespace enum_detail
}  // namespace engine

#define GRAFT_ENUM_TABLE_BODY_(Name, ...)                                                        \
  {                                                                                              \
    return ::engine::enum_detail::ParseTable<Name, ::engine::enum_detail::CountItems(#__VA_ARGS__)>( \
        #Name, #__VA_ARGS__);                                                                    \
  }

#define GRAFT_ENUM(Name, ...)            \
  enum class Name : int { __VA_ARGS__ }; \
  [[maybe_unused]] constexpr auto GraftEnumTable(Name) GRAFT_ENUM_TABLE_BODY_(Name, __VA_ARGS__)

#define GRAFT_NESTED_ENUM(Name, ...)     \
  enum class Name : int { __VA_ARGS__ }; \
  friend constexpr auto GraftEnumTable(Name) GRAFT_ENUM_TABLE_BODY_(Name, __VA_ARGS__)
