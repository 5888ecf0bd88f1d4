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
  // Installs the country's planted leader as the corrupted successor; whether a leader took
  // office (false when none could be set up, so the caller chooses another).
  static engine::Task<bool> UsePlantedLeader(Country* country);
};

}  // namespace graft
