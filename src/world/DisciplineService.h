#pragma once
// Country discipline, 0..MaxDiscipline, changed once a month on day 15: it rises in
// democracies and lost countries and usually falls in corrupted ones, where pipes to the
// HQ, a propaganda tower, a strong military and a high-ranked leader slow the fall and a
// high development speeds it. A corrupted country that sinks to the rebellion limit is
// lost that same day. Also the two statuses LOW_DISCIPLINE and LOST_DISCIPLINE_LOCKED,
// the player's warnings, and the forecasts the screens show.
#include <string>

namespace graft {

class Country;

class DisciplineService {
 public:
  // The monthly step (day 15, only while the leader is in office). The HQ country's
  // discipline never changes while it is corrupted.
  static void ProcessMonthlyDiscipline(Country* country);
  // By state: DisciplinePerMonthAsDemocratic, DisciplinePerMonthAsLost, or the corrupted
  // change; 0 without a record or in any other state.
  static int GetMonthlyDisciplineChange(Country* country);
  // pipes + tower + military + rank − development − DisciplineDropPerMonth − 1, never
  // below 0 under a super-corrupted leader.
  static int GetMonthlyDisciplineChangeAsCorrupted(Country* country);
  // 0 up to level 3, 1 for 4 to 6, 2 from 7.
  static int GetMilitaryDisciplineModifier(int militaryLevel);
  // LOST: at or below DisciplineRecoveryLimit; otherwise at or below
  // DisciplineBeforeRebellion.
  static bool IsLostDiscipline(Country* country);
  // Whole months until the rebellion limit at this monthly change: 0 when already there;
  // INT_MAX for a change of 0 or more, or without a record.
  static int MonthsUntilDisciplineLostAsCorrupted(Country* country, int monthlyChange);
  // 0 < months until lost <= LowDisciplineWarningMonths.
  static bool IsLowDisciplineDanger(Country* country, int monthlyChange);
  static void SyncDisciplineStatuses(Country* country, int monthlyChange);
  static void TryShowLowDisciplineTutorial(Country* country, int monthlyChange);
  // At most one warning per calendar year, for all countries together.
  static void TryWarnLeaderAboutLowDisciplineYearly(Country* country, int monthlyChange);
  // The employer's memo, then the leader leaves and a LOST leader follows.
  static void ConvertToLostBecauseOfLackOfDisciplin(Country* country);
  // Months until discipline is back at DisciplineRecoveryLimit at this month's pace; 0 when
  // it is there already, at most 500.
  static int MonthsUntilDisciplineRecovered(Country* country);
  // "<color=#RRGGBB>discipline</color> / max", red at 0 running to green at the maximum.
  static std::string GetDisciplineAsAColoredString(Country* country);
};

}  // namespace graft
