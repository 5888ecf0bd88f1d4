#pragma once
// Leaders held prisoner by countries. (Stand-in until the covert operations land: no
// prisoner is taken or released.)
#include "engine/async/Task.h"

namespace graft {

class Country;
class WorldLeader;

class PrisonerService {
 public:
  // Frees the country's prisoners; true when one of them took power.
  static engine::Task<bool> ReleasePrisoners(Country* country);
  // The leader becomes a prisoner held by `holder`.
  static engine::Task<void> TakePrisoner(WorldLeader* leader, Country* holder);
};

}  // namespace graft
