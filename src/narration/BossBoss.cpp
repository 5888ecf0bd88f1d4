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
  EventManager::StartListening(GameEvents::DayChange, this, &BossBoss::DayChange);
  listening_ = true;
}

void BossBoss::OnDestroy() {
  if (listening_) EventManager::StopListening(GameEvents::DayChange, this, &BossBoss::DayChange);
  listening_ = false;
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
