/*
 * Turns the mouse's left button and the touches of the current frame into handler calls on scene
 * objects. Route runs the mouse first and then the touches, keeping a PointerState per pointer in
 * g_router under the finger id, or -1 for the mouse. Raycast supplies the hit, Press looks up and
 * stores the handlers for it, and Move and Release work from that stored press, so a gesture
 * belongs to the object where it began. Send delivers an event to the matching components of one
 * object. Input must already be updated for the frame.
 */
#include "engine/input/PointerRouter.h"

#include <exception>
#include <map>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/input/DragRule.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Kept from frame to frame. Scene objects are stored as handles and read back through get() with a
// null test, because handlers may destroy them between two events.
struct PointerState {
  bool pressed = false;
  glm::vec2 pressPosition{0.0f}, lastPosition{0.0f};
  Handle<GameObject> pressHit;      // what was under the pointer at the press
  Handle<GameObject> pressHandler;  // the object that received PointerDown (or the click handler)
  Handle<GameObject> clickHandler;
  Handle<GameObject> dragHandler;
  Handle<GameObject> hovered;       // the enter handler the pointer is over
  bool pressOverUi = false;
  bool dragging = false;
};

struct RouterState {
  std::map<int, PointerState> pointers;
};
StaticState<RouterState> g_router(10);

// Slots are wiring and survive ResetStatics.
PointerRouter::UiRaycaster& UiSlot() {
  static auto& s = *new PointerRouter::UiRaycaster;
  return s;
}
WorldPointerTarget::Lookup& WorldSlot() {
  static auto& s = *new WorldPointerTarget::Lookup;
  return s;
}

struct Hit {
  GameObject* object = nullptr;
  bool ui = false;
};

// A hit on the interface ends the search; an empty Hit means nothing was found, or there is no
// main camera or lookup to ask.
Hit Raycast(glm::vec2 position) {
  if (auto& ui = UiSlot())
    if (GameObject* o = ui(position)) return {o, true};
  Camera* cam = Camera::main();
  if (!cam || !WorldPointerTarget::hasLookup()) return {};
  Ray ray = cam->ScreenPointToRay(position);
  return {WorldPointerTarget::Find(ray, cam->farClipPlane - cam->nearClipPlane, cam->cullingMask), false};
}

