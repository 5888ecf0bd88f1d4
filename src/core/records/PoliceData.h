#pragma once
// The saved record of one world police chopper, an entry of GameState.worldPoliceDataList.
// The chopper owns it; the police registry hands the records out for saving.
#include <string>
#include <vector>

#include "core/records/SharedTypes.h"
#include "engine/data/Record.h"

namespace graft {

// How far a chopper may roam for its targets.
GRAFT_ENUM(PoliceBehaviours, BODYGUARD = 0, GUARDIAN = 1, PROTECTOR = 2, WORLDSAVIOR = 3)

struct PoliceData {
  GRAFT_NESTED_ENUM(State, None = 0, Idling = 1, Moving = 2, Searching = 3, Chasing = 4, GivingUp = 5,
                    ArrestingAssassin = 6)

  float targetTotalDistance = 0;  // saved, read by nothing
  int militaryLevel = 0;  // of the origin country at dispatch
  int tier = 0;           // 1..3
  std::string name;
  std::string countryTargetName;   // "" when none
  std::string assassinTargetName;  // "" when none
  std::string originName;          // a record without an origin is not resumed
  SerializableVector3 currentPosition;
  SerializableVector3 idleTarget;  // the zero vector means none
  std::vector<std::string> ignoreCountries;
  int numberOfSteps = 0;
  int maxSteps = 0;
  int hqApproachSlot = -1;  // -1 when none
  State currentState = State::None;
  PoliceBehaviours type = PoliceBehaviours::BODYGUARD;

  static constexpr auto Fields() {
    using P = PoliceData;
    return engine::Fields(
        engine::Field("targetTotalDistance", &P::targetTotalDistance),
        engine::Field("militaryLevel", &P::militaryLevel), engine::Field("tier", &P::tier),
        engine::Field("name", &P::name), engine::Field("countryTargetName", &P::countryTargetName),
        engine::Field("assassinTargetName", &P::assassinTargetName), engine::Field("originName", &P::originName),
        engine::Field("currentPosition", &P::currentPosition), engine::Field("idleTarget", &P::idleTarget),
        engine::Field("ignoreCountries", &P::ignoreCountries), engine::Field("numberOfSteps", &P::numberOfSteps),
        engine::Field("maxSteps", &P::maxSteps), engine::Field("hqApproachSlot", &P::hqApproachSlot),
        engine::Field("currentState", &P::currentState), engine::Field("type", &P::type));
  }
};

}  // namespace graft
