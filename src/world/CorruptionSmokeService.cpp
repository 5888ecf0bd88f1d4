#include "world/CorruptionSmokeService.h"

#include "engine/core/Log.h"
#include "world/Country.h"

namespace graft {

void CorruptionSmokeService::Play(Country* country, WorldLeader* leader) {
  if (!country || !leader || !country->data) return;
  engine::Log::Info("[CorruptionSmoke] " + country->data->formatName);
}

}  // namespace graft
