/*
 * Wires the toolkit to the engine with callbacks that InstallIntegration registers. On the frame
 * loop's input phase, mouse and touch state is turned into EventSystem calls, with positions
 * flipped to top-left pixels first. When overlays are drawn, the canvases' frame draw list is
 * appended to the shared list. Both paths bring the toolkit's screen size up to date before
 * anything else, since canvas layout depends on it.
 */
#include "engine/ui/Integration.h"

#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
namespace {
// Input speaks bottom-left screen points; the toolkit top-left pixels.
glm::vec2 ToUi(glm::vec2 p) { return engine::Screen::ToTopLeft(p); }

// The toolkit lays out for the display's size: read at the start of each frame, and again
// when the canvases are drawn (a picture may be shown before the first frame).
void FollowScreenSize() {
  if (ui::Screen::width() != engine::Screen::width() || ui::Screen::height() != engine::Screen::height())
    ui::Screen::SetSize(engine::Screen::width(), engine::Screen::height());
}

void FeedPointers() {
  FollowScreenSize();
  if (Input::mousePresent()) {
    glm::vec2 p = ToUi(Input::mousePosition());
    // The mouse is pointer -1, while touches pass their own finger id. The move is sent before any
    // press or release, so the event system has this frame's position first.
    EventSystem::PointerMove(-1, p);
    if (Input::GetMouseButtonDown(MouseButton::Left)) EventSystem::PointerDown(-1, p);
    if (Input::GetMouseButtonUp(MouseButton::Left)) EventSystem::PointerUp(-1, p);
    glm::vec2 wheel = Input::mouseScrollDelta();
    if (wheel.x != 0 || wheel.y != 0) EventSystem::Scroll(p, wheel);
  }
  for (const Touch& t : Input::touches()) {
    glm::vec2 p = ToUi(t.position);
    switch (t.phase) {
      case TouchPhase::Began: EventSystem::PointerDown(t.fingerId, p); break;
      case TouchPhase::Moved: EventSystem::PointerMove(t.fingerId, p); break;
      case TouchPhase::Ended: EventSystem::PointerUp(t.fingerId, p); break;
      // A cancelled touch leaves instead of going up, so it is not reported as a release.
      case TouchPhase::Canceled: EventSystem::PointerLeave(t.fingerId); break;
      default: break;
    }
  }
}
}  // namespace

void InstallIntegration() {
  static bool installed = false;
  // A second call would add the hook and the overlay again, feeding input and drawing the canvases
  // twice.
  if (installed) return;
  installed = true;
  PointerRouter::SetUiRaycaster([](glm::vec2 p) { return EventSystem::RaycastTopmost(ToUi(p)); });
  WorldPointerTarget::SetLookup([](const engine::Ray& ray, float maxDistance, std::uint32_t mask) -> GameObject* {
    auto hit = Physics::Raycast(ray, maxDistance, mask);
    return hit ? hit->collider->gameObject() : nullptr;
  });
  FrameLoop::AddHook(LoopPhase::Input, [] { FeedPointers(); });
  Graphics::AddOverlay(DrawScreenCanvases, 100);
}

void DrawScreenCanvases(const OverlayContext& context, DrawList2D& out) {
  if (context.camera) return;  // screen canvases only
  FollowScreenSize();
  const DrawList2D& ui = Canvas::FrameDrawList();
  // Both offsets are taken before appending, because the list may already hold other overlays'
  // geometry. With 8 vertices present, toolkit index 2 becomes 10.
  auto base = static_cast<std::uint32_t>(out.vertices.size());
  auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
  out.vertices.insert(out.vertices.end(), ui.vertices.begin(), ui.vertices.end());
  for (std::uint32_t i : ui.indices) out.indices.push_back(base + i);
  for (DrawCommand2D c : ui.commands) {
    c.firstIndex += firstIndex;
    out.commands.push_back(std::move(c));
  }
}

}  // namespace engine::ui
