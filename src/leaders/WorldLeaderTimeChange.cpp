/*
 * Advances a leader's record with the calendar. Start subscribes to day and year events; one day
 * in each month counts as the month's turn and leads to a promotion check for corrupted leaders,
 * or to a calmer mood and a possible police spawn for democratic ones. The year's turn makes the
 * leader forget one suspected country. Leaders not in power are skipped by both handlers.
 */
#include "leaders/WorldLeaderTimeChange.h"

#include <algorithm>
#include <climits>

#include "core/EventManager.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "leaders/RankService.h"
#include "leaders/WorldLeader.h"
#include "core/records/WorldLeaderConfig.h"
#include "operations/CovertServices.h"
#include "core/records/PoliceConfig.h"
#include "operations/SuspectService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
constexpr int kPromotionDay = 10;
constexpr int kCalmestMood = 50;
}  // namespace

void WorldLeaderTimeChange::Awake() { worldLeader = gameObject()->GetComponent<WorldLeader>(); }

void WorldLeaderTimeChange::Start() {
  onYearChange_ = EventManager::StartListening(GameEvents::YearChange, this, &WorldLeaderTimeChange::YearChange);
  onDayChange_ = EventManager::StartListening(GameEvents::DayChange, this, &WorldLeaderTimeChange::DayChange);
}

void WorldLeaderTimeChange::DayChange(TimeChangedEvent eventData) {
  WorldLeader* leader = worldLeader.get();
  if (!leader || !leader->IsInPower() || eventData.day != kPromotionDay) return;
  // Stops at the largest int, since one more would overflow.
  if (leader->data->monthsInPower < INT_MAX) leader->data->monthsInPower += 1;
  switch (leader->data->state) {
    case PoliticalState::CORRUPTED: MonthChangeAsCorrupted(); break;
    case PoliticalState::DEMOCRATIC: engine::Forget(MonthChangeAsDemocracy()); break;
    default: break;
  }
}

void WorldLeaderTimeChange::MonthChangeAsCorrupted() {
  WorldLeader* leader = worldLeader.get();
  if (!leader || !leader->data || !RankService::ShouldBePromoted(leader)) return;
  leader->data->rank += 1;
  // The rank is raised first so that this calculation and the notification below both see the
  // leader at the new rank.
  leader->data->monthsUntilPromotion = RankService::CalculateMonthsUntilNextPromotion(leader);
  RankService::NotifiyIfPromotedToSuperCorrupted(leader);
}

engine::Task<void> WorldLeaderTimeChange::MonthChangeAsDemocracy() {
  WorldLeader* leader = worldLeader.get();
  if (!leader || !leader->data) co_return;
  // Straight on the record: no log line and no new portrait, even across a mood class.
  if (leader->data->mood < kCalmestMood) leader->data->mood += 1;
  // The mood has already risen, and the chance is computed from the new value. With a limit of 20,
  // a leader at 20 moves to 21 and no longer counts as angry this month.
  if (!ShouldRandomlySpawnPolice()) co_return;
  Country* country = leader->GetMyCountry();
  if (!country || !country->data) co_return;
  const int steps = engine::Random::Range(1, 7);
  const int tier = PoliceService::GetAvailableMaxTier(country);
  // DayChange does not wait for this task. Nothing of the leader is used after the await, as the
  // piece may be gone by then.
  co_await PoliceService::CreateWorldPolice(country->data->formatName, country->data->militaryLevel, tier, steps, 0,
                                            "", PoliceBehaviours::GUARDIAN);
}

bool WorldLeaderTimeChange::ShouldRandomlySpawnPolice() {
  // Tested first, so no random number is drawn while the maximum is out.
  if (PoliceService::IsMaxAmountPoliceOut()) return false;
  const float chance = GetPoliceChance();
  return engine::Random::Value() <= chance;
}

float WorldLeaderTimeChange::GetPoliceChance() const {
  const WorldLeader* leader = worldLeader.get();
  if (!leader || !leader->data) return 0.0f;
  float chance = 0.0f;
  if (leader->IsAlliance()) {
    const int aggression = WorldService::GetWorldAggression();
    // Aggression up to 40 counts once, 41 to 65 twice and anything higher three times.
    const int k = aggression <= 40 ? 1 : aggression <= 65 ? 2 : 3;
    chance = std::max(0.0f, static_cast<float>(k) * PoliceConfig::AllianceChanceToSpawnPolice());
  }
  if (leader->data->mood <= WorldLeaderConfig::AlignmentLimitSpawnPolice())
    chance = std::max(chance, WorldLeaderConfig::AngryChanceToSpawnPolice());
  return std::clamp(chance, 0.0f, 1.0f);
}

void WorldLeaderTimeChange::YearChange(TimeChangedEvent) {
  WorldLeader* leader = worldLeader.get();
  if (leader && leader->IsInPower()) SuspectService::ForgetOneSuspectedCountry(leader);
}

}  // namespace graft
