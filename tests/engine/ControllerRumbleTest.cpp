// The controller rumble's timing of a pattern: pulses start at the sums of the durations
// before them, each once, and a new pattern replaces the one playing.
#if GRAFT_HAS_PLATFORM
#include <gtest/gtest.h>

#include "engine/platform/ControllerRumble.h"

namespace {

using engine::platform::RumbleSchedule;

TEST(ControllerRumbleTest, APatternBecomesTimedPulses) {
  RumbleSchedule s;
  s.Start({0, 250, 125, 500, 1000, 125}, 10.0);
  EXPECT_EQ(s.Due(10.0), (std::vector<int>{250}));  // no first wait: at once
  EXPECT_TRUE(s.Due(10.374).empty());
  EXPECT_EQ(s.Due(10.375), (std::vector<int>{500}));
  EXPECT_TRUE(s.Due(10.375).empty());  // handed out once
  EXPECT_TRUE(s.active());
  EXPECT_EQ(s.Due(99.0), (std::vector<int>{125}));  // a late frame still plays the missed pulse
  EXPECT_FALSE(s.active());
}

TEST(ControllerRumbleTest, ZeroAndNegativeDurationsStartNothingAndANewPatternReplacesTheOld) {
  RumbleSchedule s;
  s.Start({125, 0, -50, 30}, 0.0);
  EXPECT_TRUE(s.Due(0.1).empty());
  EXPECT_EQ(s.Due(0.125), (std::vector<int>{30}));  // the negative wait counts as none
  s.Start({0, 10, 500, 10}, 1.0);
  s.Start({250, 70}, 1.0);
  EXPECT_TRUE(s.Due(1.125).empty());
  EXPECT_EQ(s.Due(1.25), (std::vector<int>{70}));
  EXPECT_TRUE(s.Due(5.0).empty());
  s.Start({0, 10}, 0.0);
  s.Clear();
  EXPECT_TRUE(s.Due(1.0).empty());
}

}  // namespace
#endif
