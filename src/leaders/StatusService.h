#pragma once
// The one way statuses change: each is held at most once, and a change refreshes the
// leader's icon row. (The status definitions with their texts and icons come with the
// status rules.)
#include "leaders/LeaderTypes.h"
#include "world/CountryData.h"

namespace graft {

class Country;
class WorldLeader;

class StatusService {
 public:
  // False when there is no leader (or country) or the status is already held (or, to
  // remove, not held).
  static bool AddStatus(WorldLeader* leader, LeaderStatuses status);
  static bool AddStatus(Country* country, CountryStatuses status);
  static bool RemoveStatus(WorldLeader* leader, LeaderStatuses status);
  static bool RemoveStatus(Country* country, CountryStatuses status);
  // Rebuilds the icon row of a leader in office that has one.
  static void Refresh(WorldLeader* leader);
};

}  // namespace graft
