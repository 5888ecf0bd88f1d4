#pragma once
// What the core needs of the assassins and the police. (Stand-ins until the covert
// operations land: nobody is on the map.)
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "operations/AssassinData.h"
#include "operations/PoliceData.h"

namespace graft {

struct GameState;

class AssassinService {
 public:
  static engine::Task<void> ResumeAssassins(GameState& state);
  static std::vector<std::shared_ptr<AssassinData>> GetAssassinDataList();
  static void ResetAssassins();
};

class PoliceService {
 public:
  static engine::Task<void> ResumeWorldPolices(GameState& state);
  static std::vector<std::shared_ptr<PoliceData>> GetPolicesData();
  static void ResetPolice();
};

}  // namespace graft
