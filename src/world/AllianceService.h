#pragma once
// The alliance of democracies, one at a time. While world aggression runs above
// AggressionUntilAlliances (and from MonthsUntilAlliances into the run), two democracies
// may found it, and it grows by one member now and then; it dissolves when one member is
// left, its acronym is remembered and the next alliance waits four months. Members are
// marked HAS_ALLIANCE and listed, in the order they joined, in the world record.
#include <functional>
#include <string>
#include <vector>

#include "core/records/CountryData.h"

namespace graft {

class AllianceService {
 public:
  // Months no alliance may form or grow after one dissolved.
  static constexpr int PauseAfterDissolving = 4;

  static bool IsAlliancesAllowed();
  // Draws only when there is no alliance.
  static bool ShouldCreateAlliance();
  static void CreateWorldPoliceAlliance();
  // Draws only when there is an alliance.
  static bool ShouldGrowAlliance();
  // One candidate joins, without a message.
  static void GrowAlliance();
  static bool AllianceExists();
  static const std::vector<std::string>& GetAlliance();
  // Democracies with a leader in office, outside the alliance, in registry order; from
  // four of them on only the strongest half, third or quarter (by military level).
  static std::vector<CountryData*> GetAllianceCandidates();
  static void AddToAlliance(const std::string& formatName);
  // A member whose leader left the democratic state (its status is already gone). When
  // that leaves one member, the alliance dissolves.
  static void RemoveFromAlliance(const std::string& formatName);
  // The stored name in display form ("N.A.T.T.O. 2").
  static std::string GetCurrentAllianceName();
  // "A", "A and B", "A, B and C".
  static std::string GetAllianceAsString();
  static std::string GetInstabilityDescription(int corruptedPercent);

  // Candidates are shuffled by sorting them on a fresh key each. The keys come from the
  // platform's unique identifiers unless a test puts its own source in.
  using ShuffleKeySource = std::function<std::string()>;
  static void SetShuffleKeySource(ShuffleKeySource source);
};

}  // namespace graft
