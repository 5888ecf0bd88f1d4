/*
 * Compares, folds, trims and splits text byte by byte, treating only ASCII characters as letters
 * or white space, so the locale plays no part. The case-blind prefix and suffix tests cut a slice
 * and hand it to EqualsIgnoreCase. DisplayTextLess orders through CompareIgnoreCase, and IsBlank
 * relies on Trim.
 */
#include "engine/core/Strings.h"

namespace engine {
namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  // The size test must come first, so that the slice has the full length of the prefix.
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

// Returns a view into the caller's characters, so it must not outlive them. Text of white space
// alone gives an empty view.
std::string_view Trim(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Empty pieces are kept and there is at least one piece: "a,,b," gives "a", "", "b" and "", and
// empty text gives one empty string.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned bytes, so non-ASCII text sorts after ASCII even where char is signed.
    auto x = static_cast<unsigned char>(fold(a[i])), y = static_cast<unsigned char>(fold(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool DisplayTextLess(std::string_view a, std::string_view b) {
  // Texts that differ only in case fall back to byte order, so "Apple" precedes "apple" and only
  // identical texts tie.
  const int folded = CompareIgnoreCase(a, b);
  return folded != 0 ? folded < 0 : a < b;
}

bool IsBlank(std::string_view text) { return Trim(text).empty(); }

}  // namespace engine
