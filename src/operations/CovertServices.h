#pragma once
// What the game needs of the world police. (Stand-in until the police land: no chopper is
// on the map; the saved records are kept as they came.)
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "core/records/PoliceData.h"

namespace engine {
class GameObject;
}

namespace graft {

struct GameState;
class Country;
class WorldLeader;

class PoliceService {
 public:
  static engine::Task<void> ResumeWorldPolices(GameState& state);
  static std::vector<std::shared_ptr<PoliceData>> GetPolicesData();
  static void ResetPolice();
  // The choppers on the map.
  static std::vector<engine::GameObject*> GetPolices();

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
