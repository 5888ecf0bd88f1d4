#pragma once
// The built-in definitions every subsystem reads: countries ("countrydata"), VIP leaders
// ("vipleader") and world events ("worldevent"), loaded once per process by
// DataManagerService::LoadGameInitDataAsync and shared read-only from then on.
#include <string>
#include <utility>
#include <vector>

#include "core/records/RecordChecks.h"
#include "engine/data/Record.h"
#include "core/records/VIPWorldLeaderSpecification.h"
#include "core/records/WorldEventSpecification.h"
#include "core/records/ContinentNames.h"
#include "core/records/CountrySpecification.h"

namespace graft {

struct GameInitData {
  std::vector<CountrySpecification> countrySpecifications;
  std::vector<VIPWorldLeaderSpecification> vipWorldLeaderSpecifications;
  std::vector<WorldEventSpecification> worldEventSpecifications;
};

}  // namespace graft
