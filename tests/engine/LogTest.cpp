#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/input/DragRule.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Graphics.h"

using namespace engine;

TEST(Log, CaptureSeesExactTextsByLevel) {
  LogCapture capture;
  Log::Warning("[AudioService] Sound 'x' not found");
  Log::Error("Failed to save game: disk full");
  Log::Info("hello");
  EXPECT_EQ(capture.Count(LogLevel::Warning, "[AudioService] "), 1u);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  ASSERT_EQ(capture.Entries().size(), 3u);
  EXPECT_EQ(capture.Entries()[1].message, "Failed to save game: disk full");
}

TEST(Statics, ResetRestoresDefaultsInOrder) {
  static StaticState<int> late(200);
  static StaticState<int> early(10);
  *late = 5;
  *early = 7;
  // The reset stays registered for the life of the process and runs again at every later
  // ResetStatics, so it must not refer to this test's stack.
  auto order = std::make_shared<std::vector<int>>();
  RegisterStaticReset([order] { order->push_back(1); }, 50);
  ResetStatics();
  EXPECT_EQ(*late, 0);
  EXPECT_EQ(*early, 0);
  EXPECT_EQ(*order, std::vector<int>{1});
}

TEST(Statics, PlainGlobalSettingsGoBackToTheirInitialValues) {
  // Settings read directly by the renderer and the input router, outside any StaticState:
  // one test's scene must not hand them to the next.
  const Color ambient = Graphics::ambientColor;
  const float bloom = Graphics::bloomThreshold, intensity = Graphics::bloomIntensity;
  Graphics::ambientColor = Color::Black();
  Graphics::bloomThreshold = 9;
  Graphics::bloomIntensity = 0;
  Graphics::lastFrame.drawCalls = 12;
  PointerRouter::enabled = false;
  DragRule::SetThreshold(40);
  ResetStatics();
  EXPECT_EQ(Graphics::ambientColor, ambient);
  EXPECT_EQ(Graphics::bloomThreshold, bloom);
  EXPECT_EQ(Graphics::bloomIntensity, intensity);
  EXPECT_EQ(Graphics::lastFrame.drawCalls, 0);
  EXPECT_TRUE(PointerRouter::enabled);
  EXPECT_EQ(DragRule::threshold(), DragRule::kDefaultThreshold);
}
