#pragma once
// The game's colours: the fixed palette, the colours that stand for political states (with
// random variations per country so that the map is not flat), the looks of country
// borders and rich-text colouring of message texts.
//
// Colours are linear RGBA floats, 0..1 for palette colours (products may go above 1: border
// intensities make the map glow). Random hues draw from the engine's global generator in
// the order red, green, blue, so a seeded session colours its map the same way every time.
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "core/records/SharedTypes.h"
#include "engine/async/Task.h"

namespace engine {
class Renderer;
}  // namespace engine

namespace engine::ui {
class Button;
class Scrollbar;
class Slider;
class Dropdown;
}  // namespace engine::ui

namespace graft {
namespace color_detail {

// The palette constants are parsed at compile time; a bad one does not build.
constexpr int HexDigit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}
constexpr float Channel(std::string_view hex, std::size_t at) {
  int hi = HexDigit(hex[at]), lo = HexDigit(hex[at + 1]);
  if (hi < 0 || lo < 0) throw "not a hexadecimal digit";
  return static_cast<float>(hi * 16 + lo) / 255.0f;
}
constexpr glm::vec4 Constant(std::string_view hex) {
  if (hex.size() != 7 || hex[0] != '#') throw "not #RRGGBB";
  return {Channel(hex, 1), Channel(hex, 3), Channel(hex, 5), 1.0f};
}

// One look of a country border; applied as base × Intensity and emission × Intensity.
struct BorderVisual {
  glm::vec4 BaseColor;
  glm::vec4 EmissionColor;
  float Intensity;
  constexpr BorderVisual(glm::vec4 baseColor, glm::vec4 emissionColor, float intensity)
      : BaseColor(baseColor), EmissionColor(emissionColor), Intensity(intensity) {}
};

}  // namespace color_detail

class ColorService {
 public:
  using Color = glm::vec4;

  // Palette constants in HTML notation ("#" and six hexadecimal digits).
  static constexpr std::string_view PrimaryDarkHex = "#7A2E2E";
  static constexpr std::string_view CashGoldHex = "#FFD36A";
  static constexpr std::string_view CashHex = "#008C26";
  static constexpr std::string_view CashPlusHex = "#0BDE00";
  static constexpr std::string_view CashMinusHex = "#983F46";
  static constexpr std::string_view CorruptedHex = "#BF2E2E";
  static constexpr std::string_view CorruptedBaseHueHex = "#8C2E1F";
  static constexpr std::string_view CorruptedWithoutProtectionHex = "#590D0D";
  static constexpr std::string_view CorruptedWithProtectionHex = "#990D0D";
  static constexpr std::string_view DemocraticBaseHex = "#2E732E";
  static constexpr std::string_view LostBaseHex = "#333B38";
  static constexpr std::string_view AlliedHex = "#255BC1";
  static constexpr std::string_view SuspiciousOrangeHex = "#FF8C1A";
  static constexpr std::string_view SuspiciousMidHex = "#F25926";
  static constexpr std::string_view SuspiciousRedHex = "#D91A1A";
  static constexpr std::string_view BrightFontHex = "#F0E0B8";

  static constexpr Color PrimaryDarkColor = color_detail::Constant(PrimaryDarkHex);
  static constexpr Color CashGoldColor = color_detail::Constant(CashGoldHex);
  static constexpr Color CashColor = color_detail::Constant(CashHex);
  static constexpr Color CashPlusColor = color_detail::Constant(CashPlusHex);
  static constexpr Color CashMinusColor = color_detail::Constant(CashMinusHex);
  static constexpr Color CorruptedColor = color_detail::Constant(CorruptedHex);
  static constexpr Color CorruptedBaseHue = color_detail::Constant(CorruptedBaseHueHex);
  static constexpr Color CorruptedWithoutProtectionColor = color_detail::Constant(CorruptedWithoutProtectionHex);
  static constexpr Color CorruptedWithProtectionColor = color_detail::Constant(CorruptedWithProtectionHex);
  static constexpr Color DemocraticBaseColor = color_detail::Constant(DemocraticBaseHex);
  static constexpr Color LostBaseColor = color_detail::Constant(LostBaseHex);
  static constexpr Color AlliedColor = color_detail::Constant(AlliedHex);
  static constexpr Color SuspiciousOrange = color_detail::Constant(SuspiciousOrangeHex);
  static constexpr Color SuspiciousMid = color_detail::Constant(SuspiciousMidHex);
  static constexpr Color SuspiciousRed = color_detail::Constant(SuspiciousRedHex);
  static constexpr Color BrightFontColor = color_detail::Constant(BrightFontHex);

  static constexpr Color White{1, 1, 1, 1};
  static constexpr Color Magenta{1, 0, 1, 1};

  // Seconds of a country's recolouring.
  static constexpr float FadeDuration = 1.4f;
  static constexpr float EmissionMultiplier = 0.2f;

  using BorderVisual = color_detail::BorderVisual;
  static constexpr BorderVisual AllianceBorder{color_detail::Constant("#1E4DFF"), color_detail::Constant("#3D6BFF"), 1.05f};
  static constexpr BorderVisual DemocraticBorder{color_detail::Constant("#2E732E"), color_detail::Constant("#249524"), 0.5f};
  static constexpr BorderVisual CorruptedBorder{color_detail::Constant("#520000"), color_detail::Constant("#5e0000"), 0.65f};
  static constexpr BorderVisual CorruptedProtectedBorder{color_detail::Constant("#430000"), color_detail::Constant("#4f0000"), 6.25f};
  static constexpr BorderVisual CorruptedNeutralBorder{color_detail::Constant("#4A0000"), color_detail::Constant("#560000"), 2.15f};
  static constexpr BorderVisual LostBorder{color_detail::Constant("#333B38"), color_detail::Constant("#4A5450"), 0.65f};

