#pragma once
// Input state for the current frame: touches, mouse, wheel, keys and devices.
//
// Positions are screen pixels, origin bottom-left, y up (as Camera's screen points).
// The display backend (or a test) queues raw events through the Inject* calls at any time;
// Input::BeginFrame, run first in the frame's Input phase, folds the queue into this
// frame's state, so every reader in one frame sees the same touches and key presses.
//
// Touch phases: Began in the frame a finger lands, Moved in frames where it moved,
// Stationary in frames where it did not, Ended (or Canceled) in the frame after it lifted,
// after which it is gone. A finger that lands and lifts within one frame still reads as
// Began in that frame and Ended in the next.
#include <cstdint>
#include <span>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
  bool active() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

enum class Key : std::uint16_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Enter, Escape, Tab, Backspace, Delete,
  Left, Right, Up, Down, PageUp, PageDown, Home, End,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash,
  Count
};

// "space", "a", "escape", "leftShift", "f1", ... (the names bindings use); None if unknown.
Key KeyFromName(std::string_view name);

class Input {
 public:
  // --- reading (game code) --------------------------------------------------------
  static int touchCount();  // touches of this frame, Ended ones included
  static const Touch& GetTouch(int index);
  static std::span<const Touch> touches();
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);  // off: only the first finger is seen

  static glm::vec2 mousePosition();
  static glm::vec2 mouseScrollDelta();  // this frame's wheel; y > 0 is away from the user
  // The pointer is over the window: false until the platform says it entered, so a run
  // with no pointer at all (headless, offscreen) never sees one resting at (0, 0).
  static bool mouseInWindow();
  static bool GetMouseButton(MouseButton button);      // held
  static bool GetMouseButtonDown(MouseButton button);  // pressed this frame
  static bool GetMouseButtonUp(MouseButton button);    // released this frame

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool anyKey();

  static bool touchscreenPresent();
  static bool mousePresent();
  static bool keyboardPresent();
  static bool isMobilePlatform();

  // Forgets the touches in progress: they vanish now, and the rest of each of those
  // fingers' contact (moves and the lift) is ignored; a new landing is seen again.
  static void ResetTouches();

  // --- feeding (display backend, tests) ---------------------------------------------
  static void InjectKey(Key key, bool down);
  static void InjectMouseMove(glm::vec2 position);
  static void InjectMouseButton(MouseButton button, bool down);
  static void InjectMouseFocus(bool inWindow);
  static void InjectWheel(glm::vec2 delta);
  static void InjectTouchDown(int fingerId, glm::vec2 position);
  static void InjectTouchMove(int fingerId, glm::vec2 position);
  static void InjectTouchUp(int fingerId, glm::vec2 position, bool canceled = false);
  static void SetDevices(bool touchscreen, bool mouse, bool keyboard, bool mobile = false);

  // The Input phase's first step: applies the queued events to this frame's state and
  // fires the button actions. Installed as a frame hook by Input::Install.
  static void BeginFrame();
  // Registers BeginFrame (and the pointer routing after it) as the first Input hooks.
  // Safe to call more than once.
  static void Install();
};

}  // namespace engine
