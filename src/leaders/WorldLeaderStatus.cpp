/*
 * Gives each of the four leader statuses its fixed name, description and enum value, through the
 * one protected base constructor that all four kinds call.
 */
#include "leaders/WorldLeaderStatus.h"

#include <string>
#include <utility>

#include "core/records/WorldLeaderConfig.h"

namespace graft {

WorldLeaderStatus::WorldLeaderStatus(std::string display, std::string text, LeaderStatuses status)
    : displayName(std::move(display)), description(std::move(text)), worldLeaderStatus(status) {}

StatusAssassinating::StatusAssassinating()
    : WorldLeaderStatus("Assassinating", "The world leader is about to get assassinated.",
                        LeaderStatuses::ASSASSINATING) {}

// The minimum rank is read from the configuration when the object is built and becomes part of the
// text, so a descriptor keeps the number it was built with. The bold tags are part of the
// description and reach whatever displays it.
StatusSuperCorrupted::StatusSuperCorrupted()
    : WorldLeaderStatus("Super Corrupted",
                        "The world leader is super corrupted at rank <b>" +
                            std::to_string(WorldLeaderConfig::SuperCorruptedMinRank()) +
                            "</b> or higher, stopping monthly discipline loss and democratic influence.",
                        LeaderStatuses::SUPER_CORRUPTED) {}

StatusSuspicious::StatusSuspicious()
    : WorldLeaderStatus("Suspicious", "The world leader is suspicious of you which means you have to be careful.",
                        LeaderStatuses::SUSPICIOUS) {}

StatusWanted::StatusWanted()
    : WorldLeaderStatus("Wanted", "The world leader is wanted by the boss, giving a bounty when taken care of.",
                        LeaderStatuses::WANTED) {}

}  // namespace graft
