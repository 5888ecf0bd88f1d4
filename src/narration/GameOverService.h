#pragma once
// The story of a run for the end screens: sentences picked at random from fixed variants
// over the player's statistics, the calendar and the world record, and after a victory a
// title of three words (or a special one) for the player.
#include <optional>
#include <string>
#include <vector>

namespace graft {

struct PlayerData;

class GameOverService {
 public:
  // "<b>one</b>", "<b>two</b>", "<b>three</b>", else the digits in bold.
  static std::string FormatSummaryNumber(long long n);
  static std::string GetWinStatisticsAsAStory();
  static std::string GetDaysSentence(const PlayerData* data);
  static std::string GetAllianceDissolutionSentence();
  static std::string GetEndStatisticsAsAStory();
  static std::string GetExposureSentence(const PlayerData* data);
  static std::string GetBribeSentence(const PlayerData* data);
  static std::string GetAssassinateSentence(const PlayerData* data);
  static std::string GetLeaderControlSentence(const PlayerData* data);
  static std::string GetEconomySentence(const PlayerData* data);
  static std::string GetWinningAllianceSentence();
  static std::string GetPlayerTitle();
  static std::optional<std::string> TryGetSpecialTitle(const std::string& prefix, const std::string& domain,
                                                       const std::string& role, long long bS, long long bF,
                                                       long long aS, long long aF, long long e, long long sp,
                                                       long long x);
  static std::string Pick(const std::vector<std::string>& options);
};

}  // namespace graft
