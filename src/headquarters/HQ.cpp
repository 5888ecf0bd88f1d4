/*
 * Ties the scene piece to its HQ record. Awake registers the piece, Start finds the model's parts
 * and begins to follow the zoom, and ResumeWithState swaps in the record of a loaded game. Moves
 * are handed to HQService, a delayed one after a wait and a version check. The record's state
 * decides whether the piece can be used, and its number of bought upgrades which parts show.
 */
#include "headquarters/HQ.h"

#include "core/EventManager.h"
#include "core/records/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/async/Async.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "headquarters/HQService.h"
#include "presentation/CameraService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
void Show(engine::GameObject* part, bool shown) {
  if (part) part->SetActive(shown);
}

// The name is taken by value because the coroutine outlives the caller's string. The handle is
// tested before the version, since the piece may be gone after the wait.
engine::Task<void> SetHomelandAfterDelay(engine::Handle<HQ> hq, int version, std::string formatName) {
  co_await engine::DelayReal(HQ::HomelandDelay);
  if (!hq || hq->homelandSetVersion() != version) co_return;
  hq->SetHomeland(formatName);
}

engine::Task<void> SetStateNoneAfterDelay(engine::Handle<HQ> hq, int version, float delay) {
  co_await engine::DelayReal(delay);
  if (!hq || hq->stateResetVersion() != version || !hq->data) co_return;
  hq->data->currentState = HQData::State::None;
}
}  // namespace

void HQ::Awake() {
  data = std::make_shared<HQData>();
  HQService::Register(this);
}

void HQ::Start() {
  // Read before the first zoom scaling; read afterwards, an already zoomed scale would become the
  // base of later ones.
  originalScale = transform().localScale();
  onZoomChange_ = EventManager::StartListening(
      GameEvents::ZoomChange, this, static_cast<void (HQ::*)(ZoomChangedEvent)>(&HQ::ScaleAccordingToCamera));
  ScaleAccordingToCamera();
  if (engine::GameObject* model = gameObject()->FindChild("hq")) {
    radar = model->FindChild("Radar");
    antenna = model->FindChild("Antenna");
    base3 = model->FindChild("Base3");
    base2 = model->FindChild("Base2");
  }
  UpdateVisualUpgrades();
}

void HQ::OnDestroy() {
  ++_stateResetVersion;
  ++_homelandSetVersion;
  HQService::Unregister(this);
}

void HQ::ScaleAccordingToCamera() { CameraService::ScaleAccordingToCamera(gameObject(), originalScale); }
void HQ::ScaleAccordingToCamera(ZoomChangedEvent) { ScaleAccordingToCamera(); }

// Start calls this too, because the part handles are empty until then and Show skips an empty one.
// Two upgrades give Base2 and a radar at 6.47; a third adds Base3 and lifts the radar to 8.6; a
// fifth adds the antenna.
void HQ::UpdateVisualUpgrades() {
  const std::size_t n = data ? data->upgradesBought.size() : 0;
  Show(base2.get(), n >= 1);
  Show(base3.get(), n >= 3);
  Show(antenna.get(), n >= 5);
  if (engine::GameObject* r = radar.get()) {
    r->SetActive(true);
    glm::vec3 at = r->transform().localPosition();
    at.y = n >= 3 ? RadarYWithBase3 : n >= 1 ? RadarYWithBase2 : RadarYBase;
    r->transform().SetLocalPosition(at);
  }
}

void HQ::PopupAnimate() {
  if (auto* animator = gameObject()->GetComponentInChildren<engine::Animator>()) animator->Play("changecountry", 0, 0);
}

void HQ::SetHomelandWithDelayExternally(const std::string& formatName) {
  // The new version retires a pending pick, so of two picks within half a second the later one
  // counts. Moving is set at once, which keeps IsInteractable false during the wait.
  const int version = ++_homelandSetVersion;
  if (data) data->currentState = HQData::State::Moving;
  engine::Forget(SetHomelandAfterDelay(engine::Handle<HQ>(this), version, formatName));
}

void HQ::SetStateNoneWithDelayExternally(float delay) {
  const int version = ++_stateResetVersion;
  engine::Forget(SetStateNoneAfterDelay(engine::Handle<HQ>(this), version, delay));
}

void HQ::SetHomeland(const std::string& formatName) {
  engine::Log::Info("Moving HQ to: " + formatName);
  engine::Forget(HQService::MoveHQToNewCountry(formatName));
}

std::string HQ::GetHomelandFormatName() const { return data ? data->homelandFormatName : std::string(); }

Country* HQ::GetHomeland() const { return WorldService::GetCountry(GetHomelandFormatName()); }

bool HQ::IsInteractable() const { return data && data->currentState == HQData::State::None; }

void HQ::ResumeWithState(GameState& state) {
  // The piece and the game state share one record, so a change made through either is seen by
  // both.
  data = state.hqData ? state.hqData : (state.hqData = std::make_shared<HQData>());
  if (!data->homelandFormatName.empty()) {
    engine::Log::Info("Resuming HQ to homeland: " + data->homelandFormatName);
    // A record with a homeland but no position is placed beside the homeland's leader
    // once the world has resumed (HQService::PlaceUnplacedHQ), not at the origin.
    if (data->position) HQService::MoveHQToPosition(data->position->ToVector3());
  }
  // A Moving left in the record would keep IsInteractable false after the load.
  data->currentState = HQData::State::None;
  UpdateVisualUpgrades();
}

}  // namespace graft
