#pragma once
// Small value types of the UI toolkit: rectangles, 2D affine maps, colours, anchors and
// events with listener tokens.
//
// Coordinates. Screen points are window pixels with the origin at the top-left corner and
// y pointing down, as the input backend and the draw list use them. Inside a canvas, rect
// transforms use y up: anchor (0, 0) is the bottom-left corner of the parent, (1, 1) its
// top-right corner, and a local rectangle is given relative to its own pivot.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"

namespace engine::ui {

using Color = glm::vec4;  // r, g, b, a in 0..1

namespace colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
}  // namespace colors

// 0xRRGGBBAA, each channel rounded to the nearest of 256 steps.
std::uint32_t ToRgba(const Color& c);
Color FromRgba(std::uint32_t rgba);
// "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" (either case) or a basic colour name
// ("red", "white", ...). Returns false and leaves `out` alone when the text is neither.
bool TryParseHtmlColor(std::string_view text, Color& out);
// Six upper-case hex digits, without '#'.
std::string ToHexRgb(const Color& c);

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // (x, y) is the minimum corner

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a point on the border of two touching rectangles is in both.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  static Rect MinMax(glm::vec2 mn, glm::vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
  bool operator==(const Rect&) const = default;
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  glm::vec2 Apply(glm::vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  glm::vec2 ApplyVector(glm::vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // (this * o)(p) == this(o(p))
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
  float Determinant() const { return a * d - b * c; }
  // A degenerate map (zero scale) inverts to a map that sends everything far away, so
  // that hit tests against a collapsed element fail instead of dividing by zero.
  Affine2D Inverse() const;
  bool IsAxisAligned() const { return b == 0 && c == 0; }
  static Affine2D Translate(glm::vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // The axis-aligned rectangle around `r` after this map.
  Rect Bounds(const Rect& r) const {
    glm::vec2 corners[4] = {Apply({r.xMin(), r.yMin()}), Apply({r.xMin(), r.yMax()}), Apply({r.xMax(), r.yMax()}),
                            Apply({r.xMax(), r.yMin()})};
    glm::vec2 mn = corners[0], mx = corners[0];
    for (auto& p : corners) {
      mn = glm::min(mn, p);
      mx = glm::max(mx, p);
    }
    return Rect::MinMax(mn, mx);
  }
};

// The nine alignments of text and of children in a layout group.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// 0, 0.5 or 1 along x (left to right) and along y measured from the top.
inline float AnchorX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
inline float AnchorYFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

// Identifies one listener of one event; an empty token removes nothing.
struct ListenerToken {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const ListenerToken&) const = default;
};

namespace detail {
std::uint64_t NextListenerId();
void LogListenerFailure(const char* what);
}  // namespace detail

// A list of callbacks. Listeners are called in the order they were added. A listener
// removed while the event is being invoked is not called afterwards; one added during an
// invocation is first called by the next one. A listener that throws is logged and the
// others still run.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  // Copies start without listeners: listeners belong to the object that added them.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  ListenerToken AddListener(Listener fn) {
    if (!fn) return {};
    ListenerToken t{detail::NextListenerId()};
    entries_.push_back({t.id, std::move(fn)});
    return t;
  }
  bool RemoveListener(ListenerToken token) {
    if (!token) return false;
    for (auto& e : entries_)
      if (e.id == token.id && e.fn) {
        e.fn = nullptr;
        compact_ = true;
        Compact();
        return true;
      }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e.fn = nullptr;
    compact_ = true;
    Compact();
  }
  std::size_t listenerCount() const {
    std::size_t n = 0;
    for (auto& e : entries_) n += e.fn ? 1 : 0;
    return n;
  }
  void Invoke(Args... args) {
    ++depth_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!entries_[i].fn) continue;
      Listener fn = entries_[i].fn;  // the entry may be cleared by the call
      try {
        fn(args...);
      } catch (const std::exception& e) {
        detail::LogListenerFailure(e.what());
      } catch (...) {
        detail::LogListenerFailure("unknown error");
      }
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    std::uint64_t id;
    Listener fn;
  };
  void Compact() {
    if (depth_ > 0 || !compact_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    compact_ = false;
  }
  std::vector<Entry> entries_;
  int depth_ = 0;
  bool compact_ = false;
};

}  // namespace engine::ui
