#pragma once
// The world's saved record, GameState.worldData. A new record has empty lists, no
// alliance name and zeros.
#include <string>
#include <vector>

#include "core/records/RecordChecks.h"
#include "engine/data/Record.h"

namespace graft {

struct WorldData {
  std::vector<std::string> alliance;  // format names of the current alliance's members
  std::string allianceName;
  std::vector<std::string> dissolvedAlliances;  // short names
  int worldAggression = 0;
  int pauseAllianceCreation = 0;  // months
  int pauseEndGameProcess = 0;    // months
  std::vector<std::string> usedVips;  // "firstname|lastname" of VIP leaders already placed

  static constexpr auto Fields() {
    using W = WorldData;
    return engine::Fields(engine::Field("alliance", &W::alliance), engine::Field("allianceName", &W::allianceName),
                          engine::Field("dissolvedAlliances", &W::dissolvedAlliances),
                          engine::Field("worldAggression", &W::worldAggression),
                          engine::Field("pauseAllianceCreation", &W::pauseAllianceCreation),
                          engine::Field("pauseEndGameProcess", &W::pauseEndGameProcess),
                          engine::Field("usedVips", &W::usedVips));
  }

  // The monthly step counts the pauses down to 0 and acts only at 0, so a negative pause
  // would stop the end game and the alliance for good.
  engine::ReadResult OnAfterRead() const {
    return checks::FirstFailure({
        checks::InRange("worldAggression", worldAggression, 0, 100),
        checks::AtLeast("pauseAllianceCreation", pauseAllianceCreation, 0),
        checks::AtLeast("pauseEndGameProcess", pauseEndGameProcess, 0),
    });
  }
};

}  // namespace graft
