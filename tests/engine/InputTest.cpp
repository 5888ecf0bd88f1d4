/*
 * Drives input from injected device events through whole frames to pointer callbacks, and checks
 * what game code sees after each frame. A test queues touches, keys, mouse or wheel input through
 * Input, calls Frame() to have it processed, then reads Input's per-frame state, a ButtonAction's
 * effect or the events its handlers recorded. Which object lies under the pointer is decided by
 * two fake lookups in the fixture, one for the interface and one for the world. Engine state and
 * the event list are global, so the fixture resets both before a test, and results depend on the
 * order of injections and frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/input/ButtonAction.h"
#include "engine/input/DragRule.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Shared by all Clickable objects, so one list shows the order of events across objects, such as
// A.exit before A.up.
std::vector<std::string> g_events;

// Records every pointer event with its object's name.
class Clickable : public Component,
                  public PointerDownHandler,
                  public PointerUpHandler,
                  public PointerClickHandler,
                  public PointerExitHandler,
                  public DragHandler {
 public:
  void OnPointerDown(const PointerEvent&) override { Log("down"); }
  void OnPointerUp(const PointerEvent&) override { Log("up"); }
  void OnPointerClick(const PointerEvent&) override { Log("click"); }
  void OnPointerExit(const PointerEvent&) override { Log("exit"); }
  void OnDrag(const PointerEvent& e) override {
    Log("drag");
    // Copied so that a test can still read the press position after the frame that sent the event.
    lastDrag = e;
  }
  PointerEvent lastDrag;

 private:
  // The name is that of the object holding this component, so a hit on a child that bubbles up is
  // recorded under the parent's name.
  void Log(const char* what) { g_events.push_back(gameObject()->name() + "." + what); }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come first: a reset returns the device flags to the desktop defaults and would undo
    // the SetDevices call below.
    ResetStatics();
    g_events.clear();
    Input::Install();
    Input::SetDevices(true, false, true);  // a phone-like device: the mouse does not hover
    Screen::SetSize(1280, 720);
    // A fake interface: one panel covering the left half of the screen when present.
    PointerRouter::SetUiRaycaster([this](glm::vec2 p) -> GameObject* {
      GameObject* ui = uiPanel.get();
      // 640 is half of the 1280 set above. A tap at x = 100 can hit the panel, while one at 900
      // falls through to the world.
      return ui && p.x < 640 ? ui : nullptr;
    });
    // A fake physics: whatever worldTarget is lies under every ray.
    WorldPointerTarget::SetLookup([this](const Ray& ray, float, std::uint32_t) -> GameObject* {
      ++worldQueries;
      lastRay = ray;
      return worldTarget.get();
    });
    // Gives Camera::main() something to find; the tap test projects the recorded ray back through
    // it.
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
  }
  void TearDown() override {
    // Both lambdas capture this fixture, so they are removed before it is destroyed.
    PointerRouter::SetUiRaycaster(nullptr);
    WorldPointerTarget::SetLookup(nullptr);
    ResetStatics();
  }
  static void Frame() { FrameLoop::RunFrame(1.0 / 60.0); }
  // The press and the release get a frame each and share one position, so no drag can come between
  // them.
  static void Tap(glm::vec2 p) {
    Input::InjectTouchDown(0, p);
    Frame();
    Input::InjectTouchUp(0, p);
    Frame();
  }

  // Empty until a test assigns them. Tests swap worldTarget between frames to move the pointer
  // onto another object without moving it on screen.
  Handle<GameObject> uiPanel, worldTarget;
  int worldQueries = 0;
  Ray lastRay;
};

using Events = std::vector<std::string>;

TEST_F(InputTest, TouchPhasesOverAContact) {
  Input::InjectTouchDown(3, {100, 100});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // Touches are read by index, not by finger: finger 3 is touch 0 because it is the only contact.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::InjectTouchMove(3, {110, 95});
  Input::InjectTouchMove(3, {120, 90});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Measured from the last frame's position: (120, 90) - (100, 100) = (20, -10), not just the last
  // move's (10, -5).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, -10)) << "moves within a frame add up";
  Input::InjectTouchUp(3, {121, 90});
  Frame();
  // The release also shifts the finger by a pixel, yet the phase is Ended, not Moved. The ended
  // touch stays readable for this one frame.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(121, 90));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AQuickTapStillBeginsBeforeItEnds) {
  Input::InjectTouchDown(0, {5, 5});
  Input::InjectTouchUp(0, {6, 5});
  // Both events are already queued here. The frame reports only the start and the end waits for
  // the next one, so code that looks for Began cannot miss the tap.
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ForgottenTouchesStayGoneUntilTheFingerLandsAgain) {
  Input::InjectTouchDown(0, {10, 10});
  Input::InjectTouchDown(1, {50, 10});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // Takes effect at once, without a frame in between.
  Input::ResetTouches();
  EXPECT_EQ(Input::touchCount(), 0);
  Input::InjectTouchMove(0, {20, 10});
  Input::InjectTouchUp(1, {50, 10});
  Frame();
  EXPECT_EQ(Input::touchCount(), 0) << "the rest of a forgotten contact is ignored";
  Input::InjectTouchDown(1, {60, 10});
  Frame();
  // Only finger 1 has landed again; finger 0 is still down but stays forgotten.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputTest, SingleTouchModeSeesOnlyTheFirstFinger) {
  Input::SetMultiTouchEnabled(false);
  Input::InjectTouchDown(0, {10, 10});
  Input::InjectTouchDown(1, {50, 10});
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  Input::SetMultiTouchEnabled(true);
  Input::InjectTouchDown(2, {90, 10});
  Frame();
  // Fingers 0 and 2. Finger 1 landed while single-touch mode was on and is not picked up
  // afterwards, or the count would be 3.
  EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputTest, KeysMouseAndWheelPerFrame) {
  Input::InjectKey(Key::W, true);
  Input::InjectMouseMove({30, 700});
  Input::InjectWheel({0, 1});
  Input::InjectWheel({0, 2});
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
  EXPECT_TRUE(Input::GetKey(Key::W));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 700));
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 3));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::W)) << "pressed in one frame only";
  EXPECT_TRUE(Input::GetKey(Key::W));
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 0));
  Input::InjectKey(Key::W, false);
  // Pressed and released before the frame runs, so the press shows only in GetKeyDown; GetKey
  // gives the state at the end, which is up.
  Input::InjectKey(Key::A, true);
  Input::InjectKey(Key::A, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_TRUE(Input::GetKeyDown(Key::A)) << "a press and release within a frame still counts";
  EXPECT_FALSE(Input::GetKey(Key::A));
}

TEST_F(InputTest, ButtonActionFiresOncePerPressWhileEnabled) {
  ButtonAction pause("TogglePause", "<Keyboard>/space");
  ASSERT_TRUE(pause.bindingValid());
  int performed = 0;
  pause.AddPerformed([&] { ++performed; });
  Input::InjectKey(Key::Space, true);
  Frame();
  EXPECT_EQ(performed, 0) << "actions start disabled";
  // Space is still held from the press made while disabled. This release and the new press below
  // fall into one frame and must count as a single press.
  Input::InjectKey(Key::Space, false);
  pause.Enable();
  Input::InjectKey(Key::Space, true);
  Frame();
  Frame();  // held: no repeat
  EXPECT_EQ(performed, 1);
  Input::InjectKey(Key::Space, false);
  Frame();
  pause.Disable();
  Input::InjectKey(Key::Space, true);
  Frame();
  EXPECT_EQ(performed, 1);

  // Must exist before the action is built, or a message logged during construction would be
  // missed.
  LogCapture log;
  ButtonAction bad("Jump", "<Gamepad>/buttonSouth");
  EXPECT_FALSE(bad.bindingValid());
  EXPECT_TRUE(log.Contains("unknown binding '<Gamepad>/buttonSouth'"));
}

TEST_F(InputTest, KeyNamesOfBindings) {
  struct Case {
    const char* name;
    Key key;
  } cases[] = {{"space", Key::Space}, {"a", Key::A}, {"Z", Key::Z}, {"1", Key::Digit1}, {"f12", Key::F12},
               {"leftShift", Key::LeftShift}, {"upArrow", Key::Up}, {"f13", Key::None}, {"", Key::None}};
  // Letters are accepted in either case, and a name without a key, such as f13, gives Key::None.
  for (auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

TEST_F(InputTest, TapOnWorldObjectIsPressReleaseClickExit) {
  auto* piece = GameObject::Create("Leader");
  piece->AddComponent<Clickable>();
  worldTarget = piece;
  Tap({900, 300});
  EXPECT_EQ(g_events, (Events{"Leader.down", "Leader.up", "Leader.click", "Leader.exit"}));
  // The world was asked with a ray from the main camera through the touch.
  EXPECT_GT(worldQueries, 0);
  // Any point along the ray projects to the same pixel, so the distance 5 is arbitrary; the
  // tolerance absorbs rounding.
  glm::vec3 s = Camera::main()->WorldToScreenPoint(lastRay.GetPoint(5));
  EXPECT_NEAR(s.x, 900, 0.05);
  EXPECT_NEAR(s.y, 300, 0.05);
}

TEST_F(InputTest, InterfaceTakesThePointerBeforeTheWorld) {
  auto* piece = GameObject::Create("Leader");
  piece->AddComponent<Clickable>();
  worldTarget = piece;
  auto* button = GameObject::Create("Button");
  button->AddComponent<Clickable>();
  uiPanel = button;
  // The world target lies under this point too, so the absence of Leader events shows that the
  // interface wins.
  Tap({100, 300});
  EXPECT_EQ(g_events, (Events{"Button.down", "Button.up", "Button.click", "Button.exit"}));
  EXPECT_TRUE(PointerRouter::IsPointerOverUi({100, 300}));
  EXPECT_FALSE(PointerRouter::IsPointerOverUi({1000, 300}));

  // A panel that handles nothing still swallows the pointer.
  g_events.clear();
  uiPanel = GameObject::Create("ControlServiceInputBlocker");
  Tap({100, 300});
  EXPECT_TRUE(g_events.empty());
  Tap({1000, 300});
  EXPECT_EQ(g_events, (Events{"Leader.down", "Leader.up", "Leader.click", "Leader.exit"}));
}

TEST_F(InputTest, EventsBubbleToTheNearestHandlingParent) {
  auto* piece = GameObject::Create("Leader");
  piece->AddComponent<Clickable>();
  auto* mesh = GameObject::Create("Body", piece);
  worldTarget = mesh;  // the collider sits on a child without handlers
  Tap({900, 300});
  EXPECT_EQ(g_events, (Events{"Leader.down", "Leader.up", "Leader.click", "Leader.exit"}));
}

TEST_F(InputTest, DragPastTheThresholdIsNoClick) {
  auto* piece = GameObject::Create("Leader");
  auto* c = piece->AddComponent<Clickable>();
  worldTarget = piece;
  struct Case {
    float move;
    bool drags;
  } cases[] = {{5, false}, {10, false}, {10.5f, true}, {16, true}};  // strictly beyond 10 px
  for (auto& k : cases) {
    g_events.clear();
    Input::InjectTouchDown(0, {900, 300});
    Frame();
    // The world target lies under every ray, so the release is still over the same object and only
    // the distance moved can suppress the click.
    Input::InjectTouchMove(0, {900 + k.move, 300});
    Frame();
    Input::InjectTouchUp(0, {900 + k.move, 300});
    Frame();
    bool dragged = std::count(g_events.begin(), g_events.end(), "Leader.drag") > 0;
    bool clicked = std::count(g_events.begin(), g_events.end(), "Leader.click") > 0;
    EXPECT_EQ(dragged, k.drags) << k.move;
    EXPECT_EQ(clicked, !k.drags) << k.move;
    if (k.drags) {
      EXPECT_EQ(c->lastDrag.pressPosition, glm::vec2(900, 300));
    }
  }
}

// A piece that keeps a threshold of its own, as the map's pieces do: it hears drags from
// the engine's 10 px on and decides with the same rule at its 15 px.
class OwnThresholdPiece : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
 public:
  float threshold = 15;
  bool dragging = false;
  int taps = 0;
  void OnPointerDown(const PointerEvent&) override { dragging = false; }
  void OnDrag(const PointerEvent& e) override {
    // Once set, the flag stays until the next press, so a finger that returns to its start is
    // still dragging.
    if (!dragging && DragRule::IsDrag(e.pressPosition, e.position, threshold)) dragging = true;
  }
  void OnPointerUp(const PointerEvent&) override {
    // Counted on release rather than on click: moves between 10 and 15 px are drags to the engine,
    // which then sends no click, but taps to this piece.
    if (!dragging) ++taps;
  }
};

TEST_F(InputTest, APieceWithItsOwnThresholdTapsAtItAndDragsBeyondIt) {
  auto* piece = GameObject::Create("Leader")->AddComponent<OwnThresholdPiece>();
  worldTarget = piece->gameObject();
  struct Case {
    glm::vec2 move;
    bool drags;
  } cases[] = {{{15, 0}, false}, {{16, 0}, true}, {{9, 12}, false}, {{0, -16}, true}};
  // Distance is measured in a straight line: (9, 12) is sqrt(81 + 144) = 15, exactly the threshold
  // and so a tap, though its parts add up to 21.
  for (auto& k : cases) {
    // The count runs on over all cases, so each one compares against its own start.
    const int tapsBefore = piece->taps;
    Input::InjectTouchDown(0, {900, 300});
    Frame();
    Input::InjectTouchMove(0, glm::vec2(900, 300) + k.move);
    Frame();
    Input::InjectTouchUp(0, glm::vec2(900, 300) + k.move);
    Frame();
    EXPECT_EQ(piece->dragging, k.drags) << k.move.x << "," << k.move.y;
    EXPECT_EQ(piece->taps - tapsBefore, k.drags ? 0 : 1) << k.move.x << "," << k.move.y;
  }
}

TEST_F(InputTest, ReleaseOverAnotherObjectIsNoClickAndMouseHovers) {
  auto* a = GameObject::Create("A");
  a->AddComponent<Clickable>();
  auto* b = GameObject::Create("B");
  b->AddComponent<Clickable>();
  worldTarget = a;
  // Replaces the fixture's phone-like setup, since only a mouse keeps hovering after its button is
  // released.
  Input::SetDevices(false, true, true);
  Input::InjectMouseMove({900, 300});
  Input::InjectMouseButton(MouseButton::Left, true);
  Frame();
  worldTarget = b;
  Input::InjectMouseButton(MouseButton::Left, false);
  Frame();
  // The pointer is already over B in the release frame, so A gets its exit before its up.
  EXPECT_EQ(g_events, (Events{"A.down", "A.exit", "A.up"})) << "up goes to the pressed object, no click";
  // No mouse input follows, yet B must hear an exit: what lies under a resting mouse is looked up
  // again each frame.
  worldTarget = nullptr;
  Frame();
  EXPECT_EQ(g_events.back(), "B.exit") << "the mouse left B";
}

TEST_F(InputTest, DestroyedPressTargetGetsNothingMore) {
  auto* piece = GameObject::Create("Leader");
  piece->AddComponent<Clickable>();
  worldTarget = piece;
  Input::InjectTouchDown(0, {900, 300});
  Frame();
  Scene::Destroy(piece);
  // Runs a frame between destruction and release; neither then nor at the release may an exit, up
  // or click arrive.
  Frame();
  Input::InjectTouchUp(0, {900, 300});
  Frame();
  EXPECT_EQ(g_events, (Events{"Leader.down"}));
}

TEST_F(InputTest, DevicePresenceIsWhatTheBackendSays) {
  // SetUp has already declared a phone-like device, so the defaults show only after another reset.
  ResetStatics();  // a desktop until the backend says otherwise
  EXPECT_TRUE(Input::mousePresent());
  EXPECT_TRUE(Input::keyboardPresent());
  EXPECT_FALSE(Input::touchscreenPresent());
  Input::SetDevices(true, false, false, true);
  EXPECT_TRUE(Input::touchscreenPresent());
  EXPECT_FALSE(Input::mousePresent());
  EXPECT_TRUE(Input::isMobilePlatform());
}

}  // namespace
