#pragma once
// The country services: a country's record made from its definition (world build, every
// reset) or resumed from a save with its leader, definition lookups, sending a corrupted
// country's leader out, super-democracy eligibility, measuring countries and placing
// points in them, status counts, and the colours of the country pieces.
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/async/Task.h"
#include "core/records/WorldLeaderData.h"
#include "core/records/CountryData.h"
#include "core/records/CountrySpecification.h"

namespace engine {
class GameObject;
}

namespace graft {

class Country;

class CountryService {
 public:
  // The colour memory of one country, per piece shape: what it shows now, and the
  // democratic colour drawn for it once. Kept for the process, across resets, so a country
  // keeps its democratic colours from run to run.
  struct CountryColorState {
    std::map<const engine::GameObject*, glm::vec4> CurrentColors;
    std::map<const engine::GameObject*, glm::vec4> BaseDemocraticColors;
  };

  static engine::Task<bool> DefineCountryData(std::shared_ptr<const CountrySpecification> definition);
  // Warnings only; always true.
  static engine::Task<bool> ValidateSpecification(std::shared_ptr<const CountrySpecification> definition);
  // A fresh record from the first definition of that format name, letter case ignored.
  static engine::Task<void> ResetCountryData(std::string formatName);
  // Puts a saved record back on its country and brings its leader back (a new democratic
  // one without saved leader data, a new one in the successor state for a leader saved
  // while leaving office, else the saved leader). The record and the leader data are
  // checked first: a value the rules cannot run on is repaired or dropped, with a log line.
  static engine::Task<void> ResumeCountry(std::shared_ptr<CountryData> countryData,
                                          std::shared_ptr<WorldLeaderData> leaderData);
  static engine::Task<std::shared_ptr<const CountrySpecification>> GetCountrySpecification(std::string formatName);
  // Sends the leader out, killed, so that the country takes `state`; LOST is refused for
  // the HQ country.
  static void LeaveCorruptedFor(Country* country, PoliticalState state);
  static bool IsProtectedFromLost(Country* country);
  static bool CanBecomeSuperDemocratic(Country* country);
  static int CountStatus(CountryStatuses status);
  // Map area: the sum of width × depth of the bounds of every shape below the country on
  // an object whose name contains "CountryPiece".
  static float CalculateCountrySize(Country* country);
  // A point at fractions (clamped to 0..1) of the country's ground bounds, at the height of
  // the country object.
  static glm::vec3 GetPositionIn(Country* country, float percentX, float percentZ);
  // Whether the ground below the point belongs to the named country.
  static bool IsAboveCountryPieces(const std::string& countryName, const glm::vec3& point);
  static void InitializeColors(Country* country);
  static void UpdateColor(Country* country, bool fade);
  // The country's colour memory, or null before its colours were first drawn.
  static const CountryColorState* GetColorState(const std::string& formatName);
};

}  // namespace graft
