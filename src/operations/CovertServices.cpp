#include "operations/CovertServices.h"

namespace graft {

engine::Task<void> AssassinService::ResumeAssassins(GameState&) { co_return; }
std::vector<std::shared_ptr<AssassinData>> AssassinService::GetAssassinDataList() { return {}; }
void AssassinService::ResetAssassins() {}

engine::Task<void> PoliceService::ResumeWorldPolices(GameState&) { co_return; }
std::vector<std::shared_ptr<PoliceData>> PoliceService::GetPolicesData() { return {}; }
void PoliceService::ResetPolice() {}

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
