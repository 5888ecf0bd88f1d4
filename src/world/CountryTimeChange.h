#pragma once
// The calendar handler of one country, beside its Country component: on day 4 the months
// in the state, the fall of local aggression and the monthly rule of the country's state;
// on day 15 discipline; at each new year the population and levels. A frame that spans
// several days raises only the day it lands on, so a skipped day 4 or 15 skips that
// month's step. Countries run in the order their handlers subscribed (the build order).
#include "core/EventManager.h"
#include "core/records/GameEvents.h"
#include "core/ModelBase.h"
#include "engine/async/Task.h"
#include "engine/scene/Handle.h"

namespace graft {

class Country;

class CountryTimeChange : public ModelBase {
 public:
  engine::Handle<Country> country;

  void DayChange(TimeChangedEvent data);
  void YearChange(TimeChangedEvent data);
  void FourthOfTheMonth();
  void FiftheenthOfTheMonth();
  void MonthAsCorrupt();
  void MonthAsLost();
  engine::Task<void> MonthAsDemocracy();
  // Unlocks democratic influence once CountryConfig::MonthsUntilInfluence months of the run
  // have passed.
  bool IsDemocraticInfluenceActive();
  void YearAsDemocratic();
  void YearAsCorrupted();
  void YearAsLost();

 protected:
  void Awake() override;
  void Start() override;

 private:
  EventManager::Subscription onYearChange_, onDayChange_;
};

}  // namespace graft
