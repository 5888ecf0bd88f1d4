#pragma once
// The calendar clock: a month every GameConfig::monthTime seconds of game time, days spread
// over each month by its real length, from 1 January 1960. Raises YearChange, MonthChange
// and DayChange on the event bus.
#include <functional>
#include <string>

#include "core/ModelBase.h"
#include "engine/ui/EventSystem.h"

namespace graft {

struct GameState;
class UiText;

class WorldTimer : public ModelBase, public engine::ui::IPointerClickHandler {
 public:
  float speedModifier = 1.0f;
  // Running game seconds since the process started; never reset. Double: a float loses
  // whole seconds after a few days of running.
  double currentTime = 0;
  double lastMonthTime = 0;
  int previousDay = -1;
  int startDay = 1, startMonth = 1, startYear = 1960;
  int day = 1, month = 1, year = 1960;

  static float SpeedOf(const std::string& speedName);
  // Slower, Normal, Fast, Faster, Fastestest.
  static bool IsSpeedName(const std::string& speedName);
  void ChangeGameSpeed(const std::string& speedName);
  void Pause();
  void Resume();
  void ResumeWithState(const GameState& state);
  void ResetWorldTimer();
  // A tap on the date: the employer's status message.
  void OnPointerClick(engine::ui::PointerEventData& e) override;
  void ShowDateStatusMessage();
  // Who shows the status message (title, text): the message pipeline above the calendar
  // registers itself when the scene is built.
  using StatusPresenter = std::function<void(const std::string&, const std::string&)>;
  static void SetStatusPresenter(StatusPresenter presenter);
  // The status message's text (year and health), for the tap and for tests.
  std::string DateStatusMessage() const;
  // Advances the clock by `gameSeconds`; Update calls it with the frame's game time.
  void Advance(double gameSeconds);
  std::string DateLabel() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void RefreshLabel();
  void RaiseDay(int d);
};

class TimeService {
 public:
  static WorldTimer* GetWorldTimer();
  static int GetCurrentDay();
  static int GetCurrentMonth();
  static int GetCurrentYear();
  static int GetMonthsSinceStart();
  static int GetYearsSinceStart();
  static std::string GetCurrentMonthName();
  static bool HasMonthsPassed(int months, bool debug = false);
  static int GetDaysSinceStart();
  static int GetDaysSinceStart(int year, int month, int day);
  static void ResetWorldTime();
};

}  // namespace graft