template <class H>
bool Handles(const GameObject* o) {
  for (auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The nearest object from `start` upwards with a live component implementing H.
template <class H>
GameObject* FindHandler(GameObject* start) {
  for (GameObject* o = start; o; o = o->parent())
    if (o->activeInHierarchy() && !o->IsDestroyRequested() && Handles<H>(o)) return o;
  return nullptr;
}

template <class H, class F>
void Send(GameObject* target, const PointerEvent& e, F&& call) {
  if (!target) return;
  // Handlers may destroy or add components: collect first.
  std::vector<Handle<Component>> receivers;
  for (auto& c : target->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) receivers.emplace_back(c.get());
  // Each receiver is checked again just before its call, since an earlier one may have destroyed
  // or disabled it. A standard exception is logged and the remaining receivers still get the
  // event.
  for (auto& h : receivers) {
    Component* c = h.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      call(*dynamic_cast<H*>(c), e);
    } catch (const std::exception& ex) {
      Log::Error(c->TypeName() + " on '" + c->gameObject()->name() + "' failed in a pointer event: " + ex.what());
    }
  }
}

PointerEvent MakeEvent(int id, const PointerState& s, glm::vec2 position, const Hit& hit) {
  PointerEvent e;
  e.pointerId = id;
  e.position = position;
  e.pressPosition = s.pressPosition;
  e.delta = position - s.lastPosition;
  e.dragging = s.dragging;
  e.pressObject = s.pressHandler.get();
  e.hitObject = hit.object;
  e.overUi = hit.ui;
  return e;
}

// Exit is sent before enter: going from A to B, each handling both events, A gets its exit, B its
// enter, and B is remembered.
void UpdateHover(int id, PointerState& s, glm::vec2 position, const Hit& hit) {
  GameObject* now = hit.object ? FindHandler<PointerEnterHandler>(hit.object) : nullptr;
  GameObject* exitNow = hit.object ? FindHandler<PointerExitHandler>(hit.object) : nullptr;
  GameObject* before = s.hovered.get();
  if (before == now && before == exitNow) return;
  if (before && before != exitNow) {
    Send<PointerExitHandler>(FindHandler<PointerExitHandler>(before), MakeEvent(id, s, position, hit),
                             [](PointerExitHandler& h, const PointerEvent& e) { h.OnPointerExit(e); });
  }
  if (now && now != before)
    Send<PointerEnterHandler>(now, MakeEvent(id, s, position, hit),
                              [](PointerEnterHandler& h, const PointerEvent& e) { h.OnPointerEnter(e); });
  // Remember the object that will get the exit: an exit-only handler counts as hovered too.
  s.hovered = exitNow ? exitNow : now;
}

void ClearHover(int id, PointerState& s, glm::vec2 position) {
  if (GameObject* before = s.hovered.get())
    Send<PointerExitHandler>(FindHandler<PointerExitHandler>(before), MakeEvent(id, s, position, {}),
                             [](PointerExitHandler& h, const PointerEvent& e) { h.OnPointerExit(e); });
  s.hovered.Reset();
}

void Press(int id, PointerState& s, glm::vec2 position, const Hit& hit) {
  s.pressed = true;
  s.dragging = false;
  s.pressPosition = s.lastPosition = position;
  s.pressHit = hit.object;
  s.pressOverUi = hit.ui;
  // The handlers are resolved and stored before PointerDown is sent, as that call may change the
  // hierarchy they are found in.
  GameObject* down = hit.object ? FindHandler<PointerDownHandler>(hit.object) : nullptr;
  GameObject* click = hit.object ? FindHandler<PointerClickHandler>(hit.object) : nullptr;
  s.clickHandler = click;
  s.pressHandler = down ? down : click;
  GameObject* drag = hit.object ? FindHandler<DragHandler>(hit.object) : nullptr;
  // An object that handles BeginDrag but not Drag can still start a drag; the Drag events then
  // find no receiver on it.
  if (!drag && hit.object) drag = FindHandler<BeginDragHandler>(hit.object);
  s.dragHandler = drag;
  Send<PointerDownHandler>(down, MakeEvent(id, s, position, hit),
                           [](PointerDownHandler& h, const PointerEvent& e) { h.OnPointerDown(e); });
}

void Move(int id, PointerState& s, glm::vec2 position) {
  if (!s.pressed || position == s.lastPosition) {
    s.lastPosition = position;
    return;
  }
  // No new raycast is made here: move events carry the object hit at the press, even when the
  // pointer is over something else by now.
  Hit now{s.pressHit.get(), s.pressOverUi};
  // The distance counts from the press point, and once set, dragging stays on even if the pointer
  // comes back. With no drag handler it never turns on, so a long move can still end in a click.
  if (!s.dragging && s.dragHandler && DragRule::IsDrag(s.pressPosition, position)) {
    s.dragging = true;
    s.clickHandler.Reset();  // a drag is never a click
    GameObject* start = s.pressHit.get();
    Send<BeginDragHandler>(start ? FindHandler<BeginDragHandler>(start) : nullptr, MakeEvent(id, s, position, now),
                           [](BeginDragHandler& h, const PointerEvent& e) { h.OnBeginDrag(e); });
  }
  if (s.dragging)
    Send<DragHandler>(s.dragHandler.get(), MakeEvent(id, s, position, now),
                      [](DragHandler& h, const PointerEvent& e) { h.OnDrag(e); });
  s.lastPosition = position;
}

void Release(int id, PointerState& s, glm::vec2 position, const Hit& hit, bool canceled) {
  GameObject* start = s.pressHit.get();
  PointerEvent e = MakeEvent(id, s, position, hit);
  Send<PointerUpHandler>(start ? FindHandler<PointerUpHandler>(start) : nullptr, e,
                         [](PointerUpHandler& h, const PointerEvent& ev) { h.OnPointerUp(ev); });
  GameObject* clickNow = hit.object ? FindHandler<PointerClickHandler>(hit.object) : nullptr;
  // The null test matters because a null clickNow and an empty clickHandler would otherwise
  // compare equal. A canceled touch gets no click, but PointerUp and the end of a drag are still
  // sent.
  if (!canceled && !s.dragging && clickNow && clickNow == s.clickHandler.get())
    Send<PointerClickHandler>(clickNow, e, [](PointerClickHandler& h, const PointerEvent& ev) { h.OnPointerClick(ev); });
  if (s.dragging)
    Send<EndDragHandler>(start ? FindHandler<EndDragHandler>(start) : nullptr, e,
                         [](EndDragHandler& h, const PointerEvent& ev) { h.OnEndDrag(ev); });
  s.pressed = false;
  s.dragging = false;
  s.pressHit.Reset();
  s.pressHandler.Reset();
  s.clickHandler.Reset();
  s.dragHandler.Reset();
  s.lastPosition = position;
}

void RouteMouse() {
  auto& s = g_router->pointers[-1];
  glm::vec2 pos = Input::mousePosition();
  const bool present = Input::mousePresent();
  bool down = Input::GetMouseButtonDown(MouseButton::Left), up = Input::GetMouseButtonUp(MouseButton::Left);
  bool held = Input::GetMouseButton(MouseButton::Left);
  // What is under the pointer, looked up before any handler runs, and only when a hover, a
  // press or a release will read it: with no mouse a frame casts no ray.
  Hit hit = present || down || s.pressed ? Raycast(pos) : Hit{};
  if (present) UpdateHover(-1, s, pos, hit);
  Move(-1, s, pos);
  // The three tests cover several edges in one frame. Pressed before, then up and down: the old
  // press is released here and a new one starts and stays. Not pressed before, then down and up:
  // the press below is released again at once, so a quick tap can still click.
  if (s.pressed && up) Release(-1, s, pos, hit, false);
  if (down) Press(-1, s, pos, hit);
  if (s.pressed && !held) Release(-1, s, pos, hit, false);  // pressed and released within the frame
}

void RouteTouches() {
  for (const Touch& t : Input::touches()) {
    auto& s = g_router->pointers[t.fingerId];
    switch (t.phase) {
      case TouchPhase::Began: {
        Hit hit = Raycast(t.position);
        UpdateHover(t.fingerId, s, t.position, hit);
        Press(t.fingerId, s, t.position, hit);
        break;
      }
      case TouchPhase::Moved:
        Move(t.fingerId, s, t.position);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        // A finger whose landing was not routed, for example while enabled was false, has no press
        // and ends without events.
        if (!s.pressed) break;
        // The lift may carry movement of its own: this can begin a drag in the last frame, which
        // then rules out the click.
        Move(t.fingerId, s, t.position);
        Hit hit = Raycast(t.position);
        Release(t.fingerId, s, t.position, hit, t.phase == TouchPhase::Canceled);
        ClearHover(t.fingerId, s, t.position);
        // Must stay last, since s refers to the entry being erased.
        g_router->pointers.erase(t.fingerId);
        break;
      }
    }
  }
}

}  // namespace

