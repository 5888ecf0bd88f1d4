/*
 * Parses marked-up UTF-8 into styled runs and places their characters in lines inside a box.
 * ParseRichText decodes the bytes and collects text until a tag changes the style; LayoutText
 * passes the runs to LayoutAt, once for a fixed size or repeatedly while searching for the best
 * fit. LayoutAt flattens the runs into one entry per character, breaks them into lines, then
 * applies alignment and truncation. Glyphs keep the order and number of the characters, line
 * breaks included, so indices match.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine::ui {

// ---- UTF-8 -------------------------------------------------------------------------------

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 2) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
      cp = (cp << 6) | (c & 0x3f);
    }
    // Only the lead byte is replaced, and decoding resumes at the next byte, so C3 41 yields
    // U+FFFD followed by A.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3f));
      out += char(0x80 | (cp & 0x3f));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3f));
      out += char(0x80 | ((cp >> 6) & 0x3f));
      out += char(0x80 | (cp & 0x3f));
    }
  }
  return out;
}

// ---- rich text -----------------------------------------------------------------------------

namespace {

// With absolute false, size is a factor on the base font size, which is not known until layout.
struct SizeState {
  float size;
  bool absolute;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// The whole string must be a finite number of zero or more; a trailing letter, nan or a negative
// value leaves the size tag as plain text.
bool ParseNumber(std::string_view v, float& out) {
  std::string tmp(v);
  char* end = nullptr;
  out = std::strtof(tmp.c_str(), &end);
  return end && *end == '\0' && !tmp.empty() && std::isfinite(out) && out >= 0;
}

// The markup as runs. Works on code points so that '<' inside multi-byte text is never
// mistaken for a tag.
std::vector<TextRun> Parse(const std::u32string& text, bool rich) {
  std::vector<TextRun> runs;
  // Counts rather than flags, so closing an inner b leaves the outer one in force.
  int bold = 0, italic = 0;
  std::vector<Color> colors;
  std::vector<SizeState> sizes;
  std::u32string current;
  auto style = [&] {
    TextRun r;
    r.bold = bold > 0;
    r.italic = italic > 0;
    if (!colors.empty()) r.color = colors.back();
    if (!sizes.empty()) {
      r.size = sizes.back().size;
      r.absoluteSize = sizes.back().absolute;
    }
    return r;
  };
  // Must run before a style change, because it labels the collected text with the style in force
  // at the call. Equal neighbours are joined, so an empty b pair inside a word does not split it.
  auto flush = [&] {
    if (current.empty()) return;
    TextRun r = style();
    r.text = std::move(current);
    current.clear();
    if (!runs.empty()) {
      TextRun& last = runs.back();
      if (last.bold == r.bold && last.italic == r.italic && last.color == r.color && last.size == r.size &&
          last.absoluteSize == r.absoluteSize) {
        last.text += r.text;
        return;
      }
    }
    runs.push_back(std::move(r));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == '\r') {
      current.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    if (!rich || c != '<') {
      current.push_back(c);
      continue;
    }
    std::size_t close = text.find('>', i + 1);
    if (close == std::u32string::npos) {
      current.push_back(c);
      continue;
    }
    std::string tag;
    bool ascii = true;
    for (std::size_t k = i + 1; k < close; ++k) {
      // A second opening bracket makes the first one plain text; the scan then goes on to the
      // second, which may start a real tag.
      if (text[k] >= 0x80 || text[k] == '<') {
        ascii = false;
        break;
      }
      tag += char(text[k]);
    }
    bool handled = false;
    if (ascii && !tag.empty()) {
      bool closing = tag[0] == '/';
      std::string body = closing ? tag.substr(1) : tag;
      auto eq = body.find('=');
      std::string name = Lower(body.substr(0, eq));
      std::string_view value = eq == std::string::npos ? std::string_view{} : Unquote(std::string_view(body).substr(eq + 1));
      if (closing && eq == std::string::npos) {
        // Closing tags pop their own kind, so colour and bold may overlap without nesting. One
        // with nothing open is still removed from the text.
        auto pop = [&](auto& stackOrCount) {
          flush();
          if constexpr (std::is_same_v<std::decay_t<decltype(stackOrCount)>, int>) {
            if (stackOrCount > 0) --stackOrCount;
          } else {
            if (!stackOrCount.empty()) stackOrCount.pop_back();
          }
          handled = true;
        };
        if (name == "b") pop(bold);
        else if (name == "i") pop(italic);
        else if (name == "color") pop(colors);
        else if (name == "size") pop(sizes);
      } else if (!closing) {
        if (name == "b" && eq == std::string::npos) {
          flush();
          ++bold;
          handled = true;
        } else if (name == "i" && eq == std::string::npos) {
          flush();
          ++italic;
          handled = true;
        } else if (name == "color" && !value.empty()) {
          Color col;
          if (TryParseHtmlColor(value, col)) {
            flush();
            colors.push_back(col);
            handled = true;
          }
        } else if (name == "size" && !value.empty()) {
          float v;
          bool percent = value.back() == '%';
          std::string_view num = percent ? value.substr(0, value.size() - 1) : value;
          if (!percent && num.size() > 2 && num.substr(num.size() - 2) == "px") num = num.substr(0, num.size() - 2);
          if (ParseNumber(num, v)) {
            flush();
            // Percentages multiply the enclosing size: 50% inside size 20 pushes an absolute 10,
            // while at the top level it pushes the factor 0.5.
            SizeState outer = sizes.empty() ? SizeState{1, false} : sizes.back();
            if (percent)
              sizes.push_back({outer.size * v / 100.0f, outer.absolute});
            else
              sizes.push_back({v, true});
            handled = true;
          }
        }
      }
    }
    if (handled) {
      i = close;
    } else {
      current.push_back(c);
    }
  }
  flush();
  return runs;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, bool richText) { return Parse(DecodeUtf8(text), richText); }

std::string StripRichText(std::string_view text) {
  // Unknown tags stay in the result because the same parser decides what counts as markup.
  std::u32string out;
  for (auto& r : ParseRichText(text, true)) out += r.text;
  return EncodeUtf8(out);
}

// ---- layout --------------------------------------------------------------------------------

namespace {

// The color pointer refers into the runs, which must outlive the entry.
struct Char {
  char32_t cp;
  FontStyle style;
  float size;
  float advance;
  const std::optional<Color>* color;
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

TextLayoutResult LayoutAt(const std::vector<TextRun>& runs, const TextLayoutSettings& s, glm::vec2 box, float base) {
  TextLayoutResult out;
  out.fontSize = base;
  const Font* font = s.font;
  std::vector<Char> chars;
  for (const TextRun& r : runs) {
    FontStyle st = MakeStyle(IsBold(s.style) || r.bold, IsItalic(s.style) || r.italic);
    float size = r.SizeFor(base);
    for (char32_t cp : r.text) {
      float adv = 0;
      // Font advances are per unit of size, so they are scaled here; a tab is four spaces wide,
      // and a line break takes no room.
      if (cp != '\n' && font) adv = (cp == '\t' ? font->Advance(' ', st) * 4 : font->Advance(cp, st)) * size;
      chars.push_back({cp, st, size, adv, &r.color});
    }
  }
  out.glyphs.resize(chars.size());
  const float maxWidth = s.wrap ? box.x : 1e30f;
  const float eps = 0.01f;
  std::size_t i = 0, n = chars.size();
  float top = 0;
  // Places the characters from first to end but measures width up to contentEnd, so trailing
  // spaces do not shift centred or right-aligned lines.
  auto addLine = [&](std::size_t first, std::size_t end, std::size_t contentEnd) {
    LaidOutLine line;
    line.firstGlyph = int(first);
    line.glyphCount = int(end - first);
    float ascent = 0, descent = 0, height = 0;
    float x = 0, width = 0;
    for (std::size_t k = first; k < end; ++k) {
      const Char& c = chars[k];
      if (font) {
        ascent = std::max(ascent, font->Ascent(c.style) * c.size);
        descent = std::min(descent, font->Descent(c.style) * c.size);
        height = std::max(height, font->LineHeight(c.style) * c.size);
      }
      LaidOutGlyph& g = out.glyphs[k];
      g.codepoint = c.cp;
      g.style = c.style;
      g.size = c.size;
      g.pen.x = x;
      g.advance = c.advance;
      g.color = *c.color;
      g.line = int(out.lines.size());
      g.visible = !IsSpace(c.cp) && c.cp != '\n';
      x += c.advance;
      if (k < contentEnd) width = x;
    }
    if (height == 0 && font) {
      // An empty line is as tall as the base size.
      ascent = font->Ascent(s.style) * base;
      descent = font->Descent(s.style) * base;
      height = font->LineHeight(s.style) * base;
    }
    line.width = width;
    line.top = top;
    // Spacing scales the step to the next line, not the baseline: ascent 10, height 12 and spacing
    // 1.5 put this baseline at top + 10 and the next line at top + 18.
    line.height = height * s.lineSpacing;
    line.baseline = top + ascent;
    top += line.height;
    out.lines.push_back(line);
  };
  // Runs at least once, so empty text still yields one line.
  do {
    std::size_t start = i;
    float width = 0;
    std::size_t lastSpace = SIZE_MAX;
    std::size_t end = n;
    bool hardBreak = false;
    while (i < n) {
      const Char& c = chars[i];
      if (c.cp == '\n') {
        end = i + 1;
        ++i;
        hardBreak = true;
        break;
      }
      // Spaces may hang over the edge, and i > start guarantees progress when one character is
      // wider than the box. With advances of 10 and a width of 50, "abc defg" overflows at e and
      // goes back to d, leaving a first line of width 30. Without a space, the word is split at
      // the current character.
      if (width + c.advance > maxWidth + eps && i > start && !IsSpace(c.cp)) {
        if (lastSpace != SIZE_MAX) i = lastSpace + 1;  // break after the last space
        end = i;
        break;
      }
      width += c.advance;
      if (IsSpace(c.cp)) lastSpace = i;
      ++i;
    }
    if (i >= n && !hardBreak) end = n;
    // Width without the trailing spaces (and the line break).
    std::size_t contentEnd = end;
    while (contentEnd > start && (IsSpace(chars[contentEnd - 1].cp) || chars[contentEnd - 1].cp == '\n')) --contentEnd;
    addLine(start, end, contentEnd);
    if (hardBreak && i >= n) addLine(n, n, n);  // a final line break starts an empty line
  } while (i < n);
  float widest = 0;
  for (auto& l : out.lines) widest = std::max(widest, l.width);
  out.width = widest;
  out.height = top;
  // Width is not tested when wrapping, so a word split across lines still counts as fitting.
  out.fits = out.height <= box.y + eps && (s.wrap || out.width <= box.x + eps);
  // Alignment and truncation.
  float ax = AnchorX(s.alignment), ay = AnchorYFromTop(s.alignment);
  // Negative when the text is taller than the box: with height 30, a box of 20 and ay 0.5, the
  // block starts 5 above the top edge.
  float blockOffset = (box.y - out.height) * ay;
  for (std::size_t l = 0; l < out.lines.size(); ++l) {
    LaidOutLine& line = out.lines[l];
    // The first line is kept even if it is too tall. Cut glyphs are hidden but keep their place in
    // the list, so indices stay valid.
    bool cut = s.truncate && l > 0 && line.top + line.height > box.y + 0.5f;
    float dx = (box.x - line.width) * ax;
    for (int k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
      LaidOutGlyph& g = out.glyphs[k];
      g.pen.x += dx;
      g.pen.y = -(line.baseline + blockOffset);
      if (cut) g.visible = false;
    }
  }
  return out;
}

}  // namespace

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& s, glm::vec2 size) {
  if (!s.bestFit) return LayoutAt(runs, s, size, s.fontSize);
  // Tolerates swapped limits: minimum 40 with maximum 10 leaves 10 as the single candidate.
  int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(lo, s.maxSize);
  // The largest size in [min, max] that fits; the minimum when none does.
  TextLayoutResult best = LayoutAt(runs, s, size, float(lo));
  if (!best.fits) return best;
  // Binary search that assumes a larger size fits no better than a smaller one; best holds the
  // layout for lo throughout. Rounding mid up is what ends it: at lo 10 and hi 11, mid is 11,
  // while rounding down would try 10 again without end.
  while (lo < hi) {
    int mid = (lo + hi + 1) / 2;
    TextLayoutResult r = LayoutAt(runs, s, size, float(mid));
    if (r.fits) {
      lo = mid;
      best = std::move(r);
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

}  // namespace engine::ui
