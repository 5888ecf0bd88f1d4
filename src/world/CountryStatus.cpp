/*
 * Supplies the fixed texts the player reads about country statuses. Each descriptor's default
 * constructor hands a title, a description and the matching enum value to the protected base
 * constructor, which stores them. Nothing here grants or removes a status; the objects only
 * describe one.
 */
#include "world/CountryStatus.h"

#include <utility>

namespace graft {

// Both strings come in by value and are moved into the members, so the literals passed below are
// turned into strings once.
CountryStatus::CountryStatus(std::string display, std::string text, CountryStatuses status)
    : displayName(std::move(display)), description(std::move(text)), countryStatus(status) {}

StatusAlliance::StatusAlliance()
    : CountryStatus("Alliance", "The country is in an alliance, making it stronger and more dangerous.",
                    CountryStatuses::HAS_ALLIANCE) {}

// DisciplineService sets and lifts this lock: a lost country keeps it while its discipline is at
// or below the recovery limit.
StatusLostDisciplineLocked::StatusLostDisciplineLocked()
    : CountryStatus("Discipline missing",
                    "The country is locked as lost, discipline needs to go back to normal levels (time will heal).",
                    CountryStatuses::LOST_DISCIPLINE_LOCKED) {}

// CountryTimeChange::YearAsLost lifts this lock once the population no longer counts as lost.
StatusLostPopulationLocked::StatusLostPopulationLocked()
    : CountryStatus("Population gone",
                    "The country is locked as lost, population needs to go back to normal levels (time will heal).",
                    CountryStatuses::LOST_POPULATION_LOCKED) {}

StatusLowDiscipline::StatusLowDiscipline()
    : CountryStatus("Low discipline",
                    "The country has low discipline, this means the country might abandon its corrupted leader.",
                    CountryStatuses::LOW_DISCIPLINE) {}

StatusMinerals::StatusMinerals()
    : CountryStatus("Minerals",
                    "The country has access to rare minerals, boosting the economy to an extreme in the right/wrong "
                    "hands.",
                    CountryStatuses::HAS_MINERALS) {}

StatusPlantedLeader::StatusPlantedLeader()
    : CountryStatus("Planted Leader", "There is a planted leader awaiting for the next election here.",
                    CountryStatuses::PLANTED_LEADER) {}

StatusSuperDemocracy::StatusSuperDemocracy()
    : CountryStatus("Super Democracy",
                    "The country is a super democracy, making it more resistant to corruption and more likely to have "
                    "a strong economy.",
                    CountryStatuses::SUPER_DEMOCRATIC) {}

}  // namespace graft
