#pragma once
// The names of the alliance: a fixed pool of acronyms, each fitting founders from some
// continents (or any founders), and the rule that gives a name used by a dissolved
// alliance back with a number (NATTO, NATTO 2, ...).
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/records/ContinentNames.h"

namespace graft {

class AllianceNameService {
 public:
  struct AllianceNameDefinition {
    std::string Acronym;
    std::string Meaning;
    // Empty: fits any founders.
    std::set<ContinentNames> RequiredContinents;
  };

  // The pool, in its fixed order.
  static const std::vector<AllianceNameDefinition>& AllianceNames();
  // One draw of the global generator among the entries whose required continents are all
  // among the founders'; the acronym with " <k + 1>" when k dissolved alliances carried it.
  // Gives (name, meaning).
  static std::pair<std::string, std::string> GenerateAllianceName(const std::set<ContinentNames>& founderContinents,
                                                                  const std::vector<std::string>& dissolved);
  // "NATTO 2" → "N.A.T.T.O. 2". A blank name, or one whose first word already holds a
  // ".", is given back unchanged.
  static std::string FormatAllianceNameForDisplay(const std::string& storedName);
};

}  // namespace graft
