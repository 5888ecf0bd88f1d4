/*
 * Collects raw device events in a queue and turns them, once per frame, into a snapshot that game
 * code reads. The Inject calls append to the queue in InputState; BeginFrame ages last frame's
 * touches, clears the one-frame flags, feeds the queued events in order to Apply, then dispatches
 * the button actions. An injected event therefore stays invisible to the readers until the next
 * BeginFrame. Install hooks BeginFrame ahead of PointerRouter::Route, which needs the fresh
 * touches and mouse edges; hooks of one phase run in the order they were added.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/input/ButtonAction.h"
#include "engine/input/PointerRouter.h"
#include "engine/loop/FrameLoop.h"

namespace engine {
namespace {

enum class EventKind : std::uint8_t { Key, MouseMove, MouseButton, MouseFocus, Wheel, TouchDown, TouchMove, TouchUp };
struct RawEvent {
  EventKind kind;
  int code = 0;  // key, button or finger
  // Doubles as a flag for two other kinds: pointer inside the window for MouseFocus, contact
  // canceled for TouchUp.
  bool down = false;
  glm::vec2 value{0.0f};
};

constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

struct PendingLift {
  glm::vec2 position;
  bool canceled;
};

struct InputState {
  std::vector<RawEvent> queue;
  std::vector<Touch> touches;
  // While a finger is in here its touch keeps the phase Began, whatever moves or lift follow in
  // the same batch of events.
  std::set<int> beganThisFrame;
  std::map<int, PendingLift> pendingLifts;  // lifted in the frame they landed
  std::set<int> forgotten;                  // fingers whose contact is ignored until they land again
  bool multiTouch = true;
  // held lasts from press to release; down and up are edges that BeginFrame clears, and both are
  // set when a key goes down and up within one frame.
  std::bitset<kKeys> held, down, up;
  std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
  glm::vec2 mouse{0.0f}, wheel{0.0f};
  bool mouseInWindow = false;  // no pointer until the platform reports one over the window
  bool touchscreen = false, mousePresent = true, keyboard = true, mobile = false;
};
StaticState<InputState> g_input(10);

Touch* FindTouch(InputState& s, int finger) {
  for (auto& t : s.touches)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void Apply(InputState& s, const RawEvent& e) {
  switch (e.kind) {
    case EventKind::Key: {
      // A negative code becomes a huge unsigned value here, so the range test below rejects it
      // along with Key::None and anything past the last key.
      auto k = static_cast<std::size_t>(e.code);
      if (k == 0 || k >= kKeys) return;
      if (e.down && !s.held[k]) {
        s.down[k] = true;
        s.held[k] = true;
      } else if (!e.down && s.held[k]) {
        s.up[k] = true;
        s.held[k] = false;
      }
      return;
    }
    case EventKind::MouseMove:
      s.mouse = e.value;
      return;
    case EventKind::MouseFocus:
      s.mouseInWindow = e.down;
      return;
    case EventKind::MouseButton: {
      auto b = static_cast<std::size_t>(e.code);
      if (b >= 3) return;
      if (e.down && !s.mouseHeld[b]) {
        s.mouseDown[b] = true;
        s.mouseHeld[b] = true;
      } else if (!e.down && s.mouseHeld[b]) {
        s.mouseUp[b] = true;
        s.mouseHeld[b] = false;
      }
      return;
    }
    case EventKind::Wheel:
      s.wheel += e.value;
      return;
    case EventKind::TouchDown: {
      s.forgotten.erase(e.code);
      s.pendingLifts.erase(e.code);
      // Removes an older touch with the same finger id, active or ended, so that ids stay unique
      // in the list and FindTouch has one match.
      std::erase_if(s.touches, [&](const Touch& t) { return t.fingerId == e.code; });
      // Only active touches block a landing: one that already reads Ended in this frame does not
      // stop a new finger in single-touch mode.
      if (!s.multiTouch && std::any_of(s.touches.begin(), s.touches.end(), [](const Touch& t) { return t.active(); })) {
        s.forgotten.insert(e.code);  // single-touch mode: a second finger is not seen
        return;
      }
      s.touches.push_back({e.code, TouchPhase::Began, e.value, glm::vec2(0.0f)});
      s.beganThisFrame.insert(e.code);
      return;
    }
    case EventKind::TouchMove: {
      if (s.forgotten.count(e.code)) return;
      Touch* t = FindTouch(s, e.code);
      if (!t || !t->active()) return;
      if (s.beganThisFrame.count(e.code)) {
        t->position = e.value;  // still its first frame: it lands where it is now
        return;
      }
      // Movement adds up over several moves in one frame: from x 10 to 14 and then 20, the delta
      // grows from 4 to 10.
      t->deltaPosition += e.value - t->position;
      t->position = e.value;
      t->phase = TouchPhase::Moved;
      return;
    }
    case EventKind::TouchUp: {
      if (s.forgotten.erase(e.code)) return;
      Touch* t = FindTouch(s, e.code);
      if (!t || !t->active()) return;
      // The touch must still read as Began this frame, so the lift is parked for the next
      // BeginFrame to apply.
      if (s.beganThisFrame.count(e.code)) {
        t->position = e.value;
        s.pendingLifts[e.code] = {e.value, e.down};
        return;
      }
      t->deltaPosition += e.value - t->position;
      t->position = e.value;
      t->phase = e.down ? TouchPhase::Canceled : TouchPhase::Ended;
      return;
    }
  }
}

}  // namespace

Key KeyFromName(std::string_view name) {
  std::string n;
  for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Relies on the letters being consecutive enumerators: "C" is lowered to "c" and gives Key::A +
  // 2. A lone "f" also ends here, before the function-key branch.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<Key>(int(Key::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return static_cast<Key>(int(Key::Digit0) + (n[0] - '0'));
  // Takes each longer name that starts with f, so a table entry with that initial would never be
  // reached; "f12" builds 1, then 12, and gives Key::F1 + 11.
  if (n.size() >= 2 && n[0] == 'f') {
    int f = 0;
    for (std::size_t i = 1; i < n.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(n[i]))) return Key::None;
      f = f * 10 + (n[i] - '0');
    }
    return f >= 1 && f <= 12 ? static_cast<Key>(int(Key::F1) + f - 1) : Key::None;
  }
  static const std::map<std::string, Key, std::less<>> names = {
      {"space", Key::Space},         {"enter", Key::Enter},         {"escape", Key::Escape},
      {"tab", Key::Tab},             {"backspace", Key::Backspace}, {"delete", Key::Delete},
      {"leftarrow", Key::Left},      {"rightarrow", Key::Right},    {"uparrow", Key::Up},
      {"downarrow", Key::Down},      {"pageup", Key::PageUp},       {"pagedown", Key::PageDown},
      {"home", Key::Home},           {"end", Key::End},             {"leftshift", Key::LeftShift},
      {"rightshift", Key::RightShift}, {"leftctrl", Key::LeftCtrl}, {"rightctrl", Key::RightCtrl},
      {"leftalt", Key::LeftAlt},     {"rightalt", Key::RightAlt},   {"minus", Key::Minus},
      {"equals", Key::Equals},       {"comma", Key::Comma},         {"period", Key::Period},
      {"slash", Key::Slash}};
  auto it = names.find(n);
  return it == names.end() ? Key::None : it->second;
}

int Input::touchCount() { return static_cast<int>(g_input->touches.size()); }
const Touch& Input::GetTouch(int index) {
  static const Touch none{};
  auto& t = g_input->touches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(index)] : none;
}
// The span views the live list, which BeginFrame and ResetTouches change, so it must not be kept
// across frames.
std::span<const Touch> Input::touches() { return g_input->touches; }
bool Input::multiTouchEnabled() { return g_input->multiTouch; }
// Consulted only when a finger lands: switching it off leaves the touches already in progress
// alive.
void Input::SetMultiTouchEnabled(bool enabled) { g_input->multiTouch = enabled; }

glm::vec2 Input::mousePosition() { return g_input->mouse; }
glm::vec2 Input::mouseScrollDelta() { return g_input->wheel; }
bool Input::mouseInWindow() { return g_input->mouseInWindow; }
bool Input::GetMouseButton(MouseButton b) { return g_input->mouseHeld[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonDown(MouseButton b) { return g_input->mouseDown[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonUp(MouseButton b) { return g_input->mouseUp[static_cast<std::size_t>(b)]; }

bool Input::GetKey(Key key) { return key != Key::None && key < Key::Count && g_input->held[std::size_t(key)]; }
bool Input::GetKeyDown(Key key) { return key != Key::None && key < Key::Count && g_input->down[std::size_t(key)]; }
bool Input::GetKeyUp(Key key) { return key != Key::None && key < Key::Count && g_input->up[std::size_t(key)]; }
bool Input::anyKey() {
  auto& s = *g_input;
  return s.held.any() || s.mouseHeld[0] || s.mouseHeld[1] || s.mouseHeld[2];
}

bool Input::touchscreenPresent() { return g_input->touchscreen; }
bool Input::mousePresent() { return g_input->mousePresent; }
bool Input::keyboardPresent() { return g_input->keyboard; }
bool Input::isMobilePlatform() { return g_input->mobile; }

void Input::ResetTouches() {
  auto& s = *g_input;
  for (auto& t : s.touches)
    if (t.active()) s.forgotten.insert(t.fingerId);
  s.touches.clear();
  s.pendingLifts.clear();
  s.beganThisFrame.clear();
  PointerRouter::ForgetTouches();
}

void Input::InjectKey(Key key, bool down) { g_input->queue.push_back({EventKind::Key, int(key), down, {}}); }
void Input::InjectMouseMove(glm::vec2 p) { g_input->queue.push_back({EventKind::MouseMove, 0, false, p}); }
void Input::InjectMouseButton(MouseButton b, bool down) {
  g_input->queue.push_back({EventKind::MouseButton, int(b), down, {}});
}
void Input::InjectMouseFocus(bool inWindow) { g_input->queue.push_back({EventKind::MouseFocus, 0, inWindow, {}}); }
void Input::InjectWheel(glm::vec2 d) { g_input->queue.push_back({EventKind::Wheel, 0, false, d}); }
void Input::InjectTouchDown(int finger, glm::vec2 p) { g_input->queue.push_back({EventKind::TouchDown, finger, false, p}); }
void Input::InjectTouchMove(int finger, glm::vec2 p) { g_input->queue.push_back({EventKind::TouchMove, finger, false, p}); }
void Input::InjectTouchUp(int finger, glm::vec2 p, bool canceled) {
  g_input->queue.push_back({EventKind::TouchUp, finger, canceled, p});
}
void Input::SetDevices(bool touchscreen, bool mouse, bool keyboard, bool mobile) {
  auto& s = *g_input;
  s.touchscreen = touchscreen;
  s.mousePresent = mouse;
  s.keyboard = keyboard;
  s.mobile = mobile;
}

void Input::BeginFrame() {
  auto& s = *g_input;
  // Drops the touches that read Ended or Canceled last frame. This must come before the parked
  // lifts are applied, or those touches would vanish before a reader saw them end.
  std::erase_if(s.touches, [](const Touch& t) { return !t.active(); });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  // Cleared before the queue is applied, so a move of a finger that landed last frame counts as
  // Moved with a delta.
  s.beganThisFrame.clear();
  for (auto& [finger, lift] : s.pendingLifts)
    if (Touch* t = FindTouch(s, finger)) {
      t->position = lift.position;
      t->phase = lift.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    }
  s.pendingLifts.clear();
  s.down.reset();
  s.up.reset();
  s.mouseDown = {};
  s.mouseUp = {};
  s.wheel = glm::vec2(0.0f);
  // The batch is detached before anything runs, so events injected from a button action stay
  // queued for the next frame.
  auto queue = std::move(s.queue);
  s.queue.clear();
  for (auto& e : queue) Apply(s, e);
  ButtonAction::DispatchAll();
}

void Input::Install() {
  // A second pair of hooks would run BeginFrame twice per frame, and the second run would clear
  // the edges the first had just set.
  static bool installed = false;
  if (installed) return;
  installed = true;
  FrameLoop::AddHook(LoopPhase::Input, [] { Input::BeginFrame(); });
  FrameLoop::AddHook(LoopPhase::Input, [] { PointerRouter::Route(); });
}

}  // namespace engine
