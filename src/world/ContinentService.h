#pragma once
// The seven continents and the check after every change of state. The list and the
// lookup are final; the check is a stand-in until the continent rules land (it looks the
// continent up, and so raises for an unknown one, but takes or loses none).
#include <memory>
#include <vector>

#include "world/Continent.h"

namespace graft {

class ContinentService {
 public:
  // One continent of each kind, in the fixed order Africa, Asia, Europe, North America,
  // South America, South East Asia, West Asia; each with the registered countries of its
  // name in registry order. Built on the first call after the registry was filled.
  static const std::vector<Continent*>& GetContinents();
  // Throws std::runtime_error "Continent '{0}' was not found. This is bad!" for a name that
  // is not in the list (NONE included).
  static Continent* GetContinent(ContinentNames name);
  static void ContinentCheck(ContinentNames name);
};

}  // namespace graft
