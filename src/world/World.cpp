/*
 * Connects the world record to the events that move the game on. World answers each change of a
 * country's political state with map updates, the win check and rewards, while WorldTimeChange, on
 * the same scene object, runs the monthly, daily and yearly rules. Both work on the one WorldData
 * record, which ResumeWithState must put in place for a loaded or new game. The order inside the
 * handlers matters, since earlier steps change what later ones see or end the handler altogether.
 */
#include "world/World.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameEngine.h"
#include "core/records/GameState.h"
#include "core/Phases.h"
#include "core/WorldTimer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "headquarters/BuildingService.h"
#include "headquarters/HQUpgradesService.h"
#include "narration/BossBoss.h"
#include "narration/WorldEventService.h"
#include "narration/EndGameService.h"
#include "narration/YearlySummaryService.h"
#include "core/records/PoliceConfig.h"
#include "operations/SuspectService.h"
#include "world/AllianceService.h"
#include "world/ContinentService.h"
#include "world/CountryBorderService.h"
#include "world/Country.h"
#include "world/MineralsService.h"
#include "world/WorldConfig.h"
#include "world/WorldService.h"
#include "world/WorldIncome.h"
#include "core/EconomyService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "presentation/NotificationService.h"
#include "core/Player.h"
#include "core/records/WorldLeaderConfig.h"

