// The player's input on the map: blockers and their panel, the pause key, keyboard and edge
// scrolling, the wheel, touch pan and pinch, and a left drag with the mouse.
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "core/GUIService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "presentation/Controls.h"

namespace graft::testing {
namespace {

using engine::Input;
using engine::Key;

// Starts each test in a running game with the camera at a known place and the pointer at rest, so
// that any movement measured comes from the input the test injects.
class ControlsTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    BuildWorld();
    NewGame(3);
    Play();
    engine::Time::SetTimeScale(1);
    // Over the middle of the fixture world, halfway up, with room to move every way.
    Model()->transform().SetPosition({0, 14, -3});
    // The centre of the 1280 × 720 screen, far from the edges that would scroll the map.
    Input::InjectMouseMove({640, 360});
    Frames(2);
  }
  // Returns the camera's movement over the frames in which the input is held. The position is read
  // before the release, and the release gets a frame of its own so that the next measurement
  // starts with nothing pressed.
  static glm::vec3 Moved(const std::function<void()>& press, const std::function<void()>& release, int frames = 1) {
    const glm::vec3 before = CameraPosition();
    press();
    Frames(frames);
    const glm::vec3 moved = CameraPosition() - before;
    release();
    Frames(1);
    return moved;
  }
};

TEST_F(ControlsTest, BlockersAreASetAndThePanelLivesWhileAnyIsPresent) {
  auto* gui = engine::Scene::Find("GameGUI");
  ControlService::DisableInput("WinTransition");
  // A repeated name counts once, since a single EnableInput lifts it below. The blank name must
  // not count at all: nothing ever removes it, so input would otherwise still be off at the end.
  ControlService::DisableInput("WinTransition");
  ControlService::DisableInput("  ");
  auto* panel = gui->FindChild(ControlService::BlockerName);
  ASSERT_NE(panel, nullptr);
  // Last among its siblings, the panel lies over the rest of the GUI. Being a raycast target with
  // zero alpha, it catches the pointer without being seen.
  EXPECT_EQ(panel->siblingIndex(), static_cast<int>(gui->childCount()) - 1);
  auto* image = panel->GetComponent<engine::ui::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->raycastTarget());
  EXPECT_EQ(image->color().a, 0.0f);
  EXPECT_FALSE(ControlService::IsInputEnabled());
  ControlService::DisableInput("GameOverTransition");
  ControlService::EnableInput("WinTransition");
  EXPECT_FALSE(ControlService::IsInputEnabled());
  ControlService::EnableInput("gameovertransition");  // names are exact
  EXPECT_FALSE(ControlService::IsInputEnabled());
  ControlService::EnableInput("GameOverTransition");
  EXPECT_TRUE(ControlService::IsInputEnabled());
  // The panel's removal is checked only after a frame has run, while IsInputEnabled changes at
  // once.
  Frames(1);
  EXPECT_EQ(gui->FindChild(ControlService::BlockerName), nullptr);
}

