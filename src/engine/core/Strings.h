#pragma once
// ASCII string helpers. Case folding touches only 'A'-'Z' / 'a'-'z' (the invariant rule
// for the game's keys and names); other bytes, UTF-8 sequences included, compare as they are.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Ordinal comparison with ASCII letters folded: negative, 0 or positive.
int CompareIgnoreCase(std::string_view a, std::string_view b);
// The order of names shown to the player: ASCII letters folded, ties broken ordinally, so
// equal names sort together whatever their case and the order is total.
bool DisplayTextLess(std::string_view a, std::string_view b);
// Empty or only white space.
bool IsBlank(std::string_view text);
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);

// Without leading and trailing ASCII white space (space, \t, \n, \v, \f, \r). The result
// views `text`.
std::string_view Trim(std::string_view text);

// The pieces between separators, empty pieces kept: "a,,b" -> {"a", "", "b"}, "" -> {""}.
std::vector<std::string> Split(std::string_view text, char separator);

}  // namespace engine
