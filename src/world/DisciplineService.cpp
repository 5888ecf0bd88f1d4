#include "world/DisciplineService.h"

namespace graft {

void DisciplineService::ProcessMonthlyDiscipline(Country*) {}
bool DisciplineService::IsLostDiscipline(Country*) { return false; }

}  // namespace graft