namespace graft {

// ---- World ----------------------------------------------------------------------------

void World::Awake() {
  // The month's money comes from the corrupted countries; the economy below only asks.
  EconomyService::SetIncomeSource(&WorldIncome::MonthlyIncome);
  // A leader counts as a portrait target only while a record exists and marks them alive; the name
  // is looked up afresh on each call.
  NotificationService::SetPortraitTargetCheck([](const std::string& formatName) {
    WorldLeader* leader = WorldLeaderService::GetWorldLeader(formatName);
    return leader && leader->data && leader->data->alive;
  });
  // A refused bribe angers the world as soon as it is on the record.
  PlayerLogService::SetEntryObserver([](const LogEntry& entry) {
    // The cast gives null for other kinds of entry, so only a bribe that failed raises aggression,
    // and it does so for the country named in the entry.
    if (auto* bribe = dynamic_cast<const BribeLogEntry*>(&entry); bribe && !bribe->success)
      WorldService::IncreaseWorldAggression(WorldService::GetCountry(bribe->countryFormatName),
                                            WorldLeaderConfig::AggressionIncreaseFailedBribe());
  });
  // Added only when absent: a second handler on this object would run every monthly rule twice.
  if (!gameObject()->GetComponent<WorldTimeChange>()) gameObject()->AddComponent<WorldTimeChange>();
}

void World::Start() {
  onStateChange_ = EventManager::StartListening(GameEvents::StateChange, this, &World::StateChanged);
}

// The map is brought up to date before the win check, so even the winning change is shown there.
void World::StateChanged(StateChangeEvent eventData) {
  CountryConnectionService::RefreshAllConnections(true);
  // The neighbours' strips read this country's pressure: they change with it.
  CountryBorderService::ColorBordersWithNeighbours(WorldService::GetCountry(eventData.countryFormatName));
  if (WorldService::AllWorldLeadersAreCorrupt()) {
    // Victory ends the handling here: the last country corrupted brings no continent check,
    // propaganda tower, upgrade or discipline reward. The win sequence is started without being
    // waited for.
    engine::Forget(GameEngineService::WinGame());
    return;
  }
  Country* country = WorldService::GetCountry(eventData.countryFormatName);
  if (country && country->data) {
    // A country outside the seven continents makes the lookup throw; that must not end
    // the raise for the listeners after this one (police, meter, ocean).
    try {
      ContinentService::ContinentCheck(country->data->continent);
    } catch (const std::exception& e) {
      engine::Log::Error("World: continent check skipped for " + eventData.countryFormatName + ": " + e.what());
    }
  }
  // Only these two kinds of change earn discipline. A corrupted country that falls to LOST matches
  // neither branch and earns nothing.
  if (eventData.newState == PoliticalState::CORRUPTED) {
    ProcessWorldExpansion();
    HQUpgradesService::RunUpgradeIfExisting(UpgradeNames::AUTO_PROPAGANDA, country);
    WorldService::RewardDisciplin(CountryConfig::DisciplineRewardCorrupted());
  } else if (eventData.newState == PoliticalState::LOST && eventData.oldState == PoliticalState::DEMOCRATIC) {
    WorldService::RewardDisciplin(CountryConfig::DisciplineRewardDemocraticToLost());
  }
}

// Called when a country turns corrupted. The early return keeps the unlock and its notice from
// being repeated with each further country.
void World::ProcessWorldExpansion() {
  if (BuildingService::HasBuildingUnlocked(BuildingNames::PROPAGANDA_TOWER)) return;
  if (WorldService::GetCorruptedCountriesPercent(true) >= BuildingConfig::propagandaTowerUnlockedThreshold)
    BuildingService::UnlockPropagandaTowerAndNotify();
}

engine::Task<void> World::ResumeWithState(GameState& gameState) {
  // World and the game state share one record, so the monthly changes made through World are also
  // seen in the game state. A state without a record receives a fresh one, held by both. The task
  // keeps a reference to gameState, which must therefore outlive it.
  data = gameState.worldData ? gameState.worldData : (gameState.worldData = std::make_shared<WorldData>());
  if (gameState.countryDataList.empty()) {
    co_await WorldService::CreateWorldLeadersForNewGame();
  } else {
    co_await WorldService::ResumeCountriesAndWorldLeaders(gameState);
  }
}

// ---- WorldTimeChange ------------------------------------------------------------------

void WorldTimeChange::Awake() { world = gameObject()->GetComponent<World>(); }

void WorldTimeChange::Start() {
  onMonthChange_ = EventManager::StartListening(GameEvents::MonthChange, this, &WorldTimeChange::MonthChange);
  onDayChange_ = EventManager::StartListening(GameEvents::DayChange, this, &WorldTimeChange::DayChange);
  onYearChange_ = EventManager::StartListening(GameEvents::YearChange, this, &WorldTimeChange::YearChange);
}

// The two pauses count down before anything else, so a pause standing at 1 ends this month and the
// end game may already progress in the same call.
void WorldTimeChange::MonthChange(TimeChangedEvent) {
  World* w = world.get();
  if (!w || !w->data) return;
  WorldData& data = *w->data;
  if (data.pauseAllianceCreation > 0) data.pauseAllianceCreation -= 1;
  if (data.pauseEndGameProcess > 0) data.pauseEndGameProcess -= 1;
  ProgressWorldAggression();
  ProgressPoliceAdvances();
  if (data.pauseEndGameProcess == 0 && EndGameService::IsEndGame()) EndGameService::ProgressEndGame();
  // Suspicion is handled every second month, in the odd-numbered ones.
  if (TimeService::GetCurrentMonth() % 2 == 1) SuspectService::ProcessWorldSuspicion();
  if (MineralsService::IsMineralsPhase(w) && MineralsService::ShouldCreateMineralFinding())
    MineralsService::CreateMineralFinding();
  if (AllianceService::IsAlliancesAllowed()) {
    // Founding and growing exclude each other within a month, so a new alliance does not gain
    // members through this handler until a later month.
    if (AllianceService::ShouldCreateAlliance()) {
      AllianceService::CreateWorldPoliceAlliance();
    } else if (AllianceService::ShouldGrowAlliance()) {
      AllianceService::GrowAlliance();
    }
  }
}

void WorldTimeChange::DayChange(TimeChangedEvent data) {
  // Started without waiting, so the calendar does not stand still while the events play out.
  if (data.day == 18) engine::Forget(WorldEventService::ProcessAllEventsAsync());
}

// The event carries the year that has just begun, while the summary covers the one that ended: a
// raise for year 5 sums up year 4.
void WorldTimeChange::YearChange(TimeChangedEvent data) { YearlySummaryService::CreateYearlySummary(data.year - 1); }

void WorldTimeChange::ProgressWorldAggression() {
  World* w = world.get();
  if (!w || !w->data) return;
  const int p = WorldService::GetCorruptedCountriesPercent(false);
  // The upgrade writes its strength into this value; without the troll factory it stays 0 and the
  // higher floor applies.
  IntValue trolls(0);
  HQUpgradesService::RunUpgradeIfExisting(UpgradeNames::TROLL_FACTORY, trolls);
  const int t = trolls.Value();
  const int a = w->data->worldAggression;
  int s = 1;
  // The upper bound is exclusive, so the step is 1 or 2 in total. With aggression 50, 30 percent
  // corrupted and a troll value of 1, the gap of 20 allows a draw and the result is 48 or 47.
  if (a - p >= 16) s = engine::Random::Range(1, 3);
  const int floor = t > 0 ? p / 3 : p / 2;
  // The floor can also lift aggression: at 10 with 40 percent corrupted and no trolls, it rises to
  // 20.
  w->data->worldAggression = std::max(floor, a - t - s);
}

// The phases unlock strictly in order, and each locked one ends the call whether or not it was
// just opened. Taking many countries early therefore cannot bring tier two before the first police
// phase, which depends on time alone. The later tiers need either enough months or a large enough
// corrupted share.
void WorldTimeChange::ProgressPoliceAdvances() {
  const int q = WorldService::GetCorruptedCountriesPercent(true);
  if (!PhaseService::IsUnlocked(Phases::POLICE)) {
    if (TimeService::HasMonthsPassed(WorldConfig::MonthsUntilCountryPolice())) PhaseService::Unlock(Phases::POLICE);
    return;
  }
  if (!PhaseService::IsUnlocked(Phases::POLICE_TIER_TWO)) {
    if (TimeService::HasMonthsPassed(PoliceConfig::MonthsUntilTierTwoPolice()) ||
        q >= PoliceConfig::PartsTakenOverUntilTierTwoPolice())
      PhaseService::Unlock(Phases::POLICE_TIER_TWO);
    return;
  }
  if (!PhaseService::IsUnlocked(Phases::POLICE_TIER_THREE)) {
    if (TimeService::HasMonthsPassed(PoliceConfig::MonthsUntilTierThreePolice()) ||
        q >= PoliceConfig::PartsTakenOverUntilTierThreePolice())
      PhaseService::Unlock(Phases::POLICE_TIER_THREE);
  }
}

}  // namespace graft
