#pragma once
// What the core needs of the assassins and the police. (Stand-ins until the covert
// operations land: nobody is on the map.)
#include <memory>
#include <string>
#include <utility>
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
class WorldLeader;
struct CountryData;

class AssassinService {
 public:
  static engine::Task<void> ResumeAssassins(GameState& state);
  static std::vector<std::shared_ptr<AssassinData>> GetAssassinDataList();
  static void ResetAssassins();
  // One of the hired assassins has the country as its target.
  static bool IsAssassinTarget(const std::string& countryFormatName);
  // Hires one at the top of the country's price range when the player can pay it. (Stand-in
  // until hiring lands: no one can be hired, so it gives false and pays nothing.)
  static engine::Task<bool> HireAssassinAutomatic(WorldLeader* leader);

  // What the assassination dialog and the country modal ask. (Stand-ins: the price range,
  // title and chance as the game prices them in the normal mode without upgrades; a hire
  // pays and sends nobody, so no leader is ever a target.)
  static void CancelAssassination(const std::string& countryFormatName);
  static std::pair<int, int> GetAssassinPriceRange(const CountryData* countryData);
  static std::string GetAssassinTitle(int percent);
  static float GetAssassinationChance(WorldLeader* leader, int tierPercent);
  static engine::Task<engine::GameObject*> HireAssassin(int price, int percent, std::string targetFormatName);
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
