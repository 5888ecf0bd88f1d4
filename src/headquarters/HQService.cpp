/*
 * Keeps one shared handle to the registered HQ piece, through which other code reaches the piece
 * and its homeland. Lookups need a prior Register and cope with a piece that is absent.
 */
#include "headquarters/HQService.h"

#include "core/records/GameState.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"

namespace graft {
namespace {
struct HQState {
  engine::Handle<HQ> hq;
};
engine::StaticState<HQState> g_hq;
}  // namespace

void HQ::Awake() { HQService::Register(this); }
void HQ::OnDestroy() { HQService::Unregister(this); }

void HQ::ResumeWithState(GameState& state) {
  data = state.hqData ? state.hqData : (state.hqData = std::make_shared<HQData>());
  if (!data->homelandFormatName.empty()) engine::Log::Info("Resuming HQ to homeland: " + data->homelandFormatName);
}

void HQ::SetHomelandWithDelayExternally(const std::string& formatName) {
  if (!data) data = std::make_shared<HQData>();
  data->homelandFormatName = formatName;
}

void HQService::Register(HQ* hq) { g_hq->hq = hq; }
void HQService::Unregister(HQ* hq) {
  // Clears the handle only for the piece it holds, so an old piece destroyed late cannot remove
  // its successor.
  if (g_hq->hq.get() == hq) g_hq->hq.Reset();
}

HQ* HQService::GetHQ() {
  HQ* hq = g_hq->hq.get();
  if (!hq) engine::Log::Info("HQ script is not registered.");
  return hq;
}

std::string HQService::GetHomelandFormatName() {
  // Reads the handle directly instead of calling GetHQ, so asking without a piece logs nothing and
  // gives an empty name.
  HQ* hq = g_hq->hq.get();
  return hq && hq->data ? hq->data->homelandFormatName : std::string();
}

void HQService::ResetHQ() {
  auto* hq = engine::Scene::FindByName("HQ");
  auto* actors = engine::Scene::Find("Actors");
  // Moves the piece back under "Actors" if it hangs elsewhere, and does nothing when either object
  // is not found.
  if (hq && actors && hq->parent() != actors) hq->SetParent(actors);
}

void HQService::HireMovingFirm(const std::string&) {}

}  // namespace graft
