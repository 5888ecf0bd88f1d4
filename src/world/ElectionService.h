#pragma once
// Elections in democracies. Each country record has its own period M, drawn once; a
// democratic leader faces an election when his months in power p reach M, survives it
// half the time, and is always replaced once p reaches 2M. Planting a leader brings the
// next election closer.
namespace graft {

class Country;

class ElectionService {
 public:
  // The most months a planted leader waits for his election.
  static constexpr int MaximumMonthsUntilElectionAfterPlanting = 6;

  // With N = CountryConfig::MonthsUntilDemocraticCountryChangeLeader(): a whole number from
  // max(1, N − 10) to N, both included (38 to 48), one draw of the global generator.
  static int GetRandomizedMonthsBetweenElection();
  // p = M, or p >= 2M. False without a leader piece (as are the next three).
  static bool IsElectionDue(Country* country);
  // At p = M one draw of the global generator, replaced above one half; otherwise p >= 2M.
  static bool ShouldElectNewLeader(Country* country);
  // Tells the player (the long message the first time of a run, then the short one) and
  // sends the leader out for a successor of the same state.
  static void ElectAndNotify(Country* country);
  // M − p before the first election; then 2M − p, never below 0.
  static int GetMonthsUntilNextElection(Country* country);
  // The wait for a planted leader of this rank: a share of the months to the next
  // election, smaller for a higher rank, 1 to MaximumMonthsUntilElectionAfterPlanting and
  // never longer than the wait already is.
  static int GetMonthsUntilElectionAfterPlanting(Country* country, int rank);
  // Sets the leader's months in power so that the next election is that wait away.
  static void ShortenElectionTimeAfterPlanting(Country* country, int rank);
};

}  // namespace graft
