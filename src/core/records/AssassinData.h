#pragma once
// The saved record of one assassin on the map, an entry of GameState.assassinDataList.
#include <optional>
#include <string>

#include "core/records/SharedTypes.h"
#include "engine/data/Record.h"

namespace graft {

struct AssassinData {
  GRAFT_NESTED_ENUM(State, None = 0, Assassinating = 1, Moving = 2, GivingUp = 3)

  std::string name;  // also its scene object's name; unique among live assassins
  std::string title;
  std::optional<std::string> description;  // never written by the game: saved as null
  int price = 0;
  int tier = 0;  // the hire percent 0..100
  float speed = 1;  // saved, not used for movement
  std::string originName;  // the homeland when hired
  std::string countryTargetName;  // empty once the target is dropped
  bool targetReached = false;
  SerializableVector3 currentPosition;
  SerializableVector3 startPosition;
  State currentState = State::None;

  static constexpr auto Fields() {
    using A = AssassinData;
    return engine::Fields(engine::Field("name", &A::name), engine::Field("title", &A::title),
                          engine::Field("description", &A::description), engine::Field("price", &A::price),
                          engine::Field("tier", &A::tier), engine::Field("speed", &A::speed),
                          engine::Field("originName", &A::originName),
                          engine::Field("countryTargetName", &A::countryTargetName),
                          engine::Field("targetReached", &A::targetReached),
                          engine::Field("currentPosition", &A::currentPosition),
                          engine::Field("startPosition", &A::startPosition),
                          engine::Field("currentState", &A::currentState));
  }
};

}  // namespace graft
