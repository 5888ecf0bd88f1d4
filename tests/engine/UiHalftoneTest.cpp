// An interface image with the halftone material reaches the renderer as a command of its
// own marked for the halftone print; its neighbours without it stay plain.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Statics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Graphic.h"

namespace {
using namespace engine;
using namespace engine::ui;

RawImage* Picture(GameObject* parent, const char* name, std::shared_ptr<Texture> texture) {
  auto* rect = CreateRect(parent, name);
  rect->SetSizeDelta({64, 64});
  auto* image = rect->gameObject()->AddComponent<RawImage>();
  image->SetTexture(std::move(texture));
  return image;
}

TEST(UiHalftoneTest, AHalftoneImageDrawsAsItsOwnPrintedCommand) {
  ResetStatics();
  Screen::SetSize(640, 360);
  Canvas* canvas = CreateCanvas("Paper", nullptr, {640, 360});
  auto texture = std::make_shared<Texture>(4, 4);
  Picture(canvas->gameObject(), "Before", texture);
  auto* printed = Picture(canvas->gameObject(), "Printed", texture);
  printed->SetMaterial(std::make_shared<Material>(Shader::Find("UI/Halftone"), "Print"));
  Picture(canvas->gameObject(), "After", texture);
  const DrawList2D& list = Canvas::FrameDrawList();
  ASSERT_EQ(list.commands.size(), 3u);  // one texture, yet the print is not merged with its neighbours
  EXPECT_EQ(list.commands[0].effect, DrawEffect2D::None);
  EXPECT_EQ(list.commands[1].effect, DrawEffect2D::Halftone);
  EXPECT_EQ(list.commands[2].effect, DrawEffect2D::None);
  printed->SetMaterial(nullptr);
  const DrawList2D& plain = Canvas::FrameDrawList();
  ASSERT_EQ(plain.commands.size(), 1u);
  EXPECT_EQ(plain.commands[0].effect, DrawEffect2D::None);
  ResetStatics();
}

}  // namespace
