#pragma once
// A country's built-in definition: one JSON object per "countrydata" text asset, read
// once per process and never changed. A key missing from the text keeps the default here.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/records/RecordChecks.h"
#include "engine/data/Record.h"
#include "engine/data/RecordGlm.h"
#include "core/records/LeaderTypes.h"
#include "core/records/ContinentNames.h"
#include "core/records/CountryConfig.h"

namespace graft {

struct CountrySpecification {
  std::string name;
  std::string description;
  std::string formatName;
  int militaryLevel = 5;
  int economyLevel = 5;
  int developmentLevel = 5;
  float bonusPayment = 1;
  // Fractions of the country's ground bounds, {x, y} with y along the map's z; (0, 0)
  // puts the leader at the country's centre.
  glm::vec2 worldLeaderPosition{0, 0};
  glm::vec2 headquarterPosition{0, 0};
  std::vector<glm::vec2> buildingPositions;
  std::vector<std::string> firstnameMale;
  std::vector<std::string> firstnameMaleEvil;
  std::vector<std::string> firstnameFemale;
  std::vector<std::string> firstnameFemaleEvil;
  std::vector<std::string> lastname;
  std::vector<std::string> lastnameEvil;
  int startPopulationMillions = 2;
  std::vector<Ethnicities> ethnicities{Ethnicities::Caucasian, Ethnicities::Black, Ethnicities::Asian,
                                       Ethnicities::Hispanic};
  ContinentNames continent = ContinentNames::NONE;
  std::vector<std::string> neighbours;

  static constexpr auto Fields() {
    using S = CountrySpecification;
    return engine::Fields(
        engine::Field("name", &S::name), engine::Field("description", &S::description),
        engine::Field("formatName", &S::formatName), engine::Field("militaryLevel", &S::militaryLevel),
        engine::Field("economyLevel", &S::economyLevel), engine::Field("developmentLevel", &S::developmentLevel),
        engine::Field("bonusPayment", &S::bonusPayment),
        engine::Field("worldLeaderPosition", &S::worldLeaderPosition),
        engine::Field("headquarterPosition", &S::headquarterPosition),
        engine::Field("buildingPositions", &S::buildingPositions),
        engine::Field("firstnameMale", &S::firstnameMale), engine::Field("firstnameMaleEvil", &S::firstnameMaleEvil),
        engine::Field("firstnameFemale", &S::firstnameFemale),
        engine::Field("firstnameFemaleEvil", &S::firstnameFemaleEvil), engine::Field("lastname", &S::lastname),
        engine::Field("lastnameEvil", &S::lastnameEvil),
        engine::Field("startPopulationMillions", &S::startPopulationMillions),
        engine::Field("ethnicities", &S::ethnicities), engine::Field("continent", &S::continent),
        engine::Field("neighbours", &S::neighbours));
  }

  // Refuses what would break the world build or the rules: a format name that is not a
  // map object name, a start level off the 1..10 scale, and no ethnicity to draw a
  // leader from. Everything else (missing name pools, one-sided neighbours) is only
  // warned about when the country is made.
  engine::ReadResult OnAfterRead() const;
};

inline engine::ReadResult CountrySpecification::OnAfterRead() const {
  const int top = CountryConfig::MaxCountryLevel();
  return checks::FirstFailure({
      checks::FormatName("formatName", formatName),
      checks::InRange("militaryLevel", militaryLevel, 1, top),
      checks::InRange("economyLevel", economyLevel, 1, top),
      checks::InRange("developmentLevel", developmentLevel, 1, top),
      ethnicities.empty() ? engine::ReadResult::Fail("ethnicities is empty: a leader could not be drawn")
                          : engine::ReadResult::Ok(),
  });
}

}  // namespace graft
