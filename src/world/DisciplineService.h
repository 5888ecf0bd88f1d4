#pragma once
// Country discipline. (Stand-in until the discipline rules land: discipline never changes
// on its own and is never lost.)
namespace graft {

class Country;

class DisciplineService {
 public:
  // The monthly step, day 15.
  static void ProcessMonthlyDiscipline(Country* country);
  // LOST: discipline at or below DisciplineRecoveryLimit; otherwise at or below
  // DisciplineBeforeRebellion.
  static bool IsLostDiscipline(Country* country);
};

}  // namespace graft
