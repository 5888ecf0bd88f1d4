#pragma once
// Pointer events for UI objects.
//
// The input backend reports pointers (mouse: id -1; touches: their finger id) in screen
// pixels. Each press goes to the topmost graphic under the pointer that accepts it (a
// raycast target, active, under an enabled GraphicRaycaster, not in a canvas group that
// stops raycasts); from there each event bubbles up to the nearest object with a live
// component that handles it. A transparent raycast target over the screen therefore
// swallows every press below it (the game's input blockers).
//
//   press   - IPointerDownHandler on the nearest handler above the hit
//   release - IPointerUpHandler on the object that got the press
//   click   - IPointerClickHandler, when the release is over the same click handler as
//             the press and no drag of another object started in between
//   drag    - IBeginDragHandler / IDragHandler / IEndDragHandler on the nearest drag
//             handler, once the pointer is a drag by engine/input/DragRule.h
//   enter / exit - IPointerEnterHandler / IPointerExitHandler on every object of the
//             hovered chain that the pointer entered or left (PointerLeave: all of them)
// Events run synchronously inside the call that reports the pointer.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"

namespace engine::ui {

struct PointerEventData {
  int pointerId = -1;
  glm::vec2 position{0};       // screen pixels
  glm::vec2 delta{0};          // since the previous report of this pointer
  glm::vec2 pressPosition{0};  // where the current press began
  glm::vec2 scrollDelta{0};    // wheel notches; +y is away from the user
  GameObject* pointerEnter = nullptr;          // the object under the pointer
  GameObject* pointerPress = nullptr;          // the object that got the press
  GameObject* rawPointerPress = nullptr;       // what was hit by the press
  GameObject* pointerDrag = nullptr;           // the object being dragged
  GameObject* pointerCurrentRaycast = nullptr; // the hit now
  GameObject* pointerPressRaycast = nullptr;   // the hit of the press
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;
  bool used = false;
  void Use() { used = true; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

class EventSystem {
 public:
  static void PointerDown(int pointerId, glm::vec2 screenPos);
  static void PointerUp(int pointerId, glm::vec2 screenPos);
  static void PointerMove(int pointerId, glm::vec2 screenPos);
  // The pointer is gone (a finger lifted, the mouse left the window): exit events for
  // everything it hovered; a press still held is released without a click.
  static void PointerLeave(int pointerId);
  static void Scroll(glm::vec2 screenPos, glm::vec2 notches);
  // Down and up at one point, then leave: a tap.
  static void Click(glm::vec2 screenPos, int pointerId = 0);

  // The object of the topmost graphic that accepts the pointer there; null when the
  // point is not over UI (the input router then hands the pointer to the world).
  static GameObject* RaycastTopmost(glm::vec2 screenPos);
  static std::vector<GameObject*> RaycastAll(glm::vec2 screenPos);
  static bool IsPointerOverUI(glm::vec2 screenPos) { return RaycastTopmost(screenPos) != nullptr; }
  // Whether a pointer that is down right now pressed on UI.
  static bool IsPressOnUI(int pointerId);

  static GameObject* currentSelected();
  static void SetSelected(GameObject* object);

  // The nearest object from `start` upwards with a live component of type T.
  template <class T>
  static GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
      for (auto& c : o->components())
        if (c->isActiveAndEnabled() && dynamic_cast<T*>(c.get())) return o;
    return nullptr;
  }
  // Calls `f` on every live component of type T on `object`. Returns whether any ran.
  template <class T, class F>
  static bool Execute(GameObject* object, F&& f);
};

namespace detail {
void LogHandlerFailure(const Component* c, const char* what);
}

template <class T, class F>
bool EventSystem::Execute(GameObject* object, F&& f) {
  if (!object) return false;
  std::vector<T*> targets;
  for (auto& c : object->components())
    if (c->isActiveAndEnabled())
      if (auto* t = dynamic_cast<T*>(c.get())) targets.push_back(t);
  for (T* t : targets) {
    try {
      f(*t);
    } catch (const std::exception& e) {
      detail::LogHandlerFailure(dynamic_cast<Component*>(t), e.what());
    } catch (...) {
      detail::LogHandlerFailure(dynamic_cast<Component*>(t), "unknown error");
    }
  }
  return !targets.empty();
}

}  // namespace engine::ui
