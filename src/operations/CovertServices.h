#pragma once
// What the core needs of the assassins and the police. (Stand-ins until the covert
// operations land: nobody is on the map.)
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "core/records/AssassinData.h"
#include "core/records/PoliceData.h"

namespace engine {
class GameObject;
}

namespace graft {

struct GameState;
class Country;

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

  // Dispatching choppers. (Stand-ins: no slot is ever free, so none is sent.)
  static int GetNumberOfPolices(Country* country);  // 1..2 for a failed-murder alert
  static int GetAvailablePoliceSlots();
  static bool IsMaxAmountPoliceOut();
  static int GetAvailableMaxTier(Country* country);  // 1..3
  static int GetRandomTier(Country* country, int maxTier);
  static PoliceBehaviours GetPoliceBehaviour(Country* country);
  // The new chopper's scene object; targetCountryFormatName is "" for none.
  static engine::Task<engine::GameObject*> CreateWorldPolice(std::string originName, int militaryLevel, int tier,
                                                             int maxSteps, int order,
                                                             std::string targetCountryFormatName,
                                                             PoliceBehaviours policeBehaviour);
};

}  // namespace graft
