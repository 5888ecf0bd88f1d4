#include "narration/BountyService.h"

namespace graft {

void BountyService::ClearBountyIfExisting(WorldLeader*) {}

}  // namespace graft
