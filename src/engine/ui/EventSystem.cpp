/*
 * Turns raw pointer reports into hover, press, click, drag, scroll and selection events. Move,
 * down and up reports raycast for the object under the pointer, update the hovered chain and then
 * advance the press or drag, with the state of each pointer kept by id between calls. Handlers run
 * in the middle of these steps and may change the UI, so objects are remembered through handles
 * and state is updated in a deliberate order. The selection is shared by all pointers.
 * PointerLeave ends a pointer's life by dropping its state.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/DragRule.h"
#include "engine/ui/CanvasInternals.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// The component is null when the failing handler is not a Component, as Execute finds it with a
// dynamic_cast.
void detail::LogHandlerFailure(const Component* c, const char* what) {
  std::string who = c ? c->TypeName() + " on '" + c->name() + "'" : std::string("a handler");
  Log::Error("UI event handler " + who + " failed: " + what);
}

namespace {

struct PointerState {
  glm::vec2 position{0}, pressPosition{0};
  bool known = false;
  bool down = false;
  bool pressOnUI = false;
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;
  double clickTime = -1;
  Handle<GameObject> enter, press, rawPress, drag, pressRaycast, lastPress;
  std::vector<Handle<GameObject>> hovered;  // pointerEnter and its ancestors
};

struct EventState {
  // A std::map keeps its elements in place on insertion, so the PointerState references held while
  // handlers run survive a new pointer being added.
  std::map<int, PointerState> pointers;
  Handle<GameObject> selected;
};
StaticState<EventState> g_events;

GameObject* HitObject(glm::vec2 p) {
  auto hits = CanvasInternals::Raycast(p, true);
  return hits.empty() ? nullptr : hits.front()->gameObject();
}

// A snapshot: the handles become plain pointers, null where nothing is held. Deltas stay zero for
// the caller to fill in.
PointerEventData MakeData(int id, const PointerState& s, GameObject* current) {
  PointerEventData d;
  d.pointerId = id;
  d.position = s.position;
  d.pressPosition = s.pressPosition;
  d.pointerEnter = s.enter.get();
  d.pointerPress = s.press.get();
  d.rawPointerPress = s.rawPress.get();
  d.pointerDrag = s.drag.get();
  d.pointerPressRaycast = s.pressRaycast.get();
  d.pointerCurrentRaycast = current;
  d.eligibleForClick = s.eligibleForClick;
  d.dragging = s.dragging;
  d.clickCount = s.clickCount;
  return d;
}

void UpdateHover(int id, PointerState& s, GameObject* hit) {
  // A null enter may also mean that the hovered object was destroyed. If the chain is not empty,
  // go on, so that its surviving ancestors still get their exits.
  if (s.enter.get() == hit && (hit || s.hovered.empty())) return;
  std::vector<GameObject*> chain;
  for (GameObject* o = hit; o; o = o->parent()) chain.push_back(o);
  // Made before s.enter changes, so pointerEnter in these exit and enter events still names the
  // previous object, while pointerCurrentRaycast names the new one.
  PointerEventData d = MakeData(id, s, hit);
  // Exits for what is no longer hovered, innermost first.
  auto old = s.hovered;
  // Objects in both chains hear nothing: moving from A/B/C to A/B/D sends an exit to C and an
  // enter to D, and none to A or B.
  for (auto& h : old) {
    GameObject* o = h.get();
    if (!o || std::find(chain.begin(), chain.end(), o) != chain.end()) continue;
    EventSystem::Execute<IPointerExitHandler>(o, [&d](IPointerExitHandler& x) { x.OnPointerExit(d); });
  }
  // Enters for what is newly hovered, innermost first.
  for (GameObject* o : chain) {
    bool was = std::any_of(old.begin(), old.end(), [o](const Handle<GameObject>& h) { return h.get() == o; });
    if (!was) EventSystem::Execute<IPointerEnterHandler>(o, [&d](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
  }
  s.hovered.clear();
  for (GameObject* o : chain) s.hovered.emplace_back(o);
  s.enter = hit;
}

// Only clears the selection, when the press lands outside the selected object's handler; selecting
// something new is not done here.
void DeselectIfChanged(GameObject* hit) {
  GameObject* handler = EventSystem::FindHandler<ISelectHandler>(hit);
  if (handler != g_events->selected.get()) EventSystem::SetSelected(nullptr);
}

void ProcessDrag(int id, PointerState& s, glm::vec2 delta) {
  GameObject* drag = s.drag.get();
  if (!s.down || !drag) return;
  // Measured from where the press began, not from the last report, so many small moves can add up
  // to a drag.
  if (!s.dragging && DragRule::IsDrag(s.pressPosition, s.position)) {
    PointerEventData d = MakeData(id, s, s.enter.get());
    d.delta = delta;
    EventSystem::Execute<IBeginDragHandler>(drag, [&d](IBeginDragHandler& x) { x.OnBeginDrag(d); });
    s.dragging = true;
  }
  if (!s.dragging) return;
  // For a button inside a scrolling area, the button gets its pointer-up and loses the click while
  // the area drags. When one object handles both, the press is kept and a click can still follow
  // the drag.
  if (GameObject* press = s.press.get(); press && press != drag) {
    // Dragging something else cancels the press.
    PointerEventData d = MakeData(id, s, s.enter.get());
    EventSystem::Execute<IPointerUpHandler>(press, [&d](IPointerUpHandler& x) { x.OnPointerUp(d); });
    s.eligibleForClick = false;
    s.press.Reset();
    s.rawPress.Reset();
  }
  PointerEventData d = MakeData(id, s, s.enter.get());
  d.delta = delta;
  EventSystem::Execute<IDragHandler>(drag, [&d](IDragHandler& x) { x.OnDrag(d); });
}

// Ends a press in the order up, click, end of drag. The data is made once at the start, so these
// handlers still see the press that is cleared below. The last press, its time and the click count
// are kept for counting multiple clicks.
void Release(int id, PointerState& s, GameObject* hit, bool allowClick) {
  PointerEventData d = MakeData(id, s, hit);
  if (GameObject* press = s.press.get()) {
    EventSystem::Execute<IPointerUpHandler>(press, [&d](IPointerUpHandler& x) { x.OnPointerUp(d); });
    // Looked up from the hit, so releasing over another child of the pressed object still counts
    // as a click.
    GameObject* clickHandler = EventSystem::FindHandler<IPointerClickHandler>(hit);
    if (allowClick && s.eligibleForClick && clickHandler == press)
      EventSystem::Execute<IPointerClickHandler>(press, [&d](IPointerClickHandler& x) { x.OnPointerClick(d); });
  }
  if (GameObject* drag = s.drag.get(); drag && s.dragging)
    EventSystem::Execute<IEndDragHandler>(drag, [&d](IEndDragHandler& x) { x.OnEndDrag(d); });
  s.down = false;
  s.eligibleForClick = false;
  s.dragging = false;
  s.press.Reset();
  s.rawPress.Reset();
  s.drag.Reset();
  s.pressRaycast.Reset();
}

}  // namespace

void EventSystem::PointerMove(int pointerId, glm::vec2 pos) {
  PointerState& s = g_events->pointers[pointerId];
  // The first report has no earlier position to compare with, so its delta is zero.
  glm::vec2 delta = s.known ? pos - s.position : glm::vec2(0);
  s.position = pos;
  s.known = true;
  GameObject* hit = HitObject(pos);
  UpdateHover(pointerId, s, hit);
  ProcessDrag(pointerId, s, delta);
}

void EventSystem::PointerDown(int pointerId, glm::vec2 pos) {
  PointerState& s = g_events->pointers[pointerId];
  // A second down without an up ends the earlier press first, at its old position and without a
  // click.
  if (s.down) Release(pointerId, s, HitObject(s.position), false);
  s.position = pos;
  s.known = true;
  GameObject* hit = HitObject(pos);
  UpdateHover(pointerId, s, hit);
  s.down = true;
  s.pressOnUI = hit != nullptr;
  s.pressPosition = pos;
  s.eligibleForClick = true;
  s.dragging = false;
  s.pressRaycast = hit;
  // Runs before the down handlers, so an object that selects itself on press is not deselected
  // again.
  DeselectIfChanged(hit);
  PointerEventData d = MakeData(pointerId, s, hit);
  GameObject* pressed = nullptr;
  for (GameObject* o = hit; o && !pressed; o = o->parent())
    if (Execute<IPointerDownHandler>(o, [&d](IPointerDownHandler& x) { x.OnPointerDown(d); })) pressed = o;
  // An object that handles only clicks still has to become the press, because Release compares its
  // click handler with it.
  if (!pressed) pressed = FindHandler<IPointerClickHandler>(hit);
  double now = Time::unscaledTime();
  // Each press restarts the window: presses on one object at 0.0, 0.2 and 0.4 count 1, 2, 3, and
  // one at 0.8 counts 1 again. Unscaled time keeps this independent of the game's time scale.
  if (pressed && pressed == s.lastPress.get() && now - s.clickTime < 0.3)
    ++s.clickCount;
  else
    s.clickCount = 1;
  s.clickTime = now;
  s.press = pressed;
  s.lastPress = pressed;
  s.rawPress = hit;
  s.drag = FindHandler<IDragHandler>(hit);
  if (GameObject* drag = s.drag.get()) {
    // Made afresh because d predates the press and drag targets set above.
    PointerEventData dd = MakeData(pointerId, s, hit);
    Execute<IInitializePotentialDragHandler>(
        drag, [&dd](IInitializePotentialDragHandler& x) { x.OnInitializePotentialDrag(dd); });
  }
}

void EventSystem::PointerUp(int pointerId, glm::vec2 pos) {
  PointerState& s = g_events->pointers[pointerId];
  glm::vec2 delta = s.known ? pos - s.position : glm::vec2(0);
  s.position = pos;
  s.known = true;
  GameObject* hit = HitObject(pos);
  // Movement reported only with the release can still start or continue a drag, and so cancel a
  // click, before the press ends.
  if (s.down && delta != glm::vec2(0)) ProcessDrag(pointerId, s, delta);
  if (s.down) Release(pointerId, s, hit, true);
  // Raycast again, since the handlers run by the release may have closed or moved what was hit.
  UpdateHover(pointerId, s, HitObject(pos));
}

void EventSystem::PointerLeave(int pointerId) {
  auto& pointers = g_events->pointers;
  auto it = pointers.find(pointerId);
  if (it == pointers.end()) return;
  PointerState& s = it->second;
  // With no hit there is no click handler to match, and a drag in progress still gets its end.
  if (s.down) Release(pointerId, s, nullptr, false);
  UpdateHover(pointerId, s, nullptr);
  // Also forgets the click count, so a pointer that returns under this id starts again at 1.
  pointers.erase(pointerId);
}

// Works without any pointer state, so the press, drag and hover fields of the event keep their
// defaults.
void EventSystem::Scroll(glm::vec2 pos, glm::vec2 notches) {
  GameObject* hit = HitObject(pos);
  GameObject* handler = FindHandler<IScrollHandler>(hit);
  if (!handler) return;
  PointerEventData d;
  d.position = pos;
  d.scrollDelta = notches;
  d.pointerCurrentRaycast = hit;
  Execute<IScrollHandler>(handler, [&d](IScrollHandler& x) { x.OnScroll(d); });
}

void EventSystem::Click(glm::vec2 pos, int pointerId) {
  PointerDown(pointerId, pos);
  PointerUp(pointerId, pos);
  PointerLeave(pointerId);
}

GameObject* EventSystem::RaycastTopmost(glm::vec2 pos) { return HitObject(pos); }

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 pos) {
  std::vector<GameObject*> out;
  for (Graphic* g : CanvasInternals::Raycast(pos, false)) out.push_back(g->gameObject());
  return out;
}

// Answers from where the press began, so it stays true while the held pointer slides off the UI.
bool EventSystem::IsPressOnUI(int pointerId) {
  auto& pointers = g_events->pointers;
  auto it = pointers.find(pointerId);
  return it != pointers.end() && it->second.down && it->second.pressOnUI;
}

GameObject* EventSystem::currentSelected() { return g_events->selected.get(); }

void EventSystem::SetSelected(GameObject* object) {
  GameObject* old = g_events->selected.get();
  if (old == object) return;
  // Stored before the callbacks, so handlers that ask for the current selection already see the
  // new one.
  g_events->selected = object;
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& x) { x.OnDeselect(); });
  if (object) Execute<ISelectHandler>(object, [](ISelectHandler& x) { x.OnSelect(); });
}


}  // namespace engine::ui
