#pragma once
// Elections in democracies. The election period draw is final; the rest is a stand-in
// until the election rules land (no election is ever due).
namespace graft {

class Country;

class ElectionService {
 public:
  // With N = CountryConfig::MonthsUntilDemocraticCountryChangeLeader(): a whole number from
  // max(1, N − 10) to N, both included (38 to 48), one draw of the global generator.
  static int GetRandomizedMonthsBetweenElection();
  static bool IsElectionDue(Country* country);
  static bool ShouldElectNewLeader(Country* country);
  // Replaces the leader by an election and tells the player.
  static void ElectAndNotify(Country* country);
};

}  // namespace graft
