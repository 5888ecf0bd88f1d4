#pragma once
// Planted election candidates. (Stand-in until the covert operations land: nobody is ever
// planted, so no planted leader takes power.)
#include "engine/async/Task.h"

namespace graft {

class Country;

class PlantLeaderService {
 public:
  // Lets the country's planted leader stand; whether it took power.
  static engine::Task<bool> ProcessIfPlantedLeader(Country* country, bool triggerStateChangeOnSuccess);
};

}  // namespace graft
