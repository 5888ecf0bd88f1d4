#include "operations/CovertServices.h"

#include "core/records/GameState.h"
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