  static Color GetPrimaryDarkColor() { return PrimaryDarkColor; }
  static Color GetCashGoldColor() { return CashGoldColor; }
  static Color GetCashColor() { return CashColor; }
  static Color GetCashPlusColor() { return CashPlusColor; }
  static Color GetCashMinusColor() { return CashMinusColor; }
  static Color GetCorruptedColor() { return CorruptedColor; }
  static Color GetCorruptedWithoutProtection() { return CorruptedWithoutProtectionColor; }
  static Color GetCorruptedWithProtection() { return CorruptedWithProtectionColor; }
  static Color GetDemocraticBase() { return DemocraticBaseColor; }
  static Color GetAlliedColor() { return AlliedColor; }
  static Color GetSuspiciousOrange() { return SuspiciousOrange; }
  static Color GetSuspiciousMid() { return SuspiciousMid; }
  static Color GetSuspiciousRed() { return SuspiciousRed; }
  static Color GetBrightFontColor() { return BrightFontColor; }

  // "#RRGGBB" or "#RRGGBBAA", digits in either case. Anything else logs
  // "Invalid hex color: " + hex and gives opaque magenta.
  static Color Hex(std::string_view hex);
  // Six upper-case digits, no "#", no alpha; channels clamped to 0..1 and rounded half to even.
  static std::string ToHex(const Color& colour);

  static Color GetCorruptedHue(bool randomize = true);
  static Color GetDemocraticHue(bool randomize = true);
  static Color GetLostHue(bool randomize = true);
  static Color GetLostLeaderHue();
  static Color GetAlliedHue();

  // A country's colour, by the first of: lost leader, corrupt leader (protected or not),
  // alliance member, democracy. White for no country. Any country type with the four
  // questions of the country component will do.
  template <class CountryT>
  static Color GetColor(const CountryT* country, bool randomizeHue = false) {
    if (!country) return White;
    if (country->HasLostLeader()) return GetLostHue(randomizeHue);
    if (country->HasCorruptLeader()) {
      if (country->IsProtected()) return CorruptedWithProtectionColor;
      return randomizeHue ? GetCorruptedHue(true) : CorruptedColor;
    }
    if (country->IsAlliance()) return AlliedColor;
    return GetDemocraticHue(randomizeHue);
  }
  static Color GetColor(std::nullptr_t, bool = false) { return White; }
  static Color GetColor(PoliticalState state, bool randomizeHue = false);

  // The text in the country's colour, bold inside the colour when asked; unchanged for no
  // country.
  template <class CountryT>
  static std::string GetColored(const std::string& text, const CountryT* country, bool bold = false,
                                bool randomizeHue = false) {
    if (!country) return text;
    return Wrap(text, GetColor(country, randomizeHue), bold);
  }
  static std::string StateColoredText(const std::string& text, PoliticalState state, bool bold = false);
  // Red rising from black at full discipline to full red at the rebellion threshold of the
  // country tuning. Nothing in the game calls it.
  static std::string GetDisciplineColorHex(int discipline);
  static std::string GetDisciplineColorHex(int discipline, int maxDiscipline, int disciplineBeforeRebellion);

  // Renderer colours: written into the renderer's own property block, read first so that
  // its other values survive. A missing renderer is skipped.
  static int BaseColorId();      // "_BaseColor"
  static int EmissionColorId();  // "_EmissionColor"
  static void SetColor(engine::Renderer* renderer, const Color& colour);
  static void ApplyColor(engine::Renderer* renderer, const Color& baseColor, const Color& emissionColor);
  // Base × intensity, emission × intensity × EmissionMultiplier. Nothing in the game calls it.
  static void SetEmissionAndBase(engine::Renderer* renderer, const Color& colour, float intensity);
  static void ApplyBorderVisual(engine::Renderer* renderer, const BorderVisual& visual);

  // Fades, one step per frame, ending early once the renderer is gone. Fades of one renderer
  // are not coordinated here: callers keep versions or pass `isCurrent` so an older fade
  // stops. Errors are logged with the renderer's name and end the fade.
  // On real time (runs while paused):
  static engine::Task<void> StartFade(engine::Renderer* renderer, float duration, Color fromColor, Color toColor);
  // On game time (stands still while paused); ends on the exact end look. No caller in the game.
  static engine::Task<void> StartFadeWithEmission(engine::Renderer* renderer, float duration, Color fromColor,
                                                  Color toColor, float fromIntensity, float toIntensity);
  // On game time; once `isCurrent` answers false the fade stops without its end look.
  static engine::Task<void> StartBorderVisualFade(engine::Renderer* renderer, float duration, BorderVisual from,
                                                  BorderVisual to, std::function<bool()> isCurrent = nullptr);

  // Widget theming in the game's dark-red and cream look. Each finds its parts by the child
  // names the widget builders give them; a missing widget or part is skipped. Where not
  // said, a colour block keeps its multiplier and fade duration.
  static void ColorImageTextButton(engine::ui::Button* button);
  static void ColorTextOnlyButton(engine::ui::Button* button);
  static void ColorScrollbar(engine::ui::Scrollbar* scrollbar);
  static void ColorSlider(engine::ui::Slider* slider);
  static void ColorDropdown(engine::ui::Dropdown* dropdown);

  // A colour moved `fraction` of the way to another, all four channels.
  static Color Toward(const Color& from, const Color& to, float fraction) { return from + (to - from) * fraction; }

 private:
  static std::string Wrap(const std::string& text, const Color& colour, bool bold);
};

}  // namespace graft
