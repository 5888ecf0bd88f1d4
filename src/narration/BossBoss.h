#pragma once
// The employer Boss-Boss on "Actors/HQ": his saved record, and his day 15, which runs the
// bounty check, the corruption-milestone memo and the tutorial's monthly checks, in that
// order (the memos they send queue in that order too).
#include <memory>

#include "core/EventManager.h"
#include "core/ModelBase.h"
#include "core/records/BossBossData.h"
#include "core/records/GameEvents.h"
#include "narration/BossPortrait.h"

namespace graft {

struct GameState;

class BossBoss : public ModelBase {
 public:
  std::shared_ptr<BossBossData> data = std::make_shared<BossBossData>();
  // Takes the run's record (a state without one gets a new one, which the next snapshot
  // saves); called by the set-up before the first day ticks.
  void ResumeWithState(GameState& state);
  void DayChange(TimeChangedEvent e);
  void MonthlyChange();

 protected:
  void Start() override;

 private:
  EventManager::Subscription onDayChange_;
};

}  // namespace graft
