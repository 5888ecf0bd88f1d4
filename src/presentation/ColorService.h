#pragma once
// The palette. (Stand-in: the colours the core and the world use, the state hues and the
// rich-text colouring; renderer writes, fades and theming come with the presentation
// services.)
#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/core.h>
#include <glm/glm.hpp>

#include "core/SharedTypes.h"
#include "engine/core/Random.h"

namespace graft {

class ColorService {
 public:
  static constexpr glm::vec4 CashColor{0.000f, 140 / 255.0f, 38 / 255.0f, 1.0f};         // #008C26
  static constexpr glm::vec4 CashPlusColor{0.043f, 0.871f, 0.000f, 1.0f};                // #0BDE00
  static constexpr glm::vec4 CashMinusColor{0.596f, 0.247f, 0.275f, 1.0f};               // #983F46
  static constexpr glm::vec4 CorruptedColor{191 / 255.0f, 46 / 255.0f, 46 / 255.0f, 1};  // #BF2E2E
  static constexpr glm::vec4 CorruptedBaseHue{140 / 255.0f, 46 / 255.0f, 31 / 255.0f, 1};     // #8C2E1F
  static constexpr glm::vec4 DemocraticBaseColor{46 / 255.0f, 115 / 255.0f, 46 / 255.0f, 1};  // #2E732E
  static constexpr glm::vec4 LostBaseColor{51 / 255.0f, 59 / 255.0f, 56 / 255.0f, 1};         // #333B38
  static constexpr glm::vec4 AlliedColor{37 / 255.0f, 91 / 255.0f, 193 / 255.0f, 1};          // #255BC1
  static constexpr glm::vec4 SuspiciousOrange{255 / 255.0f, 140 / 255.0f, 26 / 255.0f, 1};      // #FF8C1A
  static constexpr glm::vec4 SuspiciousMid{242 / 255.0f, 89 / 255.0f, 38 / 255.0f, 1};          // #F25926
  static constexpr glm::vec4 SuspiciousRed{217 / 255.0f, 26 / 255.0f, 26 / 255.0f, 1};          // #D91A1A
  static constexpr glm::vec4 BrightFontColor{240 / 255.0f, 224 / 255.0f, 184 / 255.0f, 1};      // #F0E0B8
  // Seconds a country takes to change colour.
  static constexpr float FadeDuration = 1.4f;

  // Random variations draw red, green, blue in that order from the global generator.
  static glm::vec4 GetCorruptedHue(bool randomize = true) {
    if (!randomize) return CorruptedBaseHue;
    return Rgb(0.32f, 0.5f, 0.015f, 0.055f, 0.025f, 0.065f);
  }
  static glm::vec4 GetDemocraticHue(bool randomize = true) {
    if (!randomize) return DemocraticBaseColor;
    return Rgb(0.06f, 0.13f, 0.22f, 0.36f, 0.08f, 0.15f);
  }
  static glm::vec4 GetLostHue(bool randomize = true) {
    if (!randomize) return LostBaseColor;
    const float v = engine::Random::Range(0.03f, 0.11f);
    return {v, v, v, 1};
  }
  static glm::vec4 GetLostLeaderHue() {
    const float v = engine::Random::Range(0.18f, 0.32f);
    return {v, v, v, 1};
  }
  static glm::vec4 GetAlliedHue() { return Rgb(0.04f, 0.09f, 0.12f, 0.22f, 0.32f, 0.5f); }

  static glm::vec4 GetColor(PoliticalState state, bool randomizeHue = false) {
    switch (state) {
      case PoliticalState::DEMOCRATIC: return GetDemocraticHue(randomizeHue);
      case PoliticalState::LOST: return GetLostHue(randomizeHue);
      case PoliticalState::CORRUPTED: return randomizeHue ? GetCorruptedHue(true) : CorruptedColor;
      default: return {1, 1, 1, 1};
    }
  }

  // Six upper-case hexadecimal digits, no number sign, no alpha.
  static std::string ToHex(const glm::vec4& c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("{:02X}{:02X}{:02X}", channel(c.r), channel(c.g), channel(c.b));
  }
  static std::string StateColoredText(const std::string& text, PoliticalState state, bool bold = false) {
    const std::string inner = bold ? "<b>" + text + "</b>" : text;
    return "<color=#" + ToHex(GetColor(state, false)) + ">" + inner + "</color>";
  }

 private:
  static glm::vec4 Rgb(float r0, float r1, float g0, float g1, float b0, float b1) {
    const float r = engine::Random::Range(r0, r1);
    const float g = engine::Random::Range(g0, g1);
    const float b = engine::Random::Range(b0, b1);
    return {r, g, b, 1};
  }
};

}  // namespace graft
