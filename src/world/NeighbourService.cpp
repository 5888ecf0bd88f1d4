#include "world/NeighbourService.h"

namespace graft {

void NeighbourService::CalculateNeighbourInfluence(Country*) {}

}  // namespace graft
