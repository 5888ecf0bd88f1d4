#pragma once
// Rich text and line layout, independent of any component: parses the markup into runs
// and places glyphs in a rectangle. Pure and headless; the Text component caches results.
//
// Markup: <b>, <i>, <color=#RRGGBB> (also #RRGGBBAA, #RGB, a colour name, or a quoted
// value), <size=N> (canvas units) and <size=N%> (of the size around it), each closed by
// its own </b>, </i>, </color>, </size>. Tags of one kind nest; kinds are independent, so
// "<b>a<i>b</b>c</i>" is a, b bold, b and c italic. An unclosed tag lasts to the end; a
// closing tag with nothing open is dropped; anything else between '<' and '>' (unknown
// tags, bad values) is shown as written. Line breaks: "\n", "\r\n" and "\r".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

struct TextRun {
  std::u32string text;
  bool bold = false;
  bool italic = false;
  std::optional<Color> color;
  // The size: `size` canvas units when absolute, else `size` times the base size.
  float size = 1;
  bool absoluteSize = false;
  float SizeFor(float baseSize) const { return absoluteSize ? size : size * baseSize; }
  bool operator==(const TextRun&) const = default;
};

std::u32string DecodeUtf8(std::string_view s);  // invalid bytes become U+FFFD
std::string EncodeUtf8(std::u32string_view s);
// Runs of uniform style; without markup the whole text is one run. Line breaks stay in
// the runs as '\n'.
std::vector<TextRun> ParseRichText(std::string_view text, bool richText = true);
// The text without its markup.
std::string StripRichText(std::string_view text);

struct TextLayoutSettings {
  const Font* font = nullptr;
  float fontSize = 14;
  FontStyle style = FontStyle::Normal;  // the base style; <b> and <i> add to it
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;       // false: lines run past the right edge
  bool truncate = true;   // false: lines run past the bottom edge
  float lineSpacing = 1;
  bool bestFit = false;
  int minSize = 10, maxSize = 40;
};

struct LaidOutGlyph {
  char32_t codepoint = 0;
  FontStyle style = FontStyle::Normal;
  float size = 0;
  glm::vec2 pen{0};  // baseline origin from the rect's top-left corner, x right, y up (<= 0)
  float advance = 0;
  std::optional<Color> color;
  int line = 0;
  bool visible = false;  // has ink (not whitespace, not cut by truncation)
};

struct LaidOutLine {
  int firstGlyph = 0, glyphCount = 0;
  float width = 0;       // without trailing spaces
  float top = 0;         // from the rect's top, downwards (>= 0)
  float height = 0;
  float baseline = 0;    // from the rect's top, downwards
};

struct TextLayoutResult {
  std::vector<LaidOutGlyph> glyphs;  // one per character of the stripped text
  std::vector<LaidOutLine> lines;
  float width = 0;    // widest line
  float height = 0;   // all lines
  float fontSize = 0; // the size used (best fit may change it)
  bool fits = true;   // everything fits in the rect
};

// Lays the runs out in a rect of `size`. Use a huge width for the unwrapped width.
TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings, glm::vec2 size);

}  // namespace engine::ui
