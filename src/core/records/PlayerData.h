/*
 * Lays out what is saved about a player and offers the few methods that keep its totals and lists
 * consistent. PlayerData owns one PlayerHistoryData, which holds log entries and notifications
 * through shared pointers. Each record names its saved members in Fields(), and the derived log
 * entries put the base's fields before their own. RegisterLogEntryTypes ties the derived classes
 * to their tags, so it has to run before a log is saved or loaded.
 */
#pragma once
// The player record, its history and the dated log of covert operations.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/records/GameEvents.h"
#include "core/records/PhaseNames.h"
#include "core/records/HeadquarterTypes.h"
#include "core/records/TutorialSteps.h"
#include "core/records/Notification.h"
#include "core/records/ContinentNames.h"

namespace graft {

// Keys of the statistics ("AssassinateSuccesFul" is a save key: spelled as saved).
GRAFT_ENUM(StatNames, AssassinateSuccesFul = 0, AssassinateFailed = 1, Exposed = 2, BountyClaimed = 3,
           BountyTotalPrice = 4, DoubleTouchCorrupt = 5, DoubleTouchBuild = 6, DoubleTouchAssassinate = 7,
           FreedLeaders = 8, ImprisonedLeaders = 9, WorldLeaderBribeFailed = 10, WorldLeaderBribeSuccessful = 11,
           MoneySpentTotal = 12, MoneyEarnedTotal = 13, LostCorrupted = 14, PlantAttempt = 15, PlantFailed = 16,
           PlantSuccess = 17, PoliceBribe = 18, PoliceDispatched = 19, VisitedHQ = 20, BuiltBuildings = 21,
           UpgradesBought = 22)

GRAFT_ENUM(CostCategories, MURDERER = 0, CORRUPT_COUNTRY = 1, BRIBE_WORLDPOLICE = 2, BRIBE_WORLDLEADER = 3,
           MOVE_WORLDLEADER = 4, UPGRADE = 5, MOVE = 6, BUILDING = 7, WORLD_EVENT_DEMOCRATIC_SPREAD = 8, OTHER = 9)

// A dated entry of the player's log. Saved with a type tag naming its class.
struct LogEntry {
  // The log holds entries by base pointer; a virtual member makes the class polymorphic, so an
  // entry's real class can be told at run time.
  virtual ~LogEntry() = default;
  // Only a starting value: the derived constructors that take arguments replace it with the event
  // that fits.
  GameEvents gameEvent = GameEvents::AssassinationCancelled;
  std::string homelandFormatName;
  // No constructor here sets the date or the homeland, so whoever adds an entry has to fill them
  // in.
  int year = 0, month = 0, day = 0;
  static constexpr auto Fields() {
    return engine::Fields(engine::Field("gameEvent", &LogEntry::gameEvent),
                          engine::Field("homelandFormatName", &LogEntry::homelandFormatName),
                          engine::Field("year", &LogEntry::year), engine::Field("month", &LogEntry::month),
                          engine::Field("day", &LogEntry::day));
  }
};

// The outcome of an attempt on a leader. The full constructor derives gameEvent from the same flag
// as success, so the two agree; code that changes one later must change the other.
struct AssassinationLogEntry : LogEntry {
  AssassinationLogEntry() = default;
  AssassinationLogEntry(std::string country, std::string leader, bool ok)
      : countryFormatName(std::move(country)), targetLeaderName(std::move(leader)), success(ok) {
    // Set in the body because an inherited member cannot appear in a derived class's initialiser
    // list.
    gameEvent = ok ? GameEvents::AssassinationSuccess : GameEvents::AssassinationFailed;
  }
  std::string countryFormatName, targetLeaderName;
  bool success = false;
  static constexpr auto Fields() {
    using E = AssassinationLogEntry;
    return engine::Fields(LogEntry::Fields(), engine::Field("countryFormatName", &E::countryFormatName),
                          engine::Field("targetLeaderName", &E::targetLeaderName), engine::Field("success", &E::success));
  }
};

// Works like AssassinationLogEntry, with the bribe events: true gives BribeSuccess, false gives
// BribeFailed.
struct BribeLogEntry : LogEntry {
  BribeLogEntry() = default;
  BribeLogEntry(std::string country, std::string leader, bool ok)
      : countryFormatName(std::move(country)), bribedLeaderName(std::move(leader)), success(ok) {
    gameEvent = ok ? GameEvents::BribeSuccess : GameEvents::BribeFailed;
  }
  std::string countryFormatName, bribedLeaderName;
  bool success = false;
  static constexpr auto Fields() {
    using E = BribeLogEntry;
    return engine::Fields(LogEntry::Fields(), engine::Field("countryFormatName", &E::countryFormatName),
                          engine::Field("bribedLeaderName", &E::bribedLeaderName), engine::Field("success", &E::success));
  }
};

// Has no success flag because it stands for a single event; both constructors set that event, so a
// default-made entry carries it too.
struct CorruptionLogEntry : LogEntry {
  CorruptionLogEntry() { gameEvent = GameEvents::LostToCorrupt; }
  explicit CorruptionLogEntry(std::string country) : countryFormatName(std::move(country)) {
    gameEvent = GameEvents::LostToCorrupt;
  }
  std::string countryFormatName;
  static constexpr auto Fields() {
    return engine::Fields(LogEntry::Fields(), engine::Field("countryFormatName", &CorruptionLogEntry::countryFormatName));
  }
};

// Registers the three log entry classes with the record layer (idempotent).
void RegisterLogEntryTypes();

// Running totals and recent messages of one player. Change the lists through the methods where
// there is one, since the one-row-per-name rule and the size limit live there and not in the
// containers.
struct PlayerHistoryData {
  // Applied by AddRecentNotification; pushing straight into recentNotifications bypasses it.
  static constexpr int MaxRecentNotifications = 80;

