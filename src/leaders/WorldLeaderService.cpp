#include "leaders/WorldLeaderService.h"

#include "engine/scene/Scene.h"
#include "leaders/WorldLeader.h"

namespace graft {

WorldLeader* WorldLeaderService::GetWorldLeader(const std::string& countryFormatName) {
  for (auto* leader : engine::Scene::FindComponents<WorldLeader>())
    if (leader->data && leader->data->countryFormatName == countryFormatName) return leader;
  return nullptr;
}

}  // namespace graft
