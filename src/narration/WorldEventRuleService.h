#pragma once
// Whether a world event definition may be tried now: all of its rules must hold. Within
// one rule session (a monthly tick, a test sequence) the scalar values and one snapshot of
// the countries are frozen, so every definition tried sees the same world; the caller
// opens a session by picking a new identifier and ends it with ClearSession.
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/records/WorldEventSpecification.h"

namespace graft {

class Country;

struct WorldEventCountryStats {
  std::vector<Country*> allCountries;
  std::vector<Country*> corruptedCountries;
  std::vector<Country*> democraticCountries;
  std::vector<Country*> lostCountries;
  std::vector<Country*> alliedCountries;  // alliance members, whatever their state
  std::set<std::string> corruptedCountryNames;
  std::set<std::string> democraticCountryNames;
  std::set<std::string> lostCountryNames;
  std::set<std::string> alliedCountryNames;
  float corruptionPercentage = 0;
};

class WorldEventRuleService {
 public:
  // A looked-up scalar; anything but an int reads as 0 with a warning.
  using StoredValue = std::variant<std::monostate, int>;

  static bool DoRulesMatch(const WorldEventSpecification* specification, const std::string& sessionId);
  static bool DoesRuleMatch(const WorldEventRule* rule, const std::string& sessionId);
  static bool Compare(WorldEventComparison comparison, int actualValue, int targetValue, int minValue, int maxValue);
  static bool MatchSpecificCountries(const WorldEventRule* rule, const WorldEventCountryStats& stats);
  static bool MatchesAnyConfiguredState(const Country* country, const std::vector<WorldEventCountryState>& states);
  static bool MatchesCountryState(const Country* country, WorldEventCountryState state);
  static int GetRuleCost(const WorldEventRule* rule);

  static int GetIntValue(WorldEventRuleType ruleType, const std::string& sessionId);
  static StoredValue GetOrResolveValue(WorldEventRuleType ruleType, const std::string& sessionId);
  static StoredValue ResolveValue(WorldEventRuleType ruleType);

  static const WorldEventCountryStats& GetCountryStats(const std::string& sessionId);
  static WorldEventCountryStats BuildCountryStats();
  static void ClearSession(const std::string& sessionId);
};

}  // namespace graft
