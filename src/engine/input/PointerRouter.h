#pragma once
// Pointer events for interface elements and world objects.
//
// Every frame, after Input::BeginFrame, the router turns the mouse's left button and each
// touch into press, release, drag, click, enter and exit events. For a pointer it asks
// first the interface (the UI toolkit's hit test, SetUiRaycaster) and, only when no
// interface element is under the pointer, the world (a ray from the main camera through
// the pointer, answered by WorldPointerTarget's lookup, which physics provides).
// The object hit receives the events through the handler interfaces below; each event
// goes to the nearest object from the hit upwards (the hit, then its parents) that has a
// component handling that event. An interface element that is hit but handles nothing
// still takes the pointer (a full-screen blocking panel swallows it).
//
// Gesture rules, per pointer:
//   press:   PointerDown to the press handler found from the hit object.
//   move:    while pressed, once the pointer is a drag by DragRule (more than the engine
//            threshold from the press point), BeginDrag, then Drag on every move, to the
//            drag handler found at press time; EndDrag on release.
//   release: PointerUp to the press handler; PointerClick when the pointer is released
//            over the same click handler that was under the press and no drag began.
//   hover:   PointerEnter/PointerExit as the object under the pointer changes (a mouse
//            hovers; a touch enters on press and exits on release).
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

namespace engine {

class GameObject;
struct Ray;

struct PointerEvent {
  int pointerId = -1;          // -1: the mouse; else the finger id
  glm::vec2 position{0.0f};    // now, screen pixels (bottom-left origin)
  glm::vec2 pressPosition{0.0f};
  glm::vec2 delta{0.0f};       // since the previous event of this pointer
  bool dragging = false;
  int clickCount = 1;
  GameObject* pressObject = nullptr;  // the object whose handler received PointerDown
  GameObject* hitObject = nullptr;    // the object under the pointer now
  bool overUi = false;                // the hit is an interface element
};

// Mix these into a Component to receive the events.
struct PointerDownHandler { virtual ~PointerDownHandler() = default; virtual void OnPointerDown(const PointerEvent& e) = 0; };
struct PointerUpHandler { virtual ~PointerUpHandler() = default; virtual void OnPointerUp(const PointerEvent& e) = 0; };
struct PointerClickHandler { virtual ~PointerClickHandler() = default; virtual void OnPointerClick(const PointerEvent& e) = 0; };
struct PointerEnterHandler { virtual ~PointerEnterHandler() = default; virtual void OnPointerEnter(const PointerEvent& e) = 0; };
struct PointerExitHandler { virtual ~PointerExitHandler() = default; virtual void OnPointerExit(const PointerEvent& e) = 0; };
struct BeginDragHandler { virtual ~BeginDragHandler() = default; virtual void OnBeginDrag(const PointerEvent& e) = 0; };
struct DragHandler { virtual ~DragHandler() = default; virtual void OnDrag(const PointerEvent& e) = 0; };
struct EndDragHandler { virtual ~EndDragHandler() = default; virtual void OnEndDrag(const PointerEvent& e) = 0; };

// The world side of pointer routing: finds the object of the nearest collider on a ray.
// Physics installs the lookup; without one, world objects get no pointer events.
class WorldPointerTarget {
 public:
  using Lookup = std::function<GameObject*(const Ray& ray, float maxDistance, std::uint32_t layerMask)>;
  static void SetLookup(Lookup lookup);
  static bool hasLookup();
  static GameObject* Find(const Ray& ray, float maxDistance, std::uint32_t layerMask);
};

class PointerRouter {
 public:
  // The interface's hit test: the topmost element under a screen point (which takes the
  // pointer), or null to let the world have it.
  using UiRaycaster = std::function<GameObject*(glm::vec2 screenPosition)>;
  static void SetUiRaycaster(UiRaycaster raycaster);
  // True when the interface has an element under the point (for game code that must not
  // react to a tap the interface took).
  static bool IsPointerOverUi(glm::vec2 screenPosition);

  // Off: no events are routed (tests of raw input, loading screens). On again when the
  // statics reset.
  static bool enabled;

  // One frame of routing; Input::Install runs it after Input::BeginFrame.
  static void Route();
  // Drops the touch pointers in progress without sending them further events.
  static void ForgetTouches();
  // Drops every pointer's state (tests).
  static void Reset();
};

}  // namespace engine
