/*
 * Turns pointer events on a leader piece into a drag, a single click or a double click. The first
 * click starts a timer; if it runs out, the country's modal opens, and if a second click comes
 * sooner, the timer is stopped and DoubleClick acts by the leader's state. _waitingOnSecondClick
 * links the two paths.
 */
#include "leaders/WorldLeaderInteract.h"

#include "core/GUIService.h"
#include "core/Player.h"
#include "core/records/PlayerData.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "headquarters/BuildingService.h"
#include "leaders/WorldLeader.h"
#include "operations/CovertServices.h"
#include "presentation/BubbleService.h"
#include "world/Country.h"
#include "core/records/CountryData.h"

namespace graft {
namespace {
// Shared by all pieces, so setting the opener once serves every leader; while it is unset a single
// click opens nothing.
struct InteractState {
  WorldLeaderInteract::CountryModalOpener opener;
};
engine::StaticState<InteractState> g_interact;

void CountStat(StatNames stat) {
  // Without a player history the count is dropped.
  if (auto* history = PlayerService::GetPlayerHistoryData()) history->AddStat(stat, 1);
}
}  // namespace

void WorldLeaderInteract::SetCountryModalOpener(CountryModalOpener opener) { g_interact->opener = std::move(opener); }

void WorldLeaderInteract::Awake() { worldLeader = gameObject()->GetComponent<WorldLeader>(); }

bool WorldLeaderInteract::IsInteractable() const {
  auto* leader = worldLeader.get();
  return leader && leader->data && leader->data->alive;
}

void WorldLeaderInteract::SetOutline(bool on) {
  if (auto* outline = gameObject()->GetComponentInChildren<engine::OutlineHighlight>()) outline->SetOn(on);
}

void WorldLeaderInteract::OnPointerDown(const engine::PointerEvent& event) {
  if (!IsInteractable()) return;
  _isDragging = false;
  _pointerDownPos = event.position;
}

void WorldLeaderInteract::OnDrag(const engine::PointerEvent& event) {
  // Once past the threshold the gesture stays a drag until the next press, so moving back to the
  // start does not make it a click.
  if (_isDragging || glm::length(event.position - _pointerDownPos) <= dragThreshold) return;
  _isDragging = true;
  SetOutline(false);
}

void WorldLeaderInteract::OnPointerUp(const engine::PointerEvent&) {
  if (!_isDragging && IsInteractable()) HandleClick();
}

void WorldLeaderInteract::HandleClick() {
  if (!IsInteractable()) return;
  const double now = engine::Time::unscaledTime();
  // Swallows a quick third tap, which would otherwise count as a new first click and open the
  // modal.
  if (now - _lastDoubleClickTime < PostDoubleClickCooldown) return;
  SetOutline(true);
  if (!_waitingOnSecondClick) {
    _waitingOnSecondClick = true;
    StartRoutine(IsItOneClick(DoubleClickDelay));
    return;
  }
  // A timer left running would still wake up and switch the outline off during the double click's
  // action.
  StopAllRoutines();
  engine::Forget(DoubleClick(this));
  _waitingOnSecondClick = false;
  _lastDoubleClickTime = engine::Time::unscaledTime();
}

engine::Routine WorldLeaderInteract::IsItOneClick(float waitTime) {
  co_await engine::wait::RealSeconds{waitTime};
  // Asked again after the wait, as the leader may have begun to leave meanwhile.
  if (IsInteractable()) {
    if (!_waitingOnSecondClick || GUIService::OverlayIsActive()) {
      SetOutline(false);
    } else if (auto* leader = worldLeader.get(); leader && g_interact->opener) {
      g_interact->opener(leader->GetMyCountry());
    }
  }
  // Reset on each outcome, so the next click counts as a first one.
  _waitingOnSecondClick = false;
}

// Static and given a handle, because building or hiring may take longer than the piece lives.
engine::Task<void> WorldLeaderInteract::DoubleClick(engine::Handle<WorldLeaderInteract> self) {
  WorldLeader* leader = self ? self->worldLeader.get() : nullptr;
  if (!leader || !self->IsInteractable()) co_return;
  engine::Handle<WorldLeader> leaderHandle(leader);
  // Nothing is bought behind a dialog: taps on the world wait for the modals to close.
  if (!GUIService::OverlayIsActive()) {
    if (leader->IsCorrupt()) {
      CountStat(StatNames::DoubleTouchBuild);
      co_await BuildingService::AutoBuild(leader->GetMyCountry());
    } else if (leader->IsLost()) {
      CountStat(StatNames::DoubleTouchCorrupt);
      leader->AutoCorrupt();
    } else if (leader->IsDemocratic() || leader->IsAlliance()) {
      CountStat(StatNames::DoubleTouchAssassinate);
      if (AssassinService::IsAssassinTarget(leader->data->countryFormatName)) {
        BubbleService::CreateSpeechBubble(leader->gameObject(), "Already a target!", 0.5f);
      } else {
        const bool hired = co_await AssassinService::HireAssassinAutomatic(leader);
        // The leader may be gone after the hiring, so the handle is tested before the bubble is
        // attached.
        if (!hired && leaderHandle) BubbleService::CreateSpeechBubble(leaderHandle->gameObject(), "Can't afford", 0.8f);
      }
    }
  }
  // Also reached when an overlay blocked the action, so the outline set by the click does not stay
  // on.
  if (self) self->SetOutline(false);
}

// A piece without an obstacle is left as it is.
void WorldLeaderInteract::TurnOnObstacle() {
  if (auto* obstacle = gameObject()->GetComponentInChildren<engine::NavMeshObstacle>()) obstacle->SetEnabled(true);
}

void WorldLeaderInteract::TurnOffObstacle() {
  if (auto* obstacle = gameObject()->GetComponentInChildren<engine::NavMeshObstacle>()) obstacle->SetEnabled(false);
}

}  // namespace graft
