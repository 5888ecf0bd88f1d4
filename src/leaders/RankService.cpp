/*
 * Moves a leader's promotion countdown, works out the next one and handles the step into super
 * corruption. The calls form a sequence around a rank change made by the caller: ShouldBePromoted
 * ticks the countdown and answers, the caller raises the rank, then the other two methods read the
 * new rank. All state sits in the leader's record, and a leader without one is left alone. Status
 * changes go through StatusService and messages through NotificationService.
 */
#include "leaders/RankService.h"

#include <string>

#include "engine/core/Format.h"
#include "headquarters/HQUpgradesService.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "core/records/WorldLeaderConfig.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"

namespace graft {
namespace {
// Serves both the check for an earlier notification and the message itself, so the two uses must
// keep the same key.
constexpr const char* kAcademyKey = "academyinitiation";
constexpr const char* kSuperCorruptedKey = "superCorruptedPromotion";

void AnnounceAcademy(WorldLeader* leader) {
  Country* country = leader->GetMyCountry();
  // Without a country record there is no name to put in the text, so nothing is sent.
  if (!country || !country->data) return;
  const std::string fullName = leader->GetFullName();
  const std::string named = ColorService::StateColoredText(country->data->name, country->GetMyState(), false);
  NotificationService::LeaderMessage(
      fullName + " of " + country->data->name + " has started the leader academy!",
      "I am honoured to be one of the first in the glorious leader academy, this will greatly reduce the time it "
      "takes for me to climb in ranks and I will be able to squeeze.. I mean lead the " +
          named + " in a better manner!\n\n~~ " + fullName + ", " + named,
      kAcademyKey, country->data->formatName, "", 0, std::nullopt, false, 1, std::nullopt, false, std::nullopt);
}

std::string TitleOfRank(int rank) {
  const auto& titles = WorldLeaderConfig::corruptedTitles();
  auto it = titles.find(rank);
  // A rank missing from the title table still gives readable text instead of a failed lookup.
  return it == titles.end() ? "Unknown" : it->second;
}
}  // namespace

bool RankService::ShouldBePromoted(WorldLeader* worldLeader) {
  if (!worldLeader || !worldLeader->data) return false;
  WorldLeaderData& record = *worldLeader->data;
  if (record.rank >= WorldLeaderConfig::MaxRank()) return false;
  // The value before the decrement decides. A stored 1 becomes 0 and answers false; the next call
  // finds 0, stores -1 and answers true.
  const int countdown = record.monthsUntilPromotion;
  record.monthsUntilPromotion = countdown - 1;
  return countdown <= 0;
}

int RankService::CalculateMonthsUntilNextPromotion(WorldLeader* worldLeader) {
  if (!worldLeader || !worldLeader->data) return 0;
  // Runs before the countdown is read at the end, because with the academy the value already in
  // the record is returned as it stands.
  const bool academy = HQUpgradesService::RunUpgradeIfExisting(UpgradeNames::LEADER_ACADEMY, worldLeader);
  if (academy && !NotificationService::HasBeenNotifiedBefore(kAcademyKey)) AnnounceAcademy(worldLeader);
  WorldLeaderData& record = *worldLeader->data;
  if (!academy)
    record.monthsUntilPromotion =
        WorldLeaderConfig::MonthsUntilPromotion() + WorldLeaderConfig::MonthsIncreaseBetweenPromotion() * record.rank;
  return record.monthsUntilPromotion;
}

void RankService::NotifiyIfPromotedToSuperCorrupted(WorldLeader* worldLeader) {
  if (!worldLeader || !worldLeader->data) return;
  const int minRank = WorldLeaderConfig::SuperCorruptedMinRank();
  const int rank = worldLeader->data->rank;
  if (rank < minRank) return;
  // Comes before the check for a held status, so that a leader who is already super corrupted
  // still gets his row's number refreshed at each later rank.
  StatusService::RefreshSuperCorruptedRankNumber(worldLeader);
  if (worldLeader->HasStatus(LeaderStatuses::SUPER_CORRUPTED)) return;
  StatusService::AddStatus(worldLeader, LeaderStatuses::SUPER_CORRUPTED);
  // A leader who first arrives here above the minimum rank gets the status but no memo.
  if (rank != minRank) return;
  Country* country = worldLeader->GetMyCountry();
  if (!country || !country->data) return;
  const std::string named = ColorService::StateColoredText(country->data->name, country->GetMyState(), false);
  const std::string superCorrupted = ColorService::StateColoredText("super corrupted", PoliticalState::CORRUPTED, false);
  const std::string text =
      engine::Format("Tears of joy! <b>{0}</b>, leader of <b>{1}</b> has become {2}. Leaders become this after "
                     "reaching the title of <b>{3}</b> (Rank <b>{4}</b>).",
                     worldLeader->GetFancyName(), named, superCorrupted, TitleOfRank(minRank), minRank) +
      "\n\nA " + superCorrupted + " leader stops monthly discipline loss and fully blocks influence from democratic nations.";
  NotificationService::BossMessage("A Super Leader has grown in power!", text, kSuperCorruptedKey,
                                   country->data->formatName, 0, std::nullopt, false, 1, true, nullptr, false, false);
}

}  // namespace graft
