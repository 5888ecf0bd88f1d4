// Draws the demonstration screen through the software rasteriser and writes it to
// /tmp/ui_test_screen.png, then checks a few things a broken draw list would get wrong.
#include <gtest/gtest.h>

#include "../engine/DrawListRaster.h"
#include "engine/core/Statics.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "app/UiDemo.h"
#include "engine/ui/Factory.h"

using namespace engine;
using namespace engine::ui;

namespace {
class UiScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    Screen::SetSize(1280, 720);
  }
  void TearDown() override { ResetStatics(); }
};

glm::vec2 Center(const char* path) { return Scene::Find(path)->GetComponent<RectTransform>()->ScreenRect().center(); }
}  // namespace

TEST_F(UiScreenshotTest, DemoScreenDrawsItsWidgets) {
  graft::app::BuildUiDemoScreen();
  FrameLoop::RunFrame(1.0 / 60);
  const DrawList2D& list = Canvas::FrameDrawList();
  auto image = graft::test::RasterizeDrawList(list, 1280, 720);
  ASSERT_TRUE(graft::test::WritePng("/tmp/ui_test_screen.png", image));

  // The OK button is filled with its accent colour at its centre's left part.
  glm::vec2 ok = Center("UiDemo/Panel/Left/Buttons/OKButton");
  std::uint32_t px = image.At(int(ok.x) - 40, int(ok.y));
  EXPECT_GT(px >> 24, 150u) << std::hex << px;
  EXPECT_LT((px >> 16) & 255, 100u) << std::hex << px;

  // Opened, the dropdown's list covers what lies below it, drawn in its light item colour.
  EventSystem::Click(Center("UiDemo/Panel/Left/SpeedRow/SpeedDropdown"));
  auto* dd = Scene::Find("UiDemo/Panel/Left/SpeedRow/SpeedDropdown")->GetComponent<Dropdown>();
  ASSERT_TRUE(dd->IsExpanded());
  glm::vec2 item = dd->list()->Find("Viewport/Content/Item 2: Fast")->GetComponent<RectTransform>()->ScreenRect().center();
  EXPECT_LT(image.At(int(item.x) + 60, int(item.y)) >> 24, 0x80u);  // the dark panel before
  auto open = graft::test::RasterizeDrawList(Canvas::FrameDrawList(), 1280, 720);
  ASSERT_TRUE(graft::test::WritePng("/tmp/ui_test_screen_dropdown.png", open));
  EXPECT_GT(open.At(int(item.x) + 60, int(item.y)) >> 24, 0xe0u);
}
