#pragma once
// The world police as a population: dispatches (how many choppers, which tier, how far
// they roam), the placing of a new chopper and its return from a saved game, the registry
// of live choppers every other part asks, the bribe price, free idle spots and the slots
// on the rings around the homeland.
//
// A creation checks the origin's leader before it places anything; when a later step
// fails, the half-made chopper is destroyed (it unregisters itself) and the failure is
// logged, so no chopper without record or model ever holds a slot.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/records/PoliceData.h"
#include "engine/async/Task.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace graft {

struct CountrySpecification;
struct GameState;
class Country;
class Police;

class PoliceService {
 public:
  static constexpr const char* kTemplateKey = "prefab_police";
  static constexpr const char* kTierTemplateKey = "prefab_policelevel{0}";
  static constexpr float IdleSpotRaycastHeight = 8.0f;
  static constexpr float IdleSpotRaycastDistance = 20.0f;

  // The new chopper's scene object, or null when it could not be made (logged).
  // targetCountryFormatName is "" for none.
  static engine::Task<engine::GameObject*> CreateWorldPolice(std::string originName, int militaryLevel, int tier,
                                                             int maxSteps, int order,
                                                             std::string targetCountryFormatName,
                                                             PoliceBehaviours policeBehaviour);
  static engine::Task<engine::GameObject*> CreateWorldPoliceWithState(std::shared_ptr<PoliceData> data);
  // A placed, registered chopper without tier model; null when the origin has no leader
  // piece or the template did not load.
  static engine::Task<engine::GameObject*> CreateWorldPoliceObject(std::string originName, std::string policeName,
                                                                   int order);
  // Every saved chopper with an origin comes back; values out of range are repaired first.
  static engine::Task<void> ResumeWorldPolices(GameState& state);
  // Puts a saved record's keys and geometry in range, logging each repair.
  static void RepairSavedRecord(PoliceData& data);
  static std::vector<std::shared_ptr<PoliceData>> GetPolicesData();
  static void ResetPolice();

  static void Register(Police* police);
  static void Unregister(Police* police);
  // The live choppers, in order of registration.
  static std::vector<Police*> GetPolices();
  static engine::GameObject* PoliceHolder();

  static int GetMaxPolices();
  static int GetAvailablePoliceSlots();
  static bool IsMaxAmountPoliceOut();
  static int GetNumberOfPolices(Country* country);  // 1..2 for a failed-murder alert
  static int GetAvailableMaxTier();                  // by the police phases
  static int GetAvailableMaxTier(Country* country);  // capped by the military level
  static int GetRandomTier(Country* country, int maxTier);
  static PoliceBehaviours GetPoliceBehaviour(Country* country);
  static int GetBribePrice(Police* police);
  static std::string GeneratePoliceName(int level, const CountrySpecification* spec = nullptr);
  // The zero vector when no idle spot is free.
  static glm::vec3 GetFreeSpot();
  static int GetAvailableHQApproachSlot(Police* currentPolice, const std::string& countryFormatName);
  static bool IsOtherPoliceHeadingForHQ(Police* currentPolice, const std::string& countryFormatName);
  static engine::GameObject* GetClosestUnchasedAssassin(engine::GameObject* police);
  static bool AmIClosest(engine::GameObject* police, const std::string& assassinName);
};

}  // namespace graft
