#pragma once
// Marks an icon of the status row with the status it shows (set by its template) and
// remembers what the row last applied to it, so that colours are set and animations
// restarted only when the value behind them changes.
#include <optional>

#include "engine/scene/Component.h"
#include "core/records/LeaderTypes.h"
#include "core/records/CountryData.h"

namespace graft {

class StatusIcon : public engine::Component {
 public:
  CountryStatuses countryStatus = CountryStatuses::None;
  LeaderStatuses worldLeaderStatus = LeaderStatuses::None;
  int suspiciousColorTier = -1;
  int lowDisciplineAnimationTier = -1;
  int lastSuperCorruptedRank = -1;
  std::optional<bool> isAllianceColor;

  bool HasCountryStatus() const { return countryStatus != CountryStatuses::None; }
  bool HasWorldLeaderStatus() const { return worldLeaderStatus != LeaderStatuses::None; }
};

}  // namespace graft
