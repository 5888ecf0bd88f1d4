#pragma once
// The story of a run for the end screens. (Stand-in until the narration lands: fixed
// sentences from the statistics, no random wording; the number words are the real ones.)
#include <string>

namespace graft {

class GameOverService {
 public:
  // "<b>one</b>", "<b>two</b>", "<b>three</b>", else the digits in bold.
  static std::string FormatSummaryNumber(int n);
  static std::string GetWinStatisticsAsAStory();
  static std::string GetEndStatisticsAsAStory();
  // "" when no alliance stood against the player.
  static std::string GetWinningAllianceSentence();
  static std::string GetPlayerTitle();
};

}  // namespace graft
