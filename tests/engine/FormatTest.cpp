/*
 * Checks that Format fills numbered fields, or logs one error and returns a template it cannot
 * fill, and that FormatN0 groups an integer's digits in threes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(Format, FillsPositionalTemplates) {
  EXPECT_EQ(Format("{0} and {1}", "Spain", 3), "Spain and 3");
  EXPECT_EQ(Format("{1}, {0}, {1}", std::string("a"), 2.5f), "2.5, a, 2.5");
  EXPECT_EQ(Format("Year {0}: Democratic warning", 1961), "Year 1961: Democratic warning");
  EXPECT_EQ(Format("no fields"), "no fields");
}

TEST(Format, BadTemplateIsLoggedAndReturnedUnchanged) {
  // Only argument 0 exists, so "{0} of {1}" fails on its second field, and the whole template must
  // come back, not "7 of {1}".
  for (const char* templ : {"{0} of {1}", "open {0", "close }", "{x}", "{0:q}"}) {
    LogCapture capture;
    std::string out;
    EXPECT_NO_THROW(out = Format(templ, 7)) << templ;
    EXPECT_EQ(out, templ);
    EXPECT_EQ(capture.Count(LogLevel::Error, templ), 1u) << templ;
  }
}

TEST(Format, N0GroupsThousands) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  // A sign counted as a digit would turn -500 into "-,500"; the minimum cannot be negated within
  // 64 bits.
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {-500, "-500"},
      {-1234, "-1,234"},
      {-100000, "-100,000"},
      {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatN0(c.value), c.text) << c.value;
}
