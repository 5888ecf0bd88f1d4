#pragma once
// The employer's words and his part in the leaders' succession: the corruption-milestone
// memos (each once per run), the memo that recommends moving the HQ when the police close
// in and their bribes are out of reach, the yearly remark of the HQ overview, and the
// corrupted successor (a planted leader, else perhaps a VIP, else an ordinary one).
#include <array>
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace graft {

class Country;
class Police;
struct BossBossData;
struct LogEntry;
struct PoliceData;

class BossBossService {
 public:
  static constexpr std::array<int, 4> CorruptionMilestones{25, 50, 75, 90};

  // Day 15, after the bounty check: the memo for the highest milestone newly reached.
  static void CreateCorruptionCheckNotification(BossBossData* data);
  // The highest milestone at most `corruptionPercent` not yet commented; 0 for none.
  static int GetHighestReachedUncommentedMilestone(int corruptionPercent, const std::vector<int>& commentedMilestones);
  // Records every milestone up to `milestone` (array order), so a jump silences the skipped.
  static void MarkMilestonesUpTo(int milestone, std::vector<int>& commentedMilestones);
  static std::string CreateCorruptionMilestoneTitle(int milestone);
  static std::string CreateCorruptionMilestoneMessage(int milestone, int currentPercent);

  // A chopper on the map as the HQ-move warning sees it: its record and its bribe price.
  struct Chopper {
    const PoliceData* data = nullptr;
    long long bribePrice = 0;
  };
  // Called when a chopper starts heading for the homeland: at most one warning a game day,
  // only when the player cannot pay off every chopper bound for the homeland and an
  // affordable corrupted move target exists.
  static void WarnIfHQMoveRecommended(Police* triggeringPolice);
  // The same over records and prices (the live choppers in registry order).
  static void WarnIfHQMoveRecommended(const PoliceData* triggeringPolice, const std::vector<Chopper>& liveChoppers);
  // The homeland's valid neighbours, else every valid corrupted country: the cheapest move
  // within `availableMoney` (ties keep the earlier); null when none.
  static Country* FindCheapestHQMoveTarget(long long availableMoney, int& cheapestCost);
  // Exists, has a record, is not the homeland, is corrupted and its leader stands on the
  // map (a move is priced only where a leader piece is).
  static bool IsValidHQMoveTarget(Country* country);

  // The one-line remark on this year for the HQ overview.
  static std::string CreateComment();
  static void EvaluateAssassinations(std::vector<std::string>& happenings,
                                     const std::vector<const LogEntry*>& logs);
  static void EvaluateBribes(std::vector<std::string>& happenings, const std::vector<const LogEntry*>& logs);
  static void EvaluateLostToCorrupt(std::vector<std::string>& happenings, const std::vector<const LogEntry*>& logs);
  // "A", "A and B", "A, B, and C".
  static std::string FormatCountryList(const std::vector<std::string>& names);
  // One element, uniformly with the global generator; "" for none.
  static std::string Pick(const std::vector<std::string>& options);

  // Installs the corrupted successor of the country's leader: the planted leader when the
  // country holds one and it takes office, else a VIP leader when the chance passes, else an
  // ordinary new one.
  static engine::Task<void> CreateWorldLeaderReplacement(Country* country);
};

}  // namespace graft
