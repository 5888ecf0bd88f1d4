#pragma once
// Linear RGBA colour in floats. Channels are not clamped: emission and intensities above 1
// are meaningful (the renderer keeps them in a high-range buffer and lets them glow).
#include <cstdint>

#include <glm/vec4.hpp>

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  explicit constexpr Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr glm::vec4 vec() const { return {r, g, b, a}; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBBAA.
  static constexpr Color FromRgba(std::uint32_t rgba) {
    return {float(rgba >> 24) / 255.0f, float((rgba >> 16) & 0xff) / 255.0f, float((rgba >> 8) & 0xff) / 255.0f,
            float(rgba & 0xff) / 255.0f};
  }
  // To 0xRRGGBBAA, each channel clamped to 0..1 and rounded.
  std::uint32_t ToRgba() const;

  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  constexpr bool operator==(const Color&) const = default;

  // Unclamped linear blend: a + (b - a) * t.
  static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }
  // Blend with t clamped to 0..1.
  static constexpr Color Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
  }
};

constexpr Color operator*(float k, const Color& c) { return c * k; }

}  // namespace engine
