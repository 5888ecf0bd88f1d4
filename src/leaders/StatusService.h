#pragma once
// The one way statuses change: each is held at most once, and a change refreshes the icon
// row of the leader concerned. Also the registries of what the player reads about each
// status, one definition per kind in a fixed order (not the enumeration's order).
#include <memory>
#include <vector>

#include "core/records/LeaderTypes.h"
#include "leaders/WorldLeaderStatus.h"
#include "core/records/CountryData.h"
#include "world/CountryStatus.h"

namespace graft {

class Country;
class WorldLeader;

class StatusService {
 public:
  // False when there is no leader (or country) or the status is already held (or, to
  // remove, not held); nothing is refreshed then.
  static bool AddStatus(WorldLeader* leader, LeaderStatuses status);
  // A country's change refreshes its leader's row; a country without a leader just keeps
  // the status.
  static bool AddStatus(Country* country, CountryStatuses status);
  static bool RemoveStatus(WorldLeader* leader, LeaderStatuses status);
  static bool RemoveStatus(Country* country, CountryStatuses status);
  // Both only for a leader in office whose piece has its status row.
  static void Refresh(WorldLeader* leader);
  static void RefreshSuperCorruptedRankNumber(WorldLeader* leader);

  // The registries, built on first use and shared; their definitions never change.
  static const std::vector<const CountryStatus*>& GetAllCountryStatusDefinitions();
  static const std::vector<const CountryStatus*>& GetAllCountryStatuses() { return GetAllCountryStatusDefinitions(); }
  static const std::vector<const WorldLeaderStatus*>& GetAllWorldLeaderStatusDefinitions();
  static const std::vector<const WorldLeaderStatus*>& GetAllWorldLeaderStatuses() {
    return GetAllWorldLeaderStatusDefinitions();
  }
  // The definitions whose status is held, in registry order; empty without a record.
  static std::vector<const CountryStatus*> GetCountryStatuses(const Country* country);
  static std::vector<const WorldLeaderStatus*> GetWorldLeaderStatuses(const WorldLeader* leader);
  // Forgets both registries; the next use builds them again.
  static void InvalidateCaches();
};

}  // namespace graft
