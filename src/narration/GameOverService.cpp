#include "narration/GameOverService.h"

#include "core/Player.h"
#include "world/AllianceService.h"

namespace graft {

std::string GameOverService::FormatSummaryNumber(int n) {
  static const char* const words[] = {"one", "two", "three"};
  return "<b>" + (n >= 1 && n <= 3 ? std::string(words[n - 1]) : std::to_string(n)) + "</b>";
}

std::string GameOverService::GetWinStatisticsAsAStory() {
  return "You corrupted the entire world. " + GetEndStatisticsAsAStory();
}

std::string GameOverService::GetEndStatisticsAsAStory() {
  const long long bribes = PlayerLogService::GetStat(StatNames::WorldLeaderBribeSuccessful);
  const long long spent = PlayerLogService::GetStat(StatNames::MoneySpentTotal);
  return "You bribed " + FormatSummaryNumber(static_cast<int>(bribes)) + " leaders and spent <b>$ " +
         std::to_string(spent) + "</b>.";
}

std::string GameOverService::GetWinningAllianceSentence() {
  const std::string name = AllianceService::GetCurrentAllianceName();
  return name.empty() ? "" : "The " + name + " alliance stood against you to the end.";
}

std::string GameOverService::GetPlayerTitle() { return "The Puppet Master"; }

}  // namespace graft
