/*
 * Builds the seven kinds of continent, each handing its fixed values to the shared base
 * constructor. The bonus is the whole factor, so 1.3 means 30% more. Countries stay empty here and
 * are filled later by ContinentService.
 */
#include "world/Continent.h"

#include <utility>

namespace graft {

// The initialisers follow the order in which the members are declared, so difficulty comes before
// bonus although the parameters arrive the other way round.
Continent::Continent(ContinentNames name, std::string display, float incomeBonus, ContinentDifficulties level)
    : continentName(name), displayName(std::move(display)), difficulty(level), bonus(incomeBonus) {}

Africa::Africa() : Continent(ContinentNames::AFRICA, "Africa", 1.3f, ContinentDifficulties::EASY) {}
Asia::Asia() : Continent(ContinentNames::ASIA, "Asia", 1.5f, ContinentDifficulties::MEDIUM) {}
Europe::Europe() : Continent(ContinentNames::EUROPE, "Europe", 1.7f, ContinentDifficulties::HARD) {}
NorthAmerica::NorthAmerica()
    : Continent(ContinentNames::NORTH_AMERICA, "North America", 1.8f, ContinentDifficulties::HARD) {}
SouthAmerica::SouthAmerica()
    : Continent(ContinentNames::SOUTH_AMERICA, "South America", 1.4f, ContinentDifficulties::EASY) {}
SouthEastAsia::SouthEastAsia()
    : Continent(ContinentNames::SOUTH_EAST_ASIA, "South East Asia", 1.4f, ContinentDifficulties::MEDIUM) {}
WestAsia::WestAsia() : Continent(ContinentNames::WEST_ASIA, "West Asia", 1.4f, ContinentDifficulties::MEDIUM) {}

}  // namespace graft
