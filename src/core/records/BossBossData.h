#pragma once
// The employer's saved record, GameState.bossBossData: the live bounties and the
// corruption milestones already commented.
#include <string>
#include <vector>

#include "engine/data/Record.h"

namespace graft {

struct Bounty {
  std::string targetFormatName;  // the country whose leader is wanted
  int price = 0;                 // fixed when the bounty is made

  static constexpr auto Fields() {
    return engine::Fields(engine::Field("targetFormatName", &Bounty::targetFormatName),
                          engine::Field("price", &Bounty::price));
  }
};

struct BossBossData {
  std::vector<Bounty> bounties;  // oldest first, at most one per country
  // Percent values commented or passed over; never shrinks during a run.
  std::vector<int> corruptionMilestonesCommented;

  static constexpr auto Fields() {
    return engine::Fields(engine::Field("bounties", &BossBossData::bounties),
                          engine::Field("corruptionMilestonesCommented", &BossBossData::corruptionMilestonesCommented));
  }
};

}  // namespace graft
