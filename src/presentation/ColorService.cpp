/*
 * Converts colours to and from hexadecimal text, picks the colour of a political state and wraps
 * message text in colour tags. State text flows from GetColor through Wrap to ToHex, which drops
 * alpha. The hue functions return a fixed colour or draw from the global generator, so each random
 * call moves that shared sequence on.
 */
#include "presentation/ColorService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "core/records/CountryConfig.h"

namespace graft {
namespace {

// Gives −1 for a character that is no hexadecimal digit, which Hex takes as failure.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

ColorService::Color ColorService::Hex(std::string_view hex) {
  const bool shapeOk = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#';
  float channels[4] = {0, 0, 0, 1};
  bool ok = shapeOk;
  // Seven characters give three rounds and nine give four, so alpha keeps its default of 1 in the
  // short form. A bad digit ends the loop and rejects the whole colour, never returning
  // half-parsed channels.
  for (std::size_t i = 0; ok && i * 2 + 1 < hex.size(); ++i) {
    int hi = HexValue(hex[1 + i * 2]), lo = HexValue(hex[2 + i * 2]);
    if (hi < 0 || lo < 0) ok = false;
    else channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  if (!ok) {
    engine::Log::Error("Invalid hex color: " + std::string(hex));
    return Magenta;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

std::string ColorService::ToHex(const Color& colour) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < 3; ++i) {
    // Clamping keeps the digit index inside the table even for glowing colours above 1. For
    // example 0.5 × 255 = 127.5 rounds to 128, written as 80.
    const int value = static_cast<int>(std::nearbyint(std::clamp(colour[i], 0.0f, 1.0f) * 255.0f));
    out += kDigits[value >> 4];
    out += kDigits[value & 15];
  }
  return out;
}

ColorService::Color ColorService::GetCorruptedHue(bool randomize) {
  // The fixed answer draws nothing and so leaves the generator's sequence untouched.
  if (!randomize) return CorruptedBaseHue;
  float r = engine::Random::Range(0.32f, 0.5f);
  float g = engine::Random::Range(0.015f, 0.055f);
  float b = engine::Random::Range(0.025f, 0.065f);
  return {r, g, b, 1};
}

ColorService::Color ColorService::GetDemocraticHue(bool randomize) {
  if (!randomize) return DemocraticBaseColor;
  float r = engine::Random::Range(0.06f, 0.13f);
  float g = engine::Random::Range(0.22f, 0.36f);
  float b = engine::Random::Range(0.08f, 0.15f);
  return {r, g, b, 1};
}

ColorService::Color ColorService::GetLostHue(bool randomize) {
  if (!randomize) return LostBaseColor;
  // One draw serves all three channels, which keeps the result a neutral grey.
  float v = engine::Random::Range(0.03f, 0.11f);
  return {v, v, v, 1};
}

ColorService::Color ColorService::GetLostLeaderHue() {
  // This range lies wholly above that of GetLostHue, so a leader piece is always lighter than a
  // randomly coloured lost country.
  float v = engine::Random::Range(0.18f, 0.32f);
  return {v, v, v, 1};
}

ColorService::Color ColorService::GetAlliedHue() {
  float r = engine::Random::Range(0.04f, 0.09f);
  float g = engine::Random::Range(0.12f, 0.22f);
  float b = engine::Random::Range(0.32f, 0.5f);
  return {r, g, b, 1};
}

ColorService::Color ColorService::GetColor(PoliticalState state, bool randomizeHue) {
  switch (state) {
    case PoliticalState::DEMOCRATIC:
      return GetDemocraticHue(randomizeHue);
    case PoliticalState::LOST:
      return GetLostHue(randomizeHue);
    case PoliticalState::CORRUPTED:
      // The fixed case is CorruptedColor, not the CorruptedBaseHue that GetCorruptedHue(false)
      // would give.
      return randomizeHue ? GetCorruptedHue(true) : CorruptedColor;
    default:
      return White;
  }
}

std::string ColorService::Wrap(const std::string& text, const Color& colour, bool bold) {
  return "<color=#" + ToHex(colour) + ">" + (bold ? "<b>" + text + "</b>" : text) + "</color>";
}

std::string ColorService::StateColoredText(const std::string& text, PoliticalState state, bool bold) {
  return Wrap(text, GetColor(state, false), bold);
}

std::string ColorService::GetDisciplineColorHex(int discipline) {
  return GetDisciplineColorHex(discipline, CountryConfig::MaxDiscipline(), CountryConfig::DisciplineBeforeRebellion());
}

std::string ColorService::GetDisciplineColorHex(int discipline, int maxDiscipline, int disciplineBeforeRebellion) {
  // Equal limits would divide by zero, so they stay at black. Otherwise, with a maximum of 100, a
  // threshold of 20 and discipline 60, t is −40 / −80 = 0.5 and the result 800000.
  float t = 0;
  if (disciplineBeforeRebellion != maxDiscipline)
    t = std::clamp(static_cast<float>(discipline - maxDiscipline) /
                       static_cast<float>(disciplineBeforeRebellion - maxDiscipline),
                   0.0f, 1.0f);
  return ToHex({t, 0, 0, 1});
}

}  // namespace graft
