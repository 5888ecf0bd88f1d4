#pragma once
// Taps on a leader piece, through the pointer router on the piece's collider. A single tap,
// confirmed when no second follows within 0.38 s, opens the country modal; a double tap
// runs the quick action of the leader's state (build in a corrupted country, buy a lost
// one, send an assassin at a democrat). A press that moves more than the drag threshold is
// a drag, never a tap. Taps on the world do nothing while a game modal is open. All timing
// is real time, the same at every game speed and while paused.
#include <functional>

#include <glm/glm.hpp>

#include "engine/async/Task.h"
#include "engine/input/PointerRouter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace graft {

class Country;
class WorldLeader;

class WorldLeaderInteract : public engine::Component,
                            public engine::PointerDownHandler,
                            public engine::PointerUpHandler,
                            public engine::DragHandler {
 public:
  engine::Handle<WorldLeader> worldLeader;
  // Pixels from the press point beyond which a press is a drag. At most 15, so that a move
  // the router calls a drag (over 10) reaches OnDrag before it could count as a tap.
  float dragThreshold = 15.0f;

  static constexpr float DoubleClickDelay = 0.38f;
  static constexpr float PostDoubleClickCooldown = 0.35f;

  // The leader is in office.
  bool IsInteractable() const;
  bool IsWaitingOnSecondClick() const { return _waitingOnSecondClick; }
  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
  void HandleClick();
  void TurnOnObstacle();
  void TurnOffObstacle();

  // Opens the country modal for a confirmed single tap; the interface registers it (it
  // lives above the leaders).
  using CountryModalOpener = std::function<void(Country* country)>;
  static void SetCountryModalOpener(CountryModalOpener opener);

 protected:
  void Awake() override;

 private:
  void SetOutline(bool on);
  engine::Routine IsItOneClick(float waitTime);
  static engine::Task<void> DoubleClick(engine::Handle<WorldLeaderInteract> self);

  bool _waitingOnSecondClick = false;
  double _lastDoubleClickTime = -1;
  glm::vec2 _pointerDownPos{0.0f};
  bool _isDragging = false;
};

}  // namespace graft
