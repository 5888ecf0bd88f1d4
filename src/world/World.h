#pragma once
// The scene object "World" carries the world record and the world's two components:
// World, which reacts to every change of a country's political state and hands a saved
// game to the countries and leaders, and WorldTimeChange, the world's calendar handler.
#include <memory>

#include "core/EventManager.h"
#include "core/records/GameEvents.h"
#include "core/ModelBase.h"
#include "engine/async/Task.h"
#include "engine/scene/Handle.h"
#include "world/CountryConnectionService.h"
#include "core/records/WorldData.h"

namespace graft {

struct GameState;

class World : public ModelBase {
 public:
  // The current game's record; replaced by every ResumeWithState, left alone by resets.
  std::shared_ptr<WorldData> data = std::make_shared<WorldData>();

  // In this order: the HQ pipes, the win, the continent, and the rewards of a change to
  // CORRUPTED or from DEMOCRATIC to LOST.
  void StateChanged(StateChangeEvent eventData);
  void ProcessWorldExpansion();
  // A new game (no country records) gets its starting states and leaders; a saved game
  // its countries and leaders back.
  engine::Task<void> ResumeWithState(GameState& gameState);

 protected:
  void Awake() override;
  void Start() override;

 private:
  EventManager::Subscription onStateChange_;
};

// The monthly world rules in a fixed order, the day-18 world events and the yearly summary.
// The calendar raises YearChange before MonthChange, so in January the summary comes first.
class WorldTimeChange : public ModelBase {
 public:
  engine::Handle<World> world;

  void MonthChange(TimeChangedEvent eventData);
  void DayChange(TimeChangedEvent data);
  void YearChange(TimeChangedEvent data);
  // Down by 1 a month (2 with the troll factory), 1 or 2 more when far above the corrupted
  // percentage, never below half of it (a third with the troll factory).
  void ProgressWorldAggression();
  // At most one police phase unlocked per month.
  void ProgressPoliceAdvances();

 protected:
  void Awake() override;
  void Start() override;

 private:
  EventManager::Subscription onMonthChange_, onDayChange_, onYearChange_;
};

}  // namespace graft
