/*
 * Moves a country's discipline once a month and draws the consequences. ProcessMonthlyDiscipline
 * works out the change from the political state, applies it, then brings the two discipline
 * statuses in line with the new value, and a corrupted country that has sunk to its limit is
 * turned into a lost one. The same monthly change feeds the forecasts, which decide when the
 * low-discipline status, the tutorial and the leader's yearly warning appear. The class keeps no
 * state of its own: it lives in the country record, the statuses and the notification keys.
 */
#include "world/DisciplineService.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include <glm/glm.hpp>

#include "core/WorldTimer.h"
#include "engine/core/Format.h"
#include "core/records/HeadquarterTypes.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "core/records/WorldLeaderConfig.h"
#include "leaders/WorldLeaderStatuses.h"
#include "narration/TutorialService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "core/records/CountryConfig.h"
#include "world/CountryService.h"

namespace graft {
namespace {
// Both the cap on the recovery forecast and the answer when discipline is not rising at all.
constexpr int kMaxRecoveryForecastMonths = 500;

// A third of the way up a scale counts 1, two thirds 2, the top 3 (in floats, floored).
int Thirds(int value, int top) {
  // With a top of 10, 3 gives 0.9 and counts 0, 4 gives 1.2 and counts 1, 7 gives 2.1 and counts
  // 2. Nothing is clamped, so a value above the top can count more than 3.
  return static_cast<int>(std::floor(static_cast<float>(value) / static_cast<float>(top) * 3.0f));
}

std::optional<glm::vec3> LeaderPosition(Country* country) {
  auto* leader = country ? country->GetMyWorldLeader() : nullptr;
  if (!leader) return std::nullopt;
  return leader->transform().position();
}
}  // namespace

// The order matters: the change is applied first, so the statuses and the lost check both see the
// new value.
void DisciplineService::ProcessMonthlyDiscipline(Country* country) {
  if (!country || !country->data) return;
  switch (country->GetMyState()) {
    case PoliticalState::CORRUPTED: {
      // A protected country leaves before anything happens, so its statuses are not refreshed
      // either.
      if (CountryService::IsProtectedFromLost(country)) return;
      const int change = GetMonthlyDisciplineChange(country);
      country->ChangeDiscipline(change);
      SyncDisciplineStatuses(country, change);
      // Only corrupted countries can be lost this way. The statuses were synced while the state
      // was still CORRUPTED, so the lock was judged by the rebellion limit.
      if (IsLostDiscipline(country)) ConvertToLostBecauseOfLackOfDisciplin(country);
      return;
    }
    case PoliticalState::LOST:
    case PoliticalState::DEMOCRATIC: {
      const int change = GetMonthlyDisciplineChange(country);
      country->ChangeDiscipline(change);
      SyncDisciplineStatuses(country, change);
      return;
    }
    default: return;
  }
}

int DisciplineService::GetMonthlyDisciplineChange(Country* country) {
  if (!country || !country->data) return 0;
  switch (country->GetMyState()) {
    case PoliticalState::DEMOCRATIC: return CountryConfig::DisciplinePerMonthAsDemocratic();
    case PoliticalState::LOST: return CountryConfig::DisciplinePerMonthAsLost();
    case PoliticalState::CORRUPTED: return GetMonthlyDisciplineChangeAsCorrupted(country);
    default: return 0;
  }
}

// A worked case: HQ connection 1, tower 2, military level 5 gives 1, rank in the second third 1,
// development in the second third 1. That is 1 + 2 + 1 + 1 - 1 = 4, and with a configured drop of
// 5 the result is 4 - 5 - 1 = -2. A missing leader counts as rank 0.
int DisciplineService::GetMonthlyDisciplineChangeAsCorrupted(Country* country) {
  if (!country || !country->data) return 0;
  const CountryData& c = *country->data;
  const int pipes = country->IsConnectedWithHQ() ? 1 : 0;
  const int tower = country->HasBuilding(BuildingNames::PROPAGANDA_TOWER) ? 2 : 0;
  const int military = GetMilitaryDisciplineModifier(c.militaryLevel);
  WorldLeader* leader = country->GetMyWorldLeader();
  const int rank = leader && leader->data ? Thirds(leader->data->rank, WorldLeaderConfig::MaxRank()) : 0;
  const int development = Thirds(c.developmentLevel, CountryConfig::MaxCountryLevel());
  const int change = pipes + tower + military + rank - development - CountryConfig::DisciplineDropPerMonth() - 1;
  // Only the fall is removed: -2 becomes 0, while a gain of 2 stays 2.
  if (leader && leader->HasStatus(LeaderStatuses::SUPER_CORRUPTED)) return std::max(change, 0);
  return change;
}

int DisciplineService::GetMilitaryDisciplineModifier(int militaryLevel) {
  if (militaryLevel <= 3) return 0;
  if (militaryLevel <= 6) return 1;
  return 2;
}

// The limit depends on the state, so the same value can mean different things. With a rebellion
// limit of 10 and a recovery limit of 30, a corrupted country at 20 is not lost, yet a lost
// country at 20 stays locked.
bool DisciplineService::IsLostDiscipline(Country* country) {
  if (!country || !country->data) return false;
  const int limit = country->GetMyState() == PoliticalState::LOST ? CountryConfig::DisciplineRecoveryLimit()
                                                                  : CountryConfig::DisciplineBeforeRebellion();
  return country->data->discipline <= limit;
}

int DisciplineService::MonthsUntilDisciplineLostAsCorrupted(Country* country, int monthlyChange) {
  if (!country || !country->data) return INT_MAX;
  const int above = country->data->discipline - CountryConfig::DisciplineBeforeRebellion();
  // Tested before the direction of change, so a country already at the limit gets 0 even when its
  // discipline is rising.
  if (above <= 0) return 0;
  if (monthlyChange >= 0) return INT_MAX;
  // Rounded up, because the limit is reached within a started month: 7 above at -3 a month gives
  // 2.33, so 3 months. A change of 0 has already returned, so there is no division by zero.
  return static_cast<int>(std::ceil(static_cast<float>(above) / static_cast<float>(-monthlyChange)));
}

// Both ends matter: 0 means already at the limit, which is no longer a warning, and INT_MAX for
// steady or rising discipline fails the upper bound.
bool DisciplineService::IsLowDisciplineDanger(Country* country, int monthlyChange) {
  const int months = MonthsUntilDisciplineLostAsCorrupted(country, monthlyChange);
  return months > 0 && months <= CountryConfig::LowDisciplineWarningMonths;
}

// Keeps the two statuses exclusive: the lock wins over the warning, and each path removes the one
// that no longer applies. It runs for democracies and lost countries too; their low-discipline
// test still measures against the rebellion limit.
void DisciplineService::SyncDisciplineStatuses(Country* country, int monthlyChange) {
  if (!country || !country->data) return;
  if (IsLostDiscipline(country)) {
    StatusService::RemoveStatus(country, CountryStatuses::LOW_DISCIPLINE);
    StatusService::AddStatus(country, CountryStatuses::LOST_DISCIPLINE_LOCKED);
    return;
  }
  StatusService::RemoveStatus(country, CountryStatuses::LOST_DISCIPLINE_LOCKED);
  if (!IsLowDisciplineDanger(country, monthlyChange)) {
    StatusService::RemoveStatus(country, CountryStatuses::LOW_DISCIPLINE);
    return;
  }
  StatusService::AddStatus(country, CountryStatuses::LOW_DISCIPLINE);
  // Runs after the status is added. The leader or his status row may be missing, so both are
  // checked.
  if (auto* leader = country->GetMyWorldLeader())
    if (auto* row = leader->Statuses()) row->UpdateLowDisciplineAnimation();
  TryShowLowDisciplineTutorial(country, monthlyChange);
  TryWarnLeaderAboutLowDisciplineYearly(country, monthlyChange);
}

void DisciplineService::TryShowLowDisciplineTutorial(Country* country, int monthlyChange) {
  const int months = MonthsUntilDisciplineLostAsCorrupted(country, monthlyChange);
  if (months > 0 && months <= CountryConfig::LowDisciplineWarningMonths)
    TutorialService::ShowLowDisciplineTutorial(country, months);
}

// The message is signed by the leader, so a country without one sends none. It repeats the danger
// test because it can be called on its own.
void DisciplineService::TryWarnLeaderAboutLowDisciplineYearly(Country* country, int monthlyChange) {
  WorldLeader* leader = country ? country->GetMyWorldLeader() : nullptr;
  if (!leader || !leader->data || !country->data) return;
  const int months = MonthsUntilDisciplineLostAsCorrupted(country, monthlyChange);
  if (months <= 0 || months > CountryConfig::LowDisciplineWarningMonths) return;
  // No country in the key: one warning a year for the whole world.
  const std::string key = engine::Format("LowDisciplineWarning_{0}", TimeService::GetCurrentYear());
  // The same key goes out with the message below, so the first country in danger takes the year's
  // warning and the others stay silent.
  if (NotificationService::HasBeenNotifiedBefore(key)) return;
  const std::string& name = country->data->name;
  const PoliticalState state = country->GetMyState();
  const std::string text =
      engine::Format("At this rate, we will lose control of {0} in <b>{1}</b> months.\n\n",
                     ColorService::StateColoredText(name, state, true), months) +
      "Corrupting more countries, a <b>Propaganda Tower</b>, connecting this country to the HQ and a higher ranked "
      "leader would keep discipline at bay.\n\n~ " +
      leader->GetFullName() + ", " + ColorService::StateColoredText(name, state, false);
  const std::string& formatName = country->data->formatName;
  NotificationService::LeaderMessage("Warning: Low discipline in " + name, text, key, formatName, formatName, 0,
                                     std::nullopt, false, 1, std::nullopt, false, std::nullopt);
}

// The memo goes out before the leader leaves, while his position can still be read for the camera
// focus.
void DisciplineService::ConvertToLostBecauseOfLackOfDisciplin(Country* country) {
  if (!country || !country->data) return;
  const std::string& name = country->data->name;
  NotificationService::BossMessage(name + " Lost: Discipline Collapse",
                                   "We have lost disciplinary control of <b>" + name +
                                       "</b>. \n\nTaking over countries increase overall discipline but also an "
                                       "experienced leader could have prevented this outcome.",
                                   "lostBecauseOfDiscipline", "", 1.5f, LeaderPosition(country), true, 1, true,
                                   nullptr, false, false);
  CountryService::LeaveCorruptedFor(country, PoliticalState::LOST);
}

// Simulates month by month with today's change held constant. From 10 to a limit of 30 at 8 a
// month, discipline goes 18, 26, 34, so the answer is 3.
int DisciplineService::MonthsUntilDisciplineRecovered(Country* country) {
  if (!country || !country->data) return 0;
  const int limit = CountryConfig::DisciplineRecoveryLimit();
  // Wider than int, so repeated additions near the limit cannot overflow.
  long long discipline = country->data->discipline;
  if (discipline >= limit) return 0;
  const int change = GetMonthlyDisciplineChange(country);
  if (change <= 0) return kMaxRecoveryForecastMonths;
  int months = 0;
  while (discipline < limit && months < kMaxRecoveryForecastMonths) {
    discipline += change;
    ++months;
  }
  return months;
}

std::string DisciplineService::GetDisciplineAsAColoredString(Country* country) {
  const int discipline = country && country->data ? country->data->discipline : 0;
  const int top = CountryConfig::MaxDiscipline();
  // The lower bound of 1 on the divisor avoids a division by zero. The clamp affects only the
  // colour; the printed number is the raw value, or 0 without a record.
  const float t = std::clamp(static_cast<float>(discipline) / static_cast<float>(std::max(top, 1)), 0.0f, 1.0f);
  const glm::vec4 low(176 / 255.0f, 84 / 255.0f, 84 / 255.0f, 1.0f);
  const glm::vec4 high(110 / 255.0f, 159 / 255.0f, 93 / 255.0f, 1.0f);
  // A straight blend per channel: at half the maximum, red is (176 + 110) / 2 = 143 out of 255.
  const glm::vec4 colour = low + (high - low) * t;
  return engine::Format("<color=#{0}>{1}</color> / {2}", ColorService::ToHex(colour), discipline, top);
}

}  // namespace graft
