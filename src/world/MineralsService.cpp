#include "world/MineralsService.h"

namespace graft {

bool MineralsService::IsMineralsPhase(World*) { return false; }
bool MineralsService::ShouldCreateMineralFinding() { return false; }
Country* MineralsService::CreateMineralFinding() { return nullptr; }

}  // namespace graft
