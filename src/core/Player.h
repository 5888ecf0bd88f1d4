#pragma once
// The player component on "Actors/HQ": the player record, the preferences and the two
// calendar handlers (income and old age on day 25, message bookkeeping every month).
#include <functional>
#include <memory>
#include <string>

#include "core/EventManager.h"
#include "core/records/GameEvents.h"
#include "core/ModelBase.h"
#include "core/records/PlayerData.h"
#include "core/records/HQData.h"
#include "core/records/PlayerPreferences.h"

namespace graft {

struct GameState;

class Player : public ModelBase {
 public:
  std::shared_ptr<PlayerData> data;
  // The run's HQ record, shared with the HQ: the log stamps each entry with its homeland.
  std::shared_ptr<HQData> hqData;
  std::shared_ptr<PlayerPreferences> preferences;

  void ResumeWithState(GameState& state);
  int GetMyAge() const;
  bool DeathByAge() const;
  bool HasUnlockedBuilding(BuildingNames kind) const;
  void AddUnlockedBuilding(BuildingNames kind);
  bool HasContinent(ContinentNames continent) const;
  bool HasBeenNotifiedEnough(const std::string& identity, int times) const;
  bool AddToHasBeenNotified(const std::string& identity, int times);

  void UsePreferences();
  void SavePreference(const std::string& key, const std::string& value);
  bool UnlockNGPlusIfNeeded();

 protected:
  void Start() override;

 private:
  void OnDayChange(TimeChangedEvent e);
  void OnMonthChange(TimeChangedEvent e);
  EventManager::Subscription onDayChange_, onMonthChange_;
};

class PlayerService {
 public:
  static Player* GetPlayer();
  static PlayerHistoryData* GetPlayerHistoryData();
  static PlayerData* GetPlayerData();
};

class PlayerLogService {
 public:
  static bool IsFirstTime(StatNames stat);
  static void AddOrModifyStat(StatNames stat, long long value);
  static long long GetStat(StatNames stat);
  static void LogEvent(std::shared_ptr<LogEntry> entry);
  // Told of every entry once it is logged (the world raises its aggression on a failed
  // bribe); the simulation registers it when the world is made.
  using EntryObserver = std::function<void(const LogEntry&)>;
  static void SetEntryObserver(EntryObserver observer);
};

}  // namespace graft
