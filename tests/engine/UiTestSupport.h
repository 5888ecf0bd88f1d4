#pragma once
// Shared set-up for the UI tests: a clean scene, a known window size, and taps on objects
// found by path.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Statics.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Factory.h"

namespace graft::test {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetStatics();
    engine::ui::Screen::SetSize(1920, 1080);
  }
  void TearDown() override { engine::ResetStatics(); }

  static engine::ui::RectTransform* RectAt(const std::string& path) {
    engine::GameObject* o = engine::Scene::Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  }
  static glm::vec2 CenterOf(const std::string& path) {
    engine::ui::Canvas::ForceUpdateCanvases();
    auto* rt = RectAt(path);
    return rt ? rt->ScreenRect().center() : glm::vec2(-1);
  }
  static void Tap(const std::string& path) { engine::ui::EventSystem::Click(CenterOf(path)); }
  static void Frames(int n = 1, double dt = 1.0 / 60) { engine::FrameLoop::RunFrames(n, dt); }
};

}  // namespace graft::test
