#pragma once
// The HQ's calendar component on "Actors/HQ": on day 10 of every month the upgrades still
// locked are tested against the run's progress and unlocked, each with a memo from the
// employer. The two chains (assassins, pipes) open at most one member a month, in order.
#include "core/EventManager.h"
#include "core/ModelBase.h"
#include "core/records/GameEvents.h"

namespace graft {

class HQTimeChange : public ModelBase {
 public:
  static constexpr int ScheduleDay = 10;
  static void MonthlyChange();
  void DayChange(TimeChangedEvent data);

 protected:
  void Start() override;

 private:
  EventManager::Subscription onDayChange_;
};

}  // namespace graft
