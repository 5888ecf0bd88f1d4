/*
 * Tracks how strongly a leader suspects the homeland, using a history of country names in his
 * record. The level is counted from that history on each call, the tier follows from the level,
 * and the SUSPICIOUS status follows from them. Code that changes the history must therefore update
 * the status afterwards, as adding and forgetting do here.
 */
#include "operations/SuspectService.h"

#include <algorithm>

#include "core/Phases.h"
#include "core/Player.h"
#include "engine/core/Random.h"
#include "headquarters/HQService.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "core/records/WorldLeaderConfig.h"
#include "world/Country.h"

namespace graft {

int SuspectService::GetSuspectLevel(WorldLeader* leader) {
  if (!leader || !leader->data) return 0;
  const std::string homeland = HQService::GetHomelandFormatName();
  if (homeland.empty()) return 0;
  const auto& history = leader->data->suspectedCountriesHistory;
  // Repeated entries each count: with homeland A, the history A, B, A gives 2.
  return static_cast<int>(std::count(history.begin(), history.end(), homeland));
}

int SuspectService::GetSuspectTier(WorldLeader* leader) {
  if (!leader) return 0;
  const int level = GetSuspectLevel(leader);
  // With a limit of 5, levels 0 and 1 give tier 0, level 2 gives 1, levels 3 and 4 give 2, and 5
  // or more gives 3. The limit must be above 3 for an empty history to give tier 0.
  const int limit = WorldLeaderConfig::SuspectReactLimit();
  if (level < limit - 3) return 0;
  if (level < limit - 2) return 1;
  if (level < limit) return 2;
  return 3;
}

std::string SuspectService::GetSuspectLevelAsString(WorldLeader* leader) {
  static constexpr const char* kWords[] = {"Not", "Little", "Some", "Alot"};
  return kWords[std::clamp(GetSuspectTier(leader), 0, 3)];
}

bool SuspectService::RefreshWorldLeaderSuspicion(WorldLeader* leader) {
  if (!leader || !leader->data) return false;
  // A leader in another state loses the status whatever his tier.
  if (leader->data->state == PoliticalState::DEMOCRATIC && GetSuspectTier(leader) > 0)
    return StatusService::AddStatus(leader, LeaderStatuses::SUSPICIOUS);
  return StatusService::RemoveStatus(leader, LeaderStatuses::SUSPICIOUS);
}

void SuspectService::AddSuspectedCountry(WorldLeader* leader, const std::string& formatName, int strength,
                                         bool refreshVisuals) {
  if (!leader || !leader->data) return;
  WorldLeaderData& record = *leader->data;
  const int moodChange = strength * WorldLeaderConfig::MoodChangePerSuspect();
  if (refreshVisuals) {
    leader->ChangeMood(moodChange);
  } else {
    record.mood += moodChange;
  }
  // Only a democratic country reacts, by at least 1 even for strength 0, and stays within 0 to
  // 100: 98 with strength 5 becomes 100.
  Country* country = leader->GetMyCountry();
  if (country && country->data && country->GetMyState() == PoliticalState::DEMOCRATIC)
    country->data->aggression = std::clamp(country->data->aggression + std::max(1, strength), 0, 100);
  auto& history = record.suspectedCountriesHistory;
  for (int i = 0; i < strength; ++i) history.push_back(formatName);
  const auto keep = static_cast<std::size_t>(WorldLeaderConfig::SuspectHistoryMaxLength());
  // The oldest entries sit in front and go first: with 12 entries and 10 to keep, the first two
  // are dropped. This comes before the level is counted, so forgotten entries no longer weigh.
  if (history.size() > keep) history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(keep));

  const int level = GetSuspectLevel(leader);
  const int limit = WorldLeaderConfig::SuspectReactLimit();
  // The same threshold as tier 1 in GetSuspectTier; the two must change together.
  const bool suspicious = level >= limit - 3;
  if (refreshVisuals) {
    if (suspicious) {
      StatusService::AddStatus(leader, LeaderStatuses::SUSPICIOUS);
    } else {
      StatusService::RemoveStatus(leader, LeaderStatuses::SUSPICIOUS);
    }
  } else {
    auto& statuses = record.statuses;
    // The list is edited directly here, so this test prevents a second SUSPICIOUS entry.
    const bool held = std::find(statuses.begin(), statuses.end(), LeaderStatuses::SUSPICIOUS) != statuses.end();
    if (suspicious && !held) statuses.push_back(LeaderStatuses::SUSPICIOUS);
    if (!suspicious && held) std::erase(statuses, LeaderStatuses::SUSPICIOUS);
  }
  // Bounties unlock one entry before exposure: with a limit of 5, at level 4 and level 5.
  if (level >= limit - 1) PhaseService::Unlock(Phases::BOUNTIES);
  if (level >= limit) PlayerLogService::AddOrModifyStat(StatNames::Exposed, 1);
}

void SuspectService::ForgetOneSuspectedCountry(WorldLeader* leader) {
  if (!leader || !leader->data) return;
  auto& history = leader->data->suspectedCountriesHistory;
  if (history.empty()) return;
  // The upper bound is exclusive, so the index stays within the history, which is not empty here.
  history.erase(history.begin() + engine::Random::Range(0, static_cast<int>(history.size())));
  RefreshWorldLeaderSuspicion(leader);
  StatusService::Refresh(leader);
}

bool SuspectService::ProcessWorldSuspicion() { return false; }

}  // namespace graft
