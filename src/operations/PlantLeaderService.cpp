#include "operations/PlantLeaderService.h"

namespace graft {

engine::Task<bool> PlantLeaderService::ProcessIfPlantedLeader(Country*, bool) { co_return false; }
engine::Task<bool> PlantLeaderService::UsePlantedLeader(Country*) { co_return false; }

}  // namespace graft