  struct NotificationEntry {
    std::string name;
    int count = 0;
    static constexpr auto Fields() {
      return engine::Fields(engine::Field("name", &NotificationEntry::name),
                            engine::Field("count", &NotificationEntry::count));
    }
  };
  // The sum paid in one category, not a single payment: paying 300 and then 200 for UPGRADE leaves
  // one row of 500.
  struct PayEntry {
    CostCategories category = CostCategories::MURDERER;
    long long totalPrice = 0;
    static constexpr auto Fields() {
      return engine::Fields(engine::Field("category", &PayEntry::category),
                            engine::Field("totalPrice", &PayEntry::totalPrice));
    }
  };

  // One row per name, in order of first registration. GetNotificationCount stops at the first
  // match, so a second row for a name would go unseen.
  std::vector<NotificationEntry> notificationHistory;
  // Holds just the statistics touched so far; GetStat reads an absent one as 0.
  std::map<StatNames, long long> stats;
  // Filled by PlayerData::AddPayment, in order of each category's first payment.
  std::vector<PayEntry> payHistory;
  // Pointers rather than values, because copying a derived entry into a LogEntry would cut off its
  // own fields.
  std::vector<std::shared_ptr<LogEntry>> log;
  // Oldest first, which is why trimming takes from the front.
  std::vector<NotificationPtr> recentNotifications;

  // Saturating: a running total never wraps round.
  void AddStat(StatNames stat, long long amount);
  long long GetStat(StatNames stat) const;
  void RegisterNotification(const std::string& name);
  int GetNotificationCount(const std::string& name) const;
  void AddRecentNotification(NotificationPtr notification);

  static constexpr auto Fields() {
    using H = PlayerHistoryData;
    return engine::Fields(engine::Field("notificationHistory", &H::notificationHistory),
                          engine::Field("stats", &H::stats), engine::Field("payHistory", &H::payHistory),
                          engine::Field("log", &H::log), engine::Field("recentNotifications", &H::recentNotifications));
  }
};

// The root of the player's saved state; its member initialisers describe a new game.
struct PlayerData {
  struct LowPriorityNotificationEntry {
    NotificationPtr notification;
    bool store = true;
    static constexpr auto Fields() {
      return engine::Fields(engine::Field("notification", &LowPriorityNotificationEntry::notification),
                            engine::Field("store", &LowPriorityNotificationEntry::store));
    }
  };

  // Wider than the int start capital, so that a fortune can pass the int limit of 2,147,483,647.
  long long money = GameConfig::startCapital;
  int startAge = GameConfig::startAge;
  GameMode gameMode = GameMode::Normal;
  std::vector<Phases> unlockedPhases;
  std::vector<Phases> completedPhases;
  std::vector<TutorialSteps> tutorialSteps;
  std::vector<ContinentNames> takenContinents;
  std::vector<std::string> worldEventsExperienced;
  // The size of messageIntensityMonths as of the last refresh. It does not fall by itself as
  // months pass, so RefreshMessageIntensity has to be called for that.
  int messageIntensity = 0;
  // One element per message, duplicates included: months 4, 4 and 6 give an intensity of 3 at
  // month 6 and 1 at month 7.
  std::vector<int> messageIntensityMonths;
  std::vector<LowPriorityNotificationEntry> lowPriorityMessages;
  std::string startingCountry;
  PlayerHistoryData history;
  // Unlocked is not bought: purchases are listed in HQData::upgradesBought, which starts empty.
  std::vector<UpgradeNames> upgradesUnlocked{UpgradeNames::LEADER_ACADEMY, UpgradeNames::HQ_PIPES_MK1};
  std::vector<BuildingNames> buildingsUnlocked;

  // Does not check affordability (EconomyService::Pay does).
  void AddPayment(CostCategories category, long long price);
  void RecordMessage(int month);
  void RefreshMessageIntensity(int month);
  void MarkWorldEventExperienced(const std::string& id);
  bool HasExperiencedWorldEvent(const std::string& id) const;

  static constexpr auto Fields() {
    using P = PlayerData;
    // The quoted keys are the saved names; a member can be renamed freely as long as its key text
    // stays.
    return engine::Fields(
        engine::Field("money", &P::money), engine::Field("startAge", &P::startAge),
        engine::Field("gameMode", &P::gameMode), engine::Field("unlockedPhases", &P::unlockedPhases),
        engine::Field("completedPhases", &P::completedPhases), engine::Field("tutorialSteps", &P::tutorialSteps),
        engine::Field("takenContinents", &P::takenContinents),
        engine::Field("worldEventsExperienced", &P::worldEventsExperienced),
        engine::Field("messageIntensity", &P::messageIntensity),
        engine::Field("messageIntensityMonths", &P::messageIntensityMonths),
        engine::Field("lowPriorityMessages", &P::lowPriorityMessages),
        engine::Field("startingCountry", &P::startingCountry), engine::Field("history", &P::history),
        engine::Field("upgradesUnlocked", &P::upgradesUnlocked),
        engine::Field("buildingsUnlocked", &P::buildingsUnlocked));
  }
};

}  // namespace graft
