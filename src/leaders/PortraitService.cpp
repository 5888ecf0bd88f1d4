#include "leaders/PortraitService.h"

namespace graft {

engine::Task<std::shared_ptr<Portrait>> PortraitService::GeneratePortrait(WorldLeader*) { co_return nullptr; }
void PortraitService::ChangeStatePortrait(WorldLeader*) {}
void PortraitService::ChangeMoodPortrait(WorldLeader*) {}

engine::Task<void> PortraitRenderService::PreloadLeaderPortraitTexturesAsync(WorldLeader*, bool) { co_return; }

}  // namespace graft
