#include "narration/BossBoss.h"

#include "core/EventManager.h"
#include "core/records/GameState.h"
#include "narration/BossBossService.h"
#include "narration/BountyService.h"
#include "narration/TutorialService.h"

namespace graft {

void BossBoss::ResumeWithState(GameState& state) {
  data = state.bossBossData ? state.bossBossData : (state.bossBossData = std::make_shared<BossBossData>());
}

void BossBoss::Start() {
  onDayChange_ = EventManager::StartListening(GameEvents::DayChange, this, &BossBoss::DayChange);
}

void BossBoss::DayChange(TimeChangedEvent e) {
  if (e.day == 15) MonthlyChange();
}

void BossBoss::MonthlyChange() {
  if (BountyService::CanCreateBounty() && BountyService::ShouldCreateBounty()) BountyService::CreateBountyWithDialog(this);
  BossBossService::CreateCorruptionCheckNotification(data.get());
  TutorialService::RunMonthlyChecks();
}

}  // namespace graft
