#pragma once
// Country population. The start draw is final; the yearly change and the collapse are
// stand-ins until the population rules land (no change, no collapse).
namespace graft {

class Country;
struct CountrySpecification;

class PopulationService {
 public:
  // Thousands: with a = startPopulationMillions × 1000, a whole number from a − a/10
  // inclusive to a + a/10 exclusive (whole-number division), one draw of the global
  // generator.
  static int GetStartPopulation(const CountrySpecification& specification);
  // The yearly change in thousands.
  static int GetPopulationChange(Country* country);
  static bool IsLostPopulation(Country* country);
  static void ConvertToLostBecauseOfLackOfPopulation(Country* country);
};

}  // namespace graft
