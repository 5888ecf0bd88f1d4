#pragma once
// Hiring assassins and what their hits set off: prices, titles, names and the chance of a
// hit; the spawn beside the HQ; the registry of live assassins, their records for the
// saved game and their return after a load; and the roll with its consequences.
//
// A hire spawns the assassin first and pays second: a template that does not load costs
// nothing, and a payment that is refused takes the spawn away again. A target that is
// already targeted, or whose hire is still under way, is refused before anything is paid.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Handle.h"
#include "core/records/AssassinData.h"

namespace engine {
class GameObject;
}

namespace graft {

struct CountryData;
struct GameState;
class Assassin;
class WorldLeader;

class AssassinService {
 public:
  static constexpr const char* kTemplateKey = "prefab_assassin";

  static void Register(Assassin* assassin);
  static void Unregister(Assassin* assassin);
  static const std::vector<engine::Handle<Assassin>>& Assassins();
  static std::vector<Assassin*> GetAssassins();
  static std::vector<std::shared_ptr<AssassinData>> GetAssassinDataList();
  static bool IsAssassinTarget(const std::string& countryFormatName);
  static engine::GameObject* GetByFormatName(const std::string& assassinName);
  static Assassin* GetByCountryTargetName(const std::string& countryFormatName);
  static void CancelAssassination(const std::string& countryFormatName);

  static std::pair<int, int> GetAssassinPriceRange(const CountryData* countryData);
  static std::string GetAssassinTitle(int percent);
  static float GetAssassinationChance(WorldLeader* leader, int tierPercent);
  static float GetAssassinationChance(WorldLeader* leader, int tierPercent, float aimModifier);
  static float GetAssassinationChance(WorldLeader* leader, Assassin* assassin);
  static float GetPurchasedAimUpgradeBonus();
  static float GetAssassinationDefensePenalty(WorldLeader* leader);

  // The new assassin's scene object; null when the target is taken, the template did not
  // load or the payment was refused (then nothing was paid).
  static engine::Task<engine::GameObject*> HireAssassin(int price, int percent, std::string targetFormatName);
  // At percent 100 for the top price, when it is affordable and the target is free.
  static engine::Task<bool> HireAssassinAutomatic(WorldLeader* leader);
  static engine::Task<engine::GameObject*> CreateAssassin(int price, int percent);
  static engine::Task<engine::GameObject*> CreateAssassinWithState(std::shared_ptr<AssassinData> record);
  static engine::Task<engine::GameObject*> CreateAssassinObject();
  static Assassin* ApplyUpgrades(Assassin* assassin);
  static std::string GenerateAssassinName(int percent);
  static const std::vector<std::string>& GetAssassinNamePool(int percent);
  static std::shared_ptr<AssassinData> CreateAssassinProfile(int percent);
  static engine::Task<void> ResumeAssassins(GameState& state);
  static void ResetAssassins();

  static bool TryAssassinate(WorldLeader* leader, Assassin* assassin);
  // The first kill on an easy continent never misses.
  static bool HelpingHand(WorldLeader* leader);
  static void HandleAssassinationSuccess(WorldLeader* leader, Assassin* assassin);
  static void HandleAssassinationFailed(WorldLeader* leader, Assassin* assassin);
  static int GetSuspicionSpreadSteps(Assassin* assassin, bool succeeded);
};

}  // namespace graft