TEST_F(ControlsTest, SpacePausesOnlyAGameInPlay) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool toggles;
  };
  const Case cases[] = {
      {"running", [] {}, true},
      {"paused by the player", [] { GameEngine::Instance()->Pause(); }, true},
      {"main menu", [] { GameEngineService::GetGameGUI()->ToggleGameMenu(true); }, false},
      {"homeland pick", [] { GUIService::ModalOpened("WelcomeModal"); }, false},
      {"loading", [] { GameEngine::Instance()->IsLoading = true; }, false},
      {"no game", [] { GameEngine::Instance()->GameIsRunning = false; }, false},
      {"blocked", [] { ControlService::DisableInput("WinTransition"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework runs SetUp once per test, not per row. Without this rebuild, a row would
    // inherit the loading flag, the stopped game or the blocker of the one before.
    TearDown();
    SetUp();
    c.arrange();
    Frames(1);
    // Read after arrange, because the test looks for a change and not for a value: the row that
    // starts paused must end up running.
    const bool paused = GameEngine::Instance()->IsPaused;
    Input::InjectKey(Key::Space, true);
    Frames(1);
    Input::InjectKey(Key::Space, false);
    Frames(1);
    EXPECT_EQ(GameEngine::Instance()->IsPaused != paused, c.toggles);
  }
}

TEST_F(ControlsTest, KeysAndScreenEdgesPanByHeightPerFrame) {
  // 14 × 0.015 = 0.21 units per frame. A diagonal is normalised first, so W and D together move
  // about 0.148 along each axis and not 0.21.
  const float step = 14 * 0.015f;  // height × pan speed
  struct Case {
    const char* name;
    std::vector<Key> keys;
    glm::vec2 mouse;
    bool focused;
    glm::vec2 direction;  // (x, z) before normalising
  };
  // 1279 and 719 are the last pixels of the 1280 × 720 screen. In the row with A the pointer rests
  // on the right edge: if both counted, they would cancel to no movement, so the expected -1 shows
  // that the key wins.
  const Case cases[] = {
      {"W", {Key::W}, {640, 360}, true, {0, 1}},
      {"W and D", {Key::W, Key::D}, {640, 360}, true, {1, 1}},
      {"W and S cancel", {Key::W, Key::S}, {640, 360}, true, {0, 0}},
      {"a key suppresses the edge", {Key::A}, {1279, 360}, true, {-1, 0}},
      {"top edge", {}, {640, 719}, true, {0, 1}},
      {"top-left corner", {}, {0, 719}, true, {-1, 1}},
      {"right edge outside the window", {}, {1279, 360}, false, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for every row, since the speed depends on the height and earlier rows have shifted
    // the camera.
    Model()->transform().SetPosition({0, 14, -3});
    Input::InjectMouseFocus(c.focused);
    Input::InjectMouseMove(c.mouse);
    const glm::vec3 moved = Moved(
        [&] {
          for (Key k : c.keys) Input::InjectKey(k, true);
        },
        [&] {
          for (Key k : c.keys) Input::InjectKey(k, false);
          // The pointer leaves the edge together with the keys, or the frame after the release
          // would go on scrolling.
          Input::InjectMouseMove({640, 360});
          Input::InjectMouseFocus(true);
        });
    // A zero vector has no direction and normalising it would divide by zero, so it is passed
    // through as it is.
    const glm::vec2 expected = c.direction == glm::vec2(0) ? c.direction : glm::normalize(c.direction) * step;
    EXPECT_NEAR(moved.x, expected.x, 1e-4);
    EXPECT_NEAR(moved.z, expected.y, 1e-4);
    EXPECT_EQ(moved.y, 0.0f);
  }
}

TEST_F(ControlsTest, WheelZoomsAndNothingMovesTheCameraDuringAFocus) {
  Input::InjectWheel({0, 2});
  Frames(1);
  // Two notches of 1.2 each bring the camera from 14 down to 11.6.
  EXPECT_NEAR(CameraPosition().y, 14 - 2 * 1.2f, 1e-4);
  CameraService::FocusOn(glm::vec3(4, 0, 4));
  // Taken before any frame has run, so it is where the focus move starts.
  const glm::vec3 moving = Model()->transform().position();
  Input::InjectWheel({0, 2});
  Input::InjectKey(Key::W, true);
  engine::Time::SetTimeScale(0);  // hold the move still to see that input adds nothing
  Frames(3);
  EXPECT_EQ(CameraPosition(), moving);
  Input::InjectKey(Key::W, false);
}

class TouchControlsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // Must follow the base SetUp, which selects its own devices and would undo this choice.
    Input::SetDevices(true, false, false, true);
    Frames(1);
  }
};

TEST_F(TouchControlsTest, OneFingerPansThreeTimesAsFarAtTheHighestZoom) {
  auto panBy = [&](float height) {
    Model()->transform().SetPosition({0, height, -3});
    Input::InjectTouchDown(0, {600, 300});
    Frames(1);
    // Read after the frame of the touch down, so that only the 64 and 36 pixels of the move are
    // measured.
    const glm::vec3 before = CameraPosition();
    Input::InjectTouchMove(0, {664, 336});
    Frames(1);
    const glm::vec3 moved = CameraPosition() - before;
    Input::InjectTouchUp(0, {664, 336});
    Frames(2);
    return moved;
  };
  const glm::vec3 low = panBy(Model()->MinZoom());
  const glm::vec3 high = panBy(Model()->MaxZoom());
  // Gain (0 × 8 + 4) × 4 = 16 at the lowest: -64 / 1280 × 16 in x, -36 / 720 × 16 in z.
  EXPECT_NEAR(low.x, -0.8f, 1e-4);
  EXPECT_NEAR(low.z, -0.8f, 1e-4);
  // At the highest zoom the gain is (1 × 8 + 4) × 4 = 48, three times the 16 at the lowest.
  EXPECT_NEAR(high.x / low.x, 3.0f, 1e-3);
  EXPECT_NEAR(high.z / low.z, 3.0f, 1e-3);
}

TEST_F(TouchControlsTest, APinchZoomsFromItsSecondFrameAndWhatRemainsPansWithoutAJump) {
  Input::InjectTouchDown(0, {500, 360});
  Frames(1);
  Input::InjectTouchDown(1, {780, 360});
  Frames(1);
  const float height = CameraPosition().y;
  EXPECT_EQ(height, 14.0f);  // the first frame of the pinch only remembers
  // Both fingers move 72 px outwards: the spread grows from 780 - 500 = 280 to 852 - 428 = 424,
  // and the midpoint stays at 640.
  Input::InjectTouchMove(0, {428, 360});
  Input::InjectTouchMove(1, {852, 360});
  Frames(1);
  // Spread 144 px: 144 / 720 × 50 × 1.2 = 12 closer, down to the lowest zoom.
  EXPECT_NEAR(CameraPosition().y, std::max(Model()->MinZoom(), 14.0f - 12.0f), 1e-4);
  const glm::vec3 afterPinch = CameraPosition();
  Input::InjectTouchUp(0, {428, 360});
  Frames(2);
  EXPECT_EQ(CameraPosition(), afterPinch);  // lifting a finger moves nothing
  Input::InjectTouchMove(1, {852 + 64, 360});
  Frames(1);
  const glm::vec3 panned = CameraPosition() - afterPinch;
  EXPECT_LT(panned.x, 0.0f);  // the finger that stayed pans, by its own movement only
  // 64 px at the highest gain of 48 is 64 / 1280 × 48 = 2.4, so a true pan stays within 3. A jump
  // measured from the lifted finger, 916 - 428 = 488 px, would be 6.1 even at the lowest gain.
  EXPECT_GT(panned.x, -3.0f);
  EXPECT_NEAR(panned.z, 0.0f, 1e-5);
  Input::InjectTouchUp(1, {916, 360});
  Frames(1);
}

TEST_F(ControlsTest, ALeftDragOverTheMapPansLikeAFinger) {
  Input::InjectMouseMove({600, 300});
  Input::InjectMouseButton(engine::MouseButton::Left, true);
  Frames(1);
  Input::InjectMouseMove({610, 300});  // within the tap's slack: nothing yet
  Frames(1);
  const glm::vec3 start = CameraPosition();
  EXPECT_EQ(start, glm::vec3(0, 14, -3));
  // 20 px from the press is beyond the slack and starts the drag, but the 20 px are not made up
  // for. The next move counts its 64 px from 620, not from 600.
  Input::InjectMouseMove({620, 300});
  Frames(1);
  EXPECT_EQ(CameraPosition(), start);  // the drag begins here, where the pointer is
  Input::InjectMouseMove({684, 300});
  Frames(1);
  // The height as a fraction of the zoom range, 0 at the lowest and 1 at the highest. At 0.5 the
  // gain would be (0.5 × 8 + 4) × 4 = 32 and the pan 64 / 1280 × 32 = 1.6 to the left.
  const float z = (14 - Model()->MinZoom()) / (Model()->MaxZoom() - Model()->MinZoom());
  EXPECT_NEAR(CameraPosition().x - start.x, -64.0f / 1280 * (z * 8 + 4) * 4, 1e-4);
  Input::InjectMouseButton(engine::MouseButton::Left, false);
  Frames(1);
}

}  // namespace
}  // namespace graft::testing
