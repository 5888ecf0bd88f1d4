#pragma once
// The alliance of democracies. (Stand-in until the alliance rules land: no alliance is
// founded; a country leaving one is taken off the member list.)
#include <string>

namespace graft {

class AllianceService {
 public:
  static bool IsAlliancesAllowed();
  static bool ShouldCreateAlliance();
  static void CreateWorldPoliceAlliance();
  static bool ShouldGrowAlliance();
  static void GrowAlliance();
  static void RemoveFromAlliance(const std::string& formatName);
};

}  // namespace graft
