#include "world/AllianceService.h"

#include <algorithm>

#include "world/World.h"
#include "world/WorldService.h"

namespace graft {

bool AllianceService::IsAlliancesAllowed() { return false; }
bool AllianceService::ShouldCreateAlliance() { return false; }
void AllianceService::CreateWorldPoliceAlliance() {}
bool AllianceService::ShouldGrowAlliance() { return false; }
void AllianceService::GrowAlliance() {}

void AllianceService::RemoveFromAlliance(const std::string& formatName) {
  auto* world = WorldService::GetWorld();
  if (!world || !world->data) return;
  std::erase(world->data->alliance, formatName);
}

}  // namespace graft
