#include "operations/CovertServices.h"

namespace graft {

engine::Task<void> AssassinService::ResumeAssassins(GameState&) { co_return; }
std::vector<std::shared_ptr<AssassinData>> AssassinService::GetAssassinDataList() { return {}; }
void AssassinService::ResetAssassins() {}

engine::Task<void> PoliceService::ResumeWorldPolices(GameState&) { co_return; }
std::vector<std::shared_ptr<PoliceData>> PoliceService::GetPolicesData() { return {}; }
void PoliceService::ResetPolice() {}

}  // namespace graft
