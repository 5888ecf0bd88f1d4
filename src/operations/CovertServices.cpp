/*
 * Keeps the saved assassin and chopper records of a run in one static state, and works out
 * assassin prices, titles and success chances. The resume calls replace the held lists with those
 * of the game state, the getters return copies of the lists, and the resets empty them. The
 * records are shared pointers, so a copied list still refers to the same records.
 */
#include "operations/CovertServices.h"

#include <algorithm>
#include <cmath>

#include "core/EconomyService.h"
#include "core/records/GameState.h"
#include "world/WorldService.h"
#include "engine/core/Statics.h"

namespace graft {

namespace {
// The actors are not built yet: their saved records are held as they came, so a save
// written meanwhile still carries every assassin and chopper of the run.
struct CovertRecords {
  std::vector<std::shared_ptr<AssassinData>> assassins;
  std::vector<std::shared_ptr<PoliceData>> polices;
};
engine::StaticState<CovertRecords> g_covert;
}  // namespace

engine::Task<void> AssassinService::ResumeAssassins(GameState& state) {
  g_covert->assassins = state.assassinDataList;
  co_return;
}
std::vector<std::shared_ptr<AssassinData>> AssassinService::GetAssassinDataList() { return g_covert->assassins; }
void AssassinService::ResetAssassins() { g_covert->assassins.clear(); }

// Null records are skipped and an empty name matches nothing, so an assassin without a target does
// not count as a hit.
bool AssassinService::IsAssassinTarget(const std::string& countryFormatName) {
  for (const auto& assassin : g_covert->assassins)
    if (assassin && !countryFormatName.empty() && assassin->countryTargetName == countryFormatName) return true;
  return false;
}

engine::Task<bool> AssassinService::HireAssassinAutomatic(WorldLeader*) { co_return false; }

void AssassinService::CancelAssassination(const std::string&) {}

// Both ends scale with the product of the three levels. Levels 2, 3 and 4 give 24, so with a
// multiplier of 1 the range is 31200 to 67200. A missing country gives 0 to 0.
std::pair<int, int> AssassinService::GetAssassinPriceRange(const CountryData* d) {
  if (!d) return {0, 0};
  const float a = WorldService::GetCombinedAggressionPriceMultiplier(d);
  const float p = static_cast<float>(d->developmentLevel * d->economyLevel * d->militaryLevel);
  return {static_cast<int>(std::ceil(a * (p * 1300.0f))), static_cast<int>(std::ceil(a * (p * 2800.0f)))};
}

// The bounds are strict: 66 is the first "Professional", 44 the first "Used Murderer", and 15 to
// 43 are "Amateur".
std::string AssassinService::GetAssassinTitle(int percent) {
  if (percent > 65) return "Professional";
  if (percent > 43) return "Used Murderer";
  if (percent < 15) return "Village idiot";
  return "Amateur";
}

// Tier 50 gives 0.3 and tier 100 gives 0.6, the highest result. Below about tier 9 the floor of
// 0.05 takes over, so even tier 0 keeps a small chance.
float AssassinService::GetAssassinationChance(WorldLeader*, int tierPercent) {
  return std::clamp(static_cast<float>(std::clamp(tierPercent, 0, 100)) / 100.0f * 0.6f, 0.05f, 1.0f);
}

engine::Task<engine::GameObject*> AssassinService::HireAssassin(int price, int, std::string) {
  EconomyService::Pay(price, CostCategories::MURDERER);
  EconomyService::CreateIncomeStatement(-static_cast<long long>(price));
  co_return nullptr;
}

engine::Task<void> PoliceService::ResumeWorldPolices(GameState& state) {
  g_covert->polices = state.worldPoliceDataList;
  co_return;
}
std::vector<std::shared_ptr<PoliceData>> PoliceService::GetPolicesData() { return g_covert->polices; }
void PoliceService::ResetPolice() { g_covert->polices.clear(); }

int PoliceService::GetNumberOfPolices(Country*) { return 1; }
int PoliceService::GetAvailablePoliceSlots() { return 0; }
bool PoliceService::IsMaxAmountPoliceOut() { return GetAvailablePoliceSlots() == 0; }
int PoliceService::GetAvailableMaxTier(Country*) { return 1; }
int PoliceService::GetRandomTier(Country*, int) { return 1; }
PoliceBehaviours PoliceService::GetPoliceBehaviour(Country*) { return PoliceBehaviours::BODYGUARD; }
engine::Task<engine::GameObject*> PoliceService::CreateWorldPolice(std::string, int, int, int, int, std::string,
                                                                   PoliceBehaviours) {
  co_return nullptr;
}

}  // namespace graft
