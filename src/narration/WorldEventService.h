#pragma once
// World events: every random choice an event makes (the probability roll, the order in
// which definitions are tried, which countries it picks and how many) comes from one
// 32-bit key of the run's seed, the calendar date, the definition's identifier and a
// label. An event shown again after a load (same seed, same date) picks the same targets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/records/WorldEventSpecification.h"
#include "engine/async/Task.h"

namespace graft {

class Country;
class WorldEventBase;
class WorldEventModal;

class WorldEventService {
 public:
  // FNV-1a over the UTF-16 units of each present part, each part closed by "|"; absent
  // parts add nothing; 0 and 1 become 1. Read as a signed 32-bit value.
  static std::int32_t HashDeterministic(const std::vector<std::optional<std::string>>& parts);
  // The key of (seed, identifier, year, month, day, salt).
  static std::int32_t GetDeterministicSortKey(const WorldEventSpecification* specification,
                                              const std::optional<std::string>& salt);
  // Seeded integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int GetDeterministicRange(const WorldEventSpecification* specification, const std::string& salt,
                                   int minInclusive, int maxExclusive);
  // A new list in the seeded order of (salt + ":" + format name); countries without a
  // record are dropped, ties go by format name.
  static std::vector<Country*> OrderDeterministically(const std::vector<Country*>& countries,
                                                      const WorldEventSpecification* specification,
                                                      const std::string& salt);
  // The definition's probability, or the base one when 0, against a seeded roll 0..99.
  static bool RollEventProbability(const WorldEventSpecification* specification);

  // The seed the keys use: the game state's, else the one its session id gives.
  static int CurrentSeed();

  // ---- the scheduler: once a month (day 18) the first remaining definition whose rules
  // hold gets its one roll; a shown event is pending in the save until answered.
  static engine::Task<void> ProcessAllEventsAsync();
  static void Reset();
  static engine::Task<bool> ResumePendingEventAsync();
  static engine::Task<void> EnsureInitializedAsync();
  static engine::Task<void> RebuildEventListAsync();
  static bool HasPendingEvent();
  static bool RunEvent(const std::shared_ptr<const WorldEventSpecification>& specification, bool test,
                       bool persistPending);
  static bool DisplayAndStart(std::shared_ptr<WorldEventBase> worldEvent, bool test, bool persistPending);
  static void WorldEventDone(WorldEventBase* worldEvent);
  static void RegisterEventRolled(const WorldEventSpecification* specification);
  static void RegisterPendingEvent(const WorldEventSpecification* specification);
  static void ClearPendingEvent(const std::string& eventId);
  static WorldEventModal* GetWorldEventModal();
  static std::vector<std::shared_ptr<const WorldEventSpecification>> GetRemainingEvents();
  static bool HasRemainingEvents();
  static std::string GetEventId(const WorldEventSpecification* specification);
  // Whether the developer's test sequence runs (every matching definition then fires).
  static bool IsTestSequenceRunning();
};

}  // namespace graft
