#pragma once
// The seven continents and the check after every change of state. A continent whose
// countries are all led by corrupt leaders is taken: the player records it, hears a
// fanfare and gets the employer's memo, and its countries pay the continent's bonus.
// Losing any one of its countries loses it again.
#include <memory>
#include <vector>

#include "world/Continent.h"

namespace graft {

class ContinentService {
 public:
  // One continent of each kind, in the fixed order Africa, Asia, Europe, North America,
  // South America, South East Asia, West Asia; each with the registered countries of its
  // name in registry order. The continents are made at the first call; their countries
  // at the first call that finds every registered country with its record, then kept.
  static const std::vector<Continent*>& GetContinents();
  // Throws std::runtime_error "Continent '{0}' was not found. This is bad!" for a name that
  // is not in the list (NONE included).
  static Continent* GetContinent(ContinentNames name);
  // Takes or loses the continent for the player. Changes nothing while any of its
  // countries has no leader piece (between a leader's removal and his successor). Throws
  // as GetContinent does.
  static void ContinentCheck(ContinentNames name);
  // The memo; hiding it shows "<NAME> TAKEN".
  static void ShowContinentTakenMessages(Continent* continent);
};

}  // namespace graft
