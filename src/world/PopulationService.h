#pragma once
// Country population in thousands: the start draw, the yearly change (growth in
// democracies and lost countries, decline in corrupted ones, both faster with low
// development), the collapse that turns a corrupted country lost, and the recovery
// forecast of the screens.
namespace graft {

class Country;
struct CountrySpecification;

class PopulationService {
 public:
  // Thousands: with a = startPopulationMillions × 1000, a whole number from a − a/10
  // inclusive to a + a/10 exclusive (whole-number division), one draw of the global
  // generator.
  static int GetStartPopulation(const CountrySpecification& definition);
  // The yearly change in thousands, in floats: ceil(p × rate) with the rate
  // ((MaxCountryLevel − development) / 10 + growth or shrink rate) percent, negative for a
  // corrupted country; 0 in any other state.
  static int GetPopulationChange(Country* country);
  // A LOST country stays collapsed while it has lost PopulationRecoveryLimit percent of
  // its start population; any other from a loss of PopulationDecreaseLeaveCorrupted
  // percent. Never without a start population.
  static bool IsLostPopulation(Country* country);
  // The employer's memo, the leader leaves for a LOST one and the country is locked as
  // lost until its population recovers. Nothing for the HQ country.
  static void ConvertToLostBecauseOfLackOfPopulation(Country* country);
  // The population below which a lost country stays locked: 40 % of the start, rounded up.
  static int GetMinimumPopulation(Country* country);
  // Months, in whole years, until the population is back at the minimum at this year's
  // change; 0 when it is there, at most 600.
  static int MonthsUntilPopulationRecovered(Country* country);
};

}  // namespace graft
