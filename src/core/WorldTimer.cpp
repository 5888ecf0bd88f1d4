/*
 * Turns elapsed game seconds into calendar dates and answers questions about them. Update feeds
 * frame time to Advance, which works out the month and day, raises the change events in order and
 * refreshes the label. TimeService finds the one timer through the scene and derives month, year
 * and day counts from its fields, with fixed fallbacks while there is no timer. The status message
 * combines the calendar with the player's age and history, and goes out through a presenter that
 * must be registered first.
 */
#include "core/WorldTimer.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/records/GameState.h"
#include "core/records/Notification.h"
#include "core/Phases.h"
#include "core/Player.h"
#include "core/UiText.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

namespace graft {

float WorldTimer::SpeedOf(const std::string& speedName) {
  if (speedName == "Slower") return 0.5f;
  if (speedName == "Normal") return 1.0f;
  if (speedName == "Fast") return 2.0f;
  if (speedName == "Faster") return 3.0f;
  if (speedName == "Fastestest") return 4.0f;
  // An unknown name runs at normal speed, so only IsSpeedName can tell a bad name from "Normal";
  // the two lists of names must stay in step.
  return 1.0f;
}

bool WorldTimer::IsSpeedName(const std::string& speedName) {
  for (const char* name : {"Slower", "Normal", "Fast", "Faster", "Fastestest"})
    if (speedName == name) return true;
  return false;
}

// Only stores the factor. The running time scale changes at the next Resume, so choosing a speed
// while paused does not restart the clock.
void WorldTimer::ChangeGameSpeed(const std::string& speedName) { speedModifier = SpeedOf(speedName); }
void WorldTimer::Pause() { engine::Time::SetTimeScale(0); }
void WorldTimer::Resume() { engine::Time::SetTimeScale(speedModifier); }

// Sets the calendar date alone. `currentTime` and `previousDay` carry on, so the next DayChange
// takes its day from the running time, not from the loaded day.
void WorldTimer::ResumeWithState(const GameState& state) {
  day = state.day;
  month = state.month;
  year = state.year;
  RefreshLabel();
}

void WorldTimer::ResetWorldTimer() {
  day = startDay;
  month = startMonth;
  year = startYear;
  RefreshLabel();
}

std::string WorldTimer::DateLabel() const {
  // An impossible month or a zero year gives an empty label, and keeps MonthAbbrev from being
  // asked for a month outside 1 to 12.
  if (month < 1 || month > 12 || year == 0) return "";
  return engine::MonthAbbrev(month) + " " + std::to_string(year);
}

void WorldTimer::RefreshLabel() { SetObjectText(gameObject(), DateLabel()); }

void WorldTimer::Start() {
  // Both texts take taps: the date shows the status message, the cash the income view.
  if (auto* date = engine::Scene::FindByName("WorldTimer"))
    if (auto* text = date->GetComponent<engine::ui::Text>()) text->SetRaycastTarget(true);
  if (auto* cash = engine::Scene::FindByName("Cash"))
    if (auto* text = cash->GetComponent<engine::ui::Text>()) text->SetRaycastTarget(true);
  SetObjectText(gameObject(), "");
  // The clock starts stopped and its label blank; Resume sets the scale to the chosen speed.
  engine::Time::SetTimeScale(0);
}

void WorldTimer::Update() { Advance(engine::Time::deltaTime()); }

void WorldTimer::RaiseDay(int d) {
  // The fields are set before the event goes out, so a handler that asks TimeService for the date
  // sees the day it is being told about.
  day = d;
  previousDay = d;
  EventManager::TriggerEvent(GameEvents::DayChange, TimeChangedEvent{d, month, year});
}

void WorldTimer::Advance(double gameSeconds) {
  const double monthTime = GameConfig::monthTime;
  currentTime += gameSeconds;
  // Compares how many whole months fit into the time before and after this step: going from 1.9 to
  // 2.1 month lengths moves the count from 1 to 2, so a month has passed.
  bool monthPassed = std::floor(currentTime / monthTime) > std::floor(lastMonthTime / monthTime);
  lastMonthTime = currentTime;
  if (monthPassed) {
    // Days of the old month that this frame crossed come first, each once, so a slow frame
    // never skips a day's rules (income on the 25th, world events on the 18th).
    if (previousDay >= 1) {
      // The length must be read before `month` moves on. With `previousDay` 28 in a 31-day month,
      // days 29, 30 and 31 are raised here, still under the old month.
      int last = engine::DaysInMonth(year, month);
      for (int d = previousDay + 1; d <= last; ++d) RaiseDay(d);
    }
    month += 1;
    // The year rolls over before either event is sent, so YearChange comes first and both carry
    // the new date's month and year. `day` is still the old month's: after 31 December 1960 both
    // events say day 31, month 1, year 1961, and DayChange for 1 January follows.
    if (month > 12) {
      month = 1;
      year += 1;
      EventManager::TriggerEvent(GameEvents::YearChange, TimeChangedEvent{day, 1, year});
    }
    EventManager::TriggerEvent(GameEvents::MonthChange, TimeChangedEvent{day, month, year});
    // Zero means that no day of the new month has been raised yet, so the loop below begins at day
    // 1.
    previousDay = 0;
    RefreshLabel();
  }
  int days = engine::DaysInMonth(year, month);
  double within = std::fmod(currentTime, monthTime);
  // Spreads the month's days evenly over its time: halfway through a 30-day month gives floor(15)
  // + 1, day 16. The two clamps hold the result within the month.
  int d = static_cast<int>(std::floor(within / monthTime * days)) + 1;
  if (d < 1) d = 1;
  if (d > days) d = days;
  if (d == previousDay) return;
  // Raises every day since the last one: from 3 to 6 it sends 4, 5 and 6. The initial -1 fails
  // this test, so the first frame raises only the current day instead of all those before it.
  if (previousDay >= 0 && d > previousDay) {
    for (int k = previousDay + 1; k <= d; ++k) RaiseDay(k);
  } else {
    RaiseDay(d);  // first frame, or a loaded date ahead of the running time
  }
}

std::string WorldTimer::DateStatusMessage() const {
  Player* player = PlayerService::GetPlayer();
  if (!player) return "";
  int age = player->GetMyAge();
  // Distinct countries taken over this year, from the log's corruption entries.
  std::vector<std::string> seen;
  if (player->data)
    for (auto& entry : player->data->history.log)
      if (auto* c = dynamic_cast<CorruptionLogEntry*>(entry.get()))
        if (c->year == year && std::find(seen.begin(), seen.end(), c->countryFormatName) == seen.end())
          seen.push_back(c->countryFormatName);
  std::string takeover =
      seen.empty() ? "No countries have been taken over this year. A quiet calendar is a poor excuse for leadership."
                   : engine::Format("So far, <b>{0}</b> {1} been taken over this year.", seen.size(),
                                    seen.size() == 1 ? "country has" : "countries have");
  // Years left before the unhealthy age; zero or negative once it is reached, which leads to the
  // last two texts.
  int left = GameConfig::unhealthyAge - age;
  // Turns the fraction into a whole percentage for display: 0.05 becomes 5.
  int chance = engine::RoundToIntHalfEven(GameConfig::ageDeathChance * 100.0f);
  std::string health;
  // The ranges are more than 15 years left, 6 to 15, 1 to 5, then the first ten years from the
  // unhealthy age on, and everything later. Each test relies on the ones before it having failed.
  if (left > 15) {
    health =
        "Ah, youth. Your heart still beats like a hostile takeover, your hands are steady, and your doctor has not "
        "started using that careful little voice yet. Use these years properly: expand, consolidate, and make enough "
        "enemies that retirement becomes impossible.";
  } else if (left >= 6) {
    health = engine::Format(
        "You have <b>{0}</b> years before your body starts filing formal complaints. The machine still runs, but it "
        "wants better fuel, better doctors, and fewer all-night strategy meetings. Begin investing in longevity with "
        "the same enthusiasm you invest in corruption.",
        left);
  } else if (left >= 1) {
    health = engine::Format(
        "Only <b>{0}</b> {1} until age becomes an operational risk. Start delegating the dull work, keep the "
        "expensive specialists close, and remember: panic is for employees, preparation is for owners.",
        left, left == 1 ? "year" : "years");
  } else if (age < GameConfig::unhealthyAge + 10) {
    health = engine::Format(
        "Your health can sway now. Every month carries a <b>{0}%</b> chance of death, so stop treating your body like "
        "a disposable front company. Keep the doctors paid, the workload controlled, and the succession paperwork out "
        "of sight.",
        chance);
  } else {
    health = engine::Format(
        "Every single month is a <b>{0}%</b> roll of the dice with mortality, and you have been arguing with those "
        "dice for a decade. The specialists are improvising, the machines are humming, and your schedule should "
        "contain fewer risks than your enemies prefer.",
        chance);
  }
  return engine::Format("The year is <b>{0}</b>. {1}\n\n", year, takeover) +
         engine::Format("You are <b>{0}</b> years old. {1}", age, health);
}

void WorldTimer::OnPointerClick(engine::ui::PointerEventData&) { ShowDateStatusMessage(); }

namespace {
struct DateStatusState {
  WorldTimer::StatusPresenter presenter;
};
engine::StaticState<DateStatusState> g_dateStatus;
}  // namespace

void WorldTimer::SetStatusPresenter(StatusPresenter presenter) { g_dateStatus->presenter = std::move(presenter); }

void WorldTimer::ShowDateStatusMessage() {
  // Without a player there is nothing to report, and without a presenter nobody to show it, so the
  // tap does nothing.
  if (!PlayerService::GetPlayer() || !g_dateStatus->presenter) return;
  g_dateStatus->presenter("Time Is Money", DateStatusMessage());
}

// ---- TimeService -------------------------------------------------------------------

namespace {
struct TimeServiceState {
  engine::Handle<WorldTimer> timer;
};
engine::StaticState<TimeServiceState> g_timeService;
}  // namespace

WorldTimer* TimeService::GetWorldTimer() {
  // The remembered timer is used while its handle still yields one; otherwise the scene path is
  // searched again and the outcome stored, so a timer created later is still found.
  if (auto* t = g_timeService->timer.get()) return t;
  auto* go = engine::Scene::Find("GameGUI/Top/TimeHolder/WorldTimer");
  auto* t = go ? go->GetComponent<WorldTimer>() : nullptr;
  g_timeService->timer = t;
  return t;
}

// Messages stamp themselves with the calendar's date; the records cannot see the calendar,
// so it hands them its clock once, when the program starts.
[[maybe_unused]] const bool kNotificationClockInstalled = [] {
  // The date is looked up whenever a stamp is requested, not at installation, when no scene need
  // exist yet. Without a timer it is 1 January 1960.
  Notification::SetDateSource([] {
    return Notification::Date{TimeService::GetCurrentYear(), TimeService::GetCurrentMonth(),
                              TimeService::GetCurrentDay()};
  });
  return true;
}();

int TimeService::GetCurrentDay() {
  auto* t = GetWorldTimer();
  return t ? t->day : 1;
}
int TimeService::GetCurrentMonth() {
  auto* t = GetWorldTimer();
  return t ? t->month : 1;
}
int TimeService::GetCurrentYear() {
  auto* t = GetWorldTimer();
  return t ? t->year : 1960;
}

int TimeService::GetMonthsSinceStart() {
  auto* t = GetWorldTimer();
  if (!t) return 1;
  // The start month counts as 1, so January 1960 gives 1 and March 1961 gives 12 + 3 - 1 + 1 = 15.
  return (t->year - t->startYear) * 12 + t->month - t->startMonth + 1;
}

int TimeService::GetYearsSinceStart() {
  int months = GetMonthsSinceStart();
  // Rounds up to started years: months 1 to 12 give 1, month 13 gives 24 / 12 = 2. Dates before
  // the start are raised to 1.
  int years = (months + 11) / 12;
  return years < 1 ? 1 : years;
}

std::string TimeService::GetCurrentMonthName() { return engine::MonthName(GetCurrentMonth()); }

bool TimeService::HasMonthsPassed(int months, bool debug) {
  int since = GetMonthsSinceStart();
  // Because the start month already counts as 1, a requirement of 1 is met from the first day.
  bool answer = since >= months;
  if (debug)
    engine::Log::Info(engine::Format("[TimeService] HasMonthsPassed? {0} | ", answer ? "True" : "False") +
                      engine::Format("MonthsSinceStart={0} / Required={1}", since, months));
  return answer;
}

namespace {
// Days from 0001-01-01 to the given date (proleptic Gregorian).
long long DayNumber(int y, int m, int d) {
  long long days = 0;
  long long yy = y - 1;
  // Whole years before `y` plus their leap days: for 1960 that is 1959 * 365 + 489 - 19 + 4.
  days = yy * 365 + yy / 4 - yy / 100 + yy / 400;
  for (int k = 1; k < m; ++k) days += engine::DaysInMonth(y, k);
  return days + d - 1;
}
}  // namespace

int TimeService::GetDaysSinceStart() {
  auto* t = GetWorldTimer();
  if (!t) return 0;
  return GetDaysSinceStart(t->year, t->month, t->day);
}

int TimeService::GetDaysSinceStart(int year, int month, int day) {
  auto* t = GetWorldTimer();
  int sy = t ? t->startYear : 1960, sm = t ? t->startMonth : 1;
  // Counted from the first of the start month, so with a January 1960 start 1 January gives 0 and
  // 1 March gives 31 + 29 = 60.
  return static_cast<int>(DayNumber(year, month, day) - DayNumber(sy, sm, 1));
}

void TimeService::ResetWorldTime() {
  if (auto* t = GetWorldTimer()) t->ResetWorldTimer();
}

}  // namespace graft