bool PointerRouter::enabled = true;
namespace {
const bool kEnabledResets = RegisterResetToInitial(PointerRouter::enabled);
}

void WorldPointerTarget::SetLookup(Lookup lookup) { WorldSlot() = std::move(lookup); }
bool WorldPointerTarget::hasLookup() { return static_cast<bool>(WorldSlot()); }
GameObject* WorldPointerTarget::Find(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
  auto& f = WorldSlot();
  return f ? f(ray, maxDistance, layerMask) : nullptr;
}

void PointerRouter::SetUiRaycaster(UiRaycaster raycaster) { UiSlot() = std::move(raycaster); }

// Runs a fresh hit test and does not depend on enabled or on a pointer being there.
bool PointerRouter::IsPointerOverUi(glm::vec2 screenPosition) {
  auto& ui = UiSlot();
  return ui && ui(screenPosition) != nullptr;
}

void PointerRouter::Route() {
  // Pointer states stay as they are while routing is off, and no release is sent for a press in
  // progress.
  if (!enabled) return;
  RouteMouse();
  RouteTouches();
}

void PointerRouter::ForgetTouches() {
  // Key -1 is the mouse, whose press must survive the loss of the touches.
  std::erase_if(g_router->pointers, [](const auto& p) { return p.first != -1; });
}

void PointerRouter::Reset() { g_router->pointers.clear(); }

}  // namespace engine
