/*
 * Checks the colour helpers of ColorService without a scene: conversion between float channels and
 * hex text, the colour picked for a country or a political state, rich-text wrapping, and random
 * hues. FakeCountry stands in for a real country, so GetColor and GetColored need nothing from a
 * country type beyond its four query methods. Most tests walk a table of cases and print the
 * case's label on a failure. The hue test shares the global generator of engine::Random with the
 * code it checks, so it must reseed before each draw that it compares.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "presentation/ColorService.h"

using namespace graft;
using Color = ColorService::Color;

namespace {

// The four questions GetColor asks of a country.
struct FakeCountry {
  // The tests initialise this by position, so the field order is part of every case: {false, true,
  // false, true} is a corrupt alliance member without protection.
  bool lost = false, corrupt = false, protectedByHq = false, alliance = false;
  bool HasLostLeader() const { return lost; }
  bool HasCorruptLeader() const { return corrupt; }
  bool IsProtected() const { return protectedByHq; }
  bool IsAlliance() const { return alliance; }
};

TEST(ColorService, ToHexClampsAndRoundsEachChannel) {
  struct Case {
    Color colour;
    const char* hex;
  };
  // The row of halves tells rounding to even from rounding up: 0.5, 1.5 and 2.5 become 0, 2 and 2,
  // where rounding up would give 1, 2 and 3. In the last row 0.5 × 255 = 127.5 becomes 128, hex
  // 80.
  const Case cases[] = {
      {ColorService::CorruptedColor, "BF2E2E"},
      {ColorService::BrightFontColor, "F0E0B8"},
      {ColorService::DemocraticBaseColor, "2E732E"},
      {{-0.5f, 2.0f, 1.0f, 0.3f}, "00FFFF"},    // clamped, alpha ignored
      {{0.5f / 255, 1.5f / 255, 2.5f / 255, 1}, "000202"},  // halves go to even
      {{0.1f, 0.5f, 0.9f, 1}, "1A80E6"},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorService::ToHex(c.colour), c.hex) << c.hex;
}

TEST(ColorService, HexParsesHtmlNotationAndGivesMagentaOtherwise) {
  EXPECT_EQ(ColorService::Hex("#5e0000"), (Color{0x5e / 255.0f, 0, 0, 1}));
  // Six digits imply an alpha of 1; with eight, the last pair is the alpha, here 128 / 255, about
  // 0.502.
  EXPECT_EQ(ColorService::Hex("#0000FF80"), (Color{0, 0, 1, 0x80 / 255.0f}));
  EXPECT_EQ(ColorService::Hex(ColorService::PrimaryDarkHex), ColorService::PrimaryDarkColor);
  for (const char* bad : {"", "7A2E2E", "#7A2E2", "#7A2E2G", "#7A2E2E8", "red"}) {
    // A fresh capture for each string, so the count of one belongs to that string alone.
    engine::LogCapture log;
    EXPECT_EQ(ColorService::Hex(bad), ColorService::Magenta) << bad;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("Invalid hex color: ") + bad), 1u) << bad;
  }
  // The palette constants come out as the table gives them.
  EXPECT_NEAR(ColorService::CashGoldColor.z, 0.416f, 5e-4f);
  // 0.357 × 255 is about 91, hex 5B, the green pair of the 255BC1 that GetColored prints for an
  // ally. The tolerance allows for the three decimals.
  EXPECT_NEAR(ColorService::AlliedColor.y, 0.357f, 5e-4f);
}

TEST(ColorService, GetColorPrecedence) {
  struct Case {
    FakeCountry country;
    Color plain;
    const char* why;
  };
  // Each row keeps set the flags that must lose, so swapping two checks in GetColor breaks a row.
  // Protection matters only together with corruption: the last two rows set it and still get the
  // alliance and the democratic colour.
  const Case cases[] = {
      {{true, true, true, true}, ColorService::LostBaseColor, "lost wins over everything"},
      {{false, true, true, true}, ColorService::CorruptedWithProtectionColor, "protected corrupt"},
      {{false, true, false, true}, ColorService::CorruptedColor, "corrupt wins over alliance"},
      {{false, false, true, true}, ColorService::AlliedColor, "alliance member"},
      {{false, false, true, false}, ColorService::DemocraticBaseColor, "democracy"},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorService::GetColor(&c.country), c.plain) << c.why;
  // The null pointer needs a type, because a bare nullptr would not tell GetColor which country
  // type is meant.
  const FakeCountry* none = nullptr;
  EXPECT_EQ(ColorService::GetColor(none), ColorService::White);

  // Randomising changes only the hues; fixed colours stay fixed.
  FakeCountry protectedCorrupt{false, true, true, false}, ally{false, false, false, true};
  EXPECT_EQ(ColorService::GetColor(&protectedCorrupt, true), ColorService::CorruptedWithProtectionColor);
  EXPECT_EQ(ColorService::GetColor(&ally, true), ColorService::AlliedColor);

  EXPECT_EQ(ColorService::GetColor(PoliticalState::CORRUPTED), ColorService::CorruptedColor);
  // With false the hue is the fixed base, so this holds without seeding the generator.
  EXPECT_EQ(ColorService::GetCorruptedHue(false), ColorService::CorruptedBaseHue);
  EXPECT_EQ(ColorService::GetColor(PoliticalState::DEMOCRATIC), ColorService::DemocraticBaseColor);
  EXPECT_EQ(ColorService::GetColor(PoliticalState::LOST), ColorService::LostBaseColor);
  EXPECT_EQ(ColorService::GetColor(PoliticalState::NONE), ColorService::White);
}

TEST(ColorService, RichTextWrapsBoldInsideTheColour) {
  EXPECT_EQ(ColorService::StateColoredText("Cuba", PoliticalState::CORRUPTED, true),
            "<color=#BF2E2E><b>Cuba</b></color>");
  EXPECT_EQ(ColorService::StateColoredText("Cuba", PoliticalState::NONE), "<color=#FFFFFF>Cuba</color>");
  FakeCountry ally{false, false, false, true};
  EXPECT_EQ(ColorService::GetColored("Peru", &ally), "<color=#255BC1>Peru</color>");
  const FakeCountry* none = nullptr;
  // Without a country the text comes back bare, even with bold requested, whereas the state NONE
  // above still wraps it in white.
  EXPECT_EQ(ColorService::GetColored("Peru", none, true), "Peru");

  // Red grows as the value falls from the second argument to the third. 55 lies halfway between
  // 100 and 10, and 0.5 × 255 = 127.5 rounds to 128, hex 80. A value below the lower bound stays
  // at full red, and a range of no width gives black.
  EXPECT_EQ(ColorService::GetDisciplineColorHex(100), "000000");
  EXPECT_EQ(ColorService::GetDisciplineColorHex(10), "FF0000");
  EXPECT_EQ(ColorService::GetDisciplineColorHex(10, 100, 10), "FF0000");
  EXPECT_EQ(ColorService::GetDisciplineColorHex(0, 100, 10), "FF0000");
  EXPECT_EQ(ColorService::GetDisciplineColorHex(55, 100, 10), "800000");
  EXPECT_EQ(ColorService::GetDisciplineColorHex(55, 10, 10), "000000");
}

TEST(ColorService, SeededHuesDrawRedGreenBlueInOrderWithinTheirRanges) {
  engine::ResetStatics();
  struct Range {
    float lo, hi;
  };
  struct Case {
    const char* name;
    // Each lambda calls its hue without arguments, so the default has to mean a random draw.
    Color (*draw)();
    // Grey rows leave g and b empty, since only r is read for them.
    Range r, g, b;
    bool grey;  // one draw for all three channels
  };
  const Case cases[] = {
      {"corrupted", [] { return ColorService::GetCorruptedHue(); }, {0.32f, 0.5f}, {0.015f, 0.055f}, {0.025f, 0.065f}, false},
      {"democratic", [] { return ColorService::GetDemocraticHue(); }, {0.06f, 0.13f}, {0.22f, 0.36f}, {0.08f, 0.15f}, false},
      {"allied", [] { return ColorService::GetAlliedHue(); }, {0.04f, 0.09f}, {0.12f, 0.22f}, {0.32f, 0.5f}, false},
      {"lost", [] { return ColorService::GetLostHue(); }, {0.03f, 0.11f}, {}, {}, true},
      {"lost leader", [] { return ColorService::GetLostLeaderHue(); }, {0.18f, 0.32f}, {}, {}, true},
  };
  for (const auto& c : cases) {
    engine::Random::InitState(1962);
    const Color drawn = c.draw();
    engine::Random::InitState(1962);
    if (c.grey) {
      const float v = engine::Random::Range(c.r.lo, c.r.hi);
      EXPECT_EQ(drawn, (Color{v, v, v, 1})) << c.name;
    } else {
      // The order of these three calls is what is tested: after the same seed, drawing green
      // before red would hand each channel another value of the sequence.
      const float r = engine::Random::Range(c.r.lo, c.r.hi);
      const float g = engine::Random::Range(c.g.lo, c.g.hi);
      const float b = engine::Random::Range(c.b.lo, c.b.hi);
      EXPECT_EQ(drawn, (Color{r, g, b, 1})) << c.name;
    }
    // The draw consumed exactly its values: the next value is the generator's next.
    const float after = engine::Random::Value();
    // Comparing colours alone would miss a surplus draw, for example a grey hue that takes three
    // values and uses the first. The generator's next value gives it away.
    engine::Random::InitState(1962);
    c.draw();
    EXPECT_EQ(engine::Random::Value(), after) << c.name;
  }
  // A randomised country colour is a draw of its hue.
  FakeCountry lost{true, false, false, false};
  engine::Random::InitState(7);
  const Color country = ColorService::GetColor(&lost, true);
  engine::Random::InitState(7);
  EXPECT_EQ(country, ColorService::GetLostHue(true));
}

}  // namespace
