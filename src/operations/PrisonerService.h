#pragma once
// Leaders held prisoner by countries. (Stand-in until the covert operations land: no
// prisoner is released.)
#include "engine/async/Task.h"

namespace graft {

class Country;

class PrisonerService {
 public:
  // Frees the country's prisoners; true when one of them took power.
  static engine::Task<bool> ReleasePrisoners(Country* country);
};

}  // namespace graft
