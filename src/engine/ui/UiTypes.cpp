/*
 * Implements the conversions behind the UI value types: colours to and from packed integers and
 * text, the inverse of a 2D map, and listener ids. The colour writers share Channel, which turns a
 * float into a byte; the parser reports failure by its return value and writes its result only on
 * success.
 */
#include "engine/ui/UiTypes.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>

namespace engine::ui {

namespace detail {
// Counting starts at 1 because id 0 is the empty token. One counter serves all events, so a token
// from one event does not match a listener of another.
std::uint64_t NextListenerId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
void LogListenerFailure(const char* what) { Log::Error(std::string("UI event listener failed: ") + what); }
}  // namespace detail

namespace {
std::uint8_t Channel(float v) {
  // Clamping comes first because a value outside 0..1 would not fit the byte. 0.5 becomes 127.5
  // and rounds to 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

std::uint32_t ToRgba(const Color& c) {
  return (std::uint32_t(Channel(c.r)) << 24) | (std::uint32_t(Channel(c.g)) << 16) |
         (std::uint32_t(Channel(c.b)) << 8) | std::uint32_t(Channel(c.a));
}

Color FromRgba(std::uint32_t rgba) {
  return {float(rgba >> 24) / 255.0f, float((rgba >> 16) & 0xff) / 255.0f, float((rgba >> 8) & 0xff) / 255.0f,
          float(rgba & 0xff) / 255.0f};
}

bool TryParseHtmlColor(std::string_view text, Color& out) {
  if (text.empty()) return false;
  if (text[0] == '#') {
    std::string_view hex = text.substr(1);
    int d[8];
    for (std::size_t i = 0; i < hex.size(); ++i) {
      // Checked before the write, so a ninth digit cannot run past the end of d.
      if (i >= 8) return false;
      d[i] = HexDigit(hex[i]);
      if (d[i] < 0) return false;
    }
    auto pair = [&](int i) { return float(d[i] * 16 + d[i + 1]) / 255.0f; };
    // A single digit counts as itself doubled: 8 gives 8 * 17 = 136, the same as 88.
    auto single = [&](int i) { return float(d[i] * 17) / 255.0f; };
    switch (hex.size()) {
      case 3: out = {single(0), single(1), single(2), 1}; return true;
      case 4: out = {single(0), single(1), single(2), single(3)}; return true;
      case 6: out = {pair(0), pair(2), pair(4), 1}; return true;
      case 8: out = {pair(0), pair(2), pair(4), pair(6)}; return true;
      default: return false;
    }
  }
  std::string name(text);
  for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  struct Named {
    const char* name;
    Color c;
  };
  static const Named kNames[] = {
      {"red", {1, 0, 0, 1}},      {"green", {0, 1, 0, 1}},  {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},    {"black", {0, 0, 0, 1}},  {"yellow", {1, 0.92f, 0.016f, 1}},
      {"cyan", {0, 1, 1, 1}},     {"magenta", {1, 0, 1, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"clear", {0, 0, 0, 0}},
  };
  for (auto& n : kNames)
    if (name == n.name) {
      out = n.c;
      return true;
    }
  return false;
}

std::string ToHexRgb(const Color& c) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string s;
  for (float v : {c.r, c.g, c.b}) {
    auto ch = Channel(v);
    s += kDigits[ch >> 4];
    s += kDigits[ch & 15];
  }
  return s;
}

Affine2D Affine2D::Inverse() const {
  float det = Determinant();
  if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
  float inv = 1.0f / det;
  Affine2D r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // Builds on the inverted linear part set just above: a scale of 2 with tx = 10 gives a = 0.5 and
  // tx = -5.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

}  // namespace engine::ui
