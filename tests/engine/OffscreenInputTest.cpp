// An offscreen window has no cursor over it, whatever the driver reports: the map's edge
// scrolling must not see a pointer resting at (0, 0).
#if GRAFT_HAS_PLATFORM
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Display.h"

namespace {

TEST(OffscreenInputTest, NoPointerRestsOnAnOffscreenWindow) {
  engine::ResetStatics();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::platform::DisplayOptions o;
  o.width = 64;
  o.height = 64;
  o.offscreen = true;
  o.audio = false;
  std::string error;
  ASSERT_TRUE(engine::platform::Display::Open(o, error)) << error;
  for (int i = 0; i < 5; ++i) {
    engine::platform::Display::PumpEvents();
    engine::FrameLoop::RunFrame(1.0 / 60);
  }
  EXPECT_FALSE(engine::Input::mouseInWindow());
  engine::platform::Display::Close();
  engine::ResetStatics();
}

}  // namespace
#endif
