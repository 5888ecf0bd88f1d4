#pragma once
// The HQ's saved record, GameState.hqData: the one place that knows the homeland.
#include <optional>
#include <string>
#include <vector>

#include "core/records/SharedTypes.h"
#include "engine/data/Record.h"
#include "core/records/HeadquarterTypes.h"

namespace graft {

struct HQData {
  GRAFT_NESTED_ENUM(State, None = 0, Moving = 1)

  std::string homelandFormatName;  // empty until the player picks a homeland
  std::vector<UpgradeNames> upgradesBought;  // bought and not used up, in order of purchase
  std::optional<SerializableVector3> position;  // null until the HQ is first placed
  State currentState = State::None;  // Moving while a move runs
  // The switchable upgrades the player switched off; absent from older saves (all on).
  std::vector<UpgradeNames> upgradesToggledOff;

  static constexpr auto Fields() {
    return engine::Fields(engine::Field("homelandFormatName", &HQData::homelandFormatName),
                          engine::Field("upgradesBought", &HQData::upgradesBought),
                          engine::Field("position", &HQData::position),
                          engine::Field("currentState", &HQData::currentState),
                          engine::Field("upgradesToggledOff", &HQData::upgradesToggledOff));
  }
};

}  // namespace graft
