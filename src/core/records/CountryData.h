#pragma once
// The saved record of one country: made from its definition when a run starts, changed by
// the country rules, written into the saved game (keys and order as the fields here,
// enumerations as numbers) and read back on resume. The political state is not here: the
// country's leader holds it.
#include <optional>
#include <string>
#include <vector>

#include "core/records/RecordChecks.h"
#include "engine/data/Record.h"
#include "core/records/HeadquarterTypes.h"
#include "core/records/WorldLeaderData.h"
#include "core/records/ContinentNames.h"
#include "core/records/CountryConfig.h"

namespace graft {

// Flags of CountryData::statuses, each held at most once; changed only through the status
// service. None is the value of a status icon that shows no country status and is never
// stored.
GRAFT_ENUM(CountryStatuses, HAS_ALLIANCE = 0, SUPER_DEMOCRATIC = 1, HAS_MINERALS = 2, LOW_DISCIPLINE = 3,
           LOST_POPULATION_LOCKED = 4, LOST_DISCIPLINE_LOCKED = 5, PLANTED_LEADER = 6, None = 7)

struct CountryData {
  std::string name;
  std::string description;
  std::string formatName;
  ContinentNames continent = ContinentNames::NONE;
  std::vector<std::string> neighbours;
  std::vector<WorldLeaderData> prisoners;
  std::optional<WorldLeaderData> plantedLeader;
  int plantedMonths = 0;
  // Saved with the record but set and read by nothing: always 0.
  float x = 0;
  float y = 0;
  int populationThousands = 0;
  int startPopulationThousands = 0;
  int militaryLevel = 0;
  int developmentLevel = 0;
  int economyLevel = 0;
  float bonusPayment = 1;
  int aggression = 0;
  int discipline = 100;
  int monthsWithState = 0;
  int democraticInfluenceTotal = 0;
  int democraticInfluenceLastMonth = 0;
  int monthsBetweenElection = 48;
  std::vector<CountryStatuses> statuses;
  std::vector<BuildingNames> buildingNames;

  static constexpr auto Fields() {
    using C = CountryData;
    return engine::Fields(
        engine::Field("name", &C::name), engine::Field("description", &C::description),
        engine::Field("formatName", &C::formatName), engine::Field("continent", &C::continent),
        engine::Field("neighbours", &C::neighbours), engine::Field("prisoners", &C::prisoners),
        engine::Field("plantedLeader", &C::plantedLeader), engine::Field("plantedMonths", &C::plantedMonths),
        engine::Field("x", &C::x), engine::Field("y", &C::y),
        engine::Field("populationThousands", &C::populationThousands),
        engine::Field("startPopulationThousands", &C::startPopulationThousands),
        engine::Field("militaryLevel", &C::militaryLevel), engine::Field("developmentLevel", &C::developmentLevel),
        engine::Field("economyLevel", &C::economyLevel), engine::Field("bonusPayment", &C::bonusPayment),
        engine::Field("aggression", &C::aggression), engine::Field("discipline", &C::discipline),
        engine::Field("monthsWithState", &C::monthsWithState),
        engine::Field("democraticInfluenceTotal", &C::democraticInfluenceTotal),
        engine::Field("democraticInfluenceLastMonth", &C::democraticInfluenceLastMonth),
        engine::Field("monthsBetweenElection", &C::monthsBetweenElection), engine::Field("statuses", &C::statuses),
        engine::Field("buildingNames", &C::buildingNames));
  }

  // A saved country the rules could not run on is refused: a key that is not a format
  // name, a level off the 1..MaxCountryLevel scale, or a status list holding a flag twice
  // or the icon-only None. Nested leader records check themselves.
  engine::ReadResult OnAfterRead() const;
};

inline engine::ReadResult CountryData::OnAfterRead() const {
  const int top = CountryConfig::MaxCountryLevel();
  return checks::FirstFailure({
      checks::FormatName("formatName", formatName),
      checks::InRange("militaryLevel", militaryLevel, 1, top),
      checks::InRange("developmentLevel", developmentLevel, 1, top),
      checks::InRange("economyLevel", economyLevel, 1, top),
      checks::FlagList("statuses", statuses, CountryStatuses::None),
  });
}

}  // namespace graft
