/*
 * Decides whether a world event definition may run by checking its rules against the calendar, the
 * player's money and the countries. DoRulesMatch orders the rules by GetRuleCost and passes them
 * to DoesRuleMatch, which fetches a value and hands it to Compare, or goes to
 * MatchSpecificCountries for named countries. Values come through two caches keyed by session id
 * and filled on first use, so the country snapshot is built only when a country rule is reached.
 * ClearSession drops both caches, and until then later checks under the same id reuse the first
 * answers.
 */
#include "narration/WorldEventRuleService.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// Both maps use the session id as key and must be dropped together, or one session would mix old
// scalars with a new country snapshot.
struct RuleSessions {
  std::map<std::string, std::map<WorldEventRuleType, WorldEventRuleService::StoredValue>> sessionCache;
  std::map<std::string, WorldEventCountryStats> countryStatsCache;
};
engine::StaticState<RuleSessions> g_rules;

// Works byte by byte; the cast to unsigned char is needed because toupper is undefined for
// negative char values, which bytes above 127 can be.
std::string Upper(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

int CountOf(const std::vector<Country*>& list) { return static_cast<int>(list.size()); }
}  // namespace

// A missing definition fails, while a definition with no rules passes. The rules are sorted
// through pointers, so the definition itself keeps its order. With SpecificCountries, Money and
// Month configured, the costs 15, 1 and 0 make the order Month, Money, SpecificCountries; rules of
// equal cost keep their configured order.
bool WorldEventRuleService::DoRulesMatch(const WorldEventSpecification* specification, const std::string& sessionId) {
  if (!specification) return false;
  if (specification->rules.empty()) return true;
  std::vector<const WorldEventRule*> rules;
  rules.reserve(specification->rules.size());
  for (const auto& rule : specification->rules) rules.push_back(&rule);
  // The cheap date and money rules first: an expensive country rule is skipped when they fail.
  std::stable_sort(rules.begin(), rules.end(),
                   [](const WorldEventRule* a, const WorldEventRule* b) { return GetRuleCost(a) < GetRuleCost(b); });
  for (const auto* rule : rules)
    if (!DoesRuleMatch(rule, sessionId)) return false;
  return true;
}

// A null rule sets no condition and passes, the opposite of a null definition in DoRulesMatch.
bool WorldEventRuleService::DoesRuleMatch(const WorldEventRule* rule, const std::string& sessionId) {
  if (!rule) return true;
  const auto compare = [&](int value) {
    return Compare(rule->comparison, value, rule->intValue, rule->minValue, rule->maxValue);
  };
  switch (rule->ruleType) {
    case WorldEventRuleType::Year:
    case WorldEventRuleType::Month:
    case WorldEventRuleType::Money:
      return compare(GetIntValue(rule->ruleType, sessionId));
    case WorldEventRuleType::CorruptionPercentage:
      // Rounds to a whole number before comparing, with halves going to the even neighbour in the
      // default rounding mode: 12.5 becomes 12 and 13.5 becomes 14, so an Equal rule for 12 holds
      // at 12.5.
      return compare(static_cast<int>(std::nearbyint(GetCountryStats(sessionId).corruptionPercentage)));
    case WorldEventRuleType::CountriesCorrupted:
      return compare(CountOf(GetCountryStats(sessionId).corruptedCountries));
    case WorldEventRuleType::CountriesDemocratic:
      return compare(CountOf(GetCountryStats(sessionId).democraticCountries));
    case WorldEventRuleType::CountriesLost:
      return compare(CountOf(GetCountryStats(sessionId).lostCountries));
    case WorldEventRuleType::CountriesAllied:
      return compare(CountOf(GetCountryStats(sessionId).alliedCountries));
    case WorldEventRuleType::SpecificCountries:
      return MatchSpecificCountries(rule, GetCountryStats(sessionId));
  }
  // Reached only by a rule type the switch does not list. Failing here keeps an event from running
  // on a condition that was not checked.
  engine::Log::Warning(engine::Format("WorldEventRuleService: Rule type '{0}' not implemented yet.",
                                      static_cast<int>(rule->ruleType)));
  return false;
}

// Only BetweenInclusive reads minValue and maxValue, and only the others read target. Both ends
// count: with 3 and 5, the values 3, 4 and 5 pass. A minimum above the maximum matches nothing.
bool WorldEventRuleService::Compare(WorldEventComparison comparison, int actual, int target, int minValue,
                                    int maxValue) {
  switch (comparison) {
    case WorldEventComparison::Equal: return actual == target;
    case WorldEventComparison::GreaterThan: return actual > target;
    case WorldEventComparison::GreaterThanOrEqual: return actual >= target;
    case WorldEventComparison::LessThan: return actual < target;
    case WorldEventComparison::LessThanOrEqual: return actual <= target;
    case WorldEventComparison::BetweenInclusive: return minValue <= actual && actual <= maxValue;
  }
  return false;
}

// Any needs one wanted country in an allowed state; the other mode needs every wanted name to be
// found in one. States are read from the Country objects during the call, not from the snapshot's
// per-state lists.
bool WorldEventRuleService::MatchSpecificCountries(const WorldEventRule* rule, const WorldEventCountryStats& stats) {
  if (!rule || rule->countries.empty()) {
    engine::Log::Warning("WorldEventRuleService: SpecificCountries rule had no countries configured.");
    return false;
  }
  // The set merges names that differ only in case. Without it, "Peru" and "PERU" would take two
  // slots, the search below would only ever mark the first, and the rule asking for all countries
  // could not pass.
  std::set<std::string> wantedNames;
  for (const auto& name : rule->countries) wantedNames.insert(Upper(name));
  // Each country's name is compared with the few wanted ones without making an upper-case
  // copy of it: the rules are checked every month against every country.
  const std::vector<std::string> wanted(wantedNames.begin(), wantedNames.end());
  std::vector<char> matched(wanted.size(), 0);
  for (Country* country : stats.allCountries) {
    if (!country || !country->data) continue;
    const std::string& name = country->data->formatName;
    const auto it = std::find_if(wanted.begin(), wanted.end(),
                                 [&](const std::string& w) { return engine::EqualsIgnoreCase(w, name); });
    if (it == wanted.end() || !MatchesAnyConfiguredState(country, rule->allowedCountryStates)) continue;
    if (rule->countryMatchMode == WorldEventCountryMatchMode::Any) return true;
    // The slot index is the position in wanted. A wanted name that no country carries keeps its 0
    // and makes the final check fail.
    matched[static_cast<std::size_t>(it - wanted.begin())] = 1;
  }
  if (rule->countryMatchMode == WorldEventCountryMatchMode::Any) return false;
  return std::all_of(matched.begin(), matched.end(), [](char m) { return m != 0; });
}

bool WorldEventRuleService::MatchesAnyConfiguredState(const Country* country,
                                                      const std::vector<WorldEventCountryState>& states) {
  if (!country) return false;
  // An empty state list sets no limit, so being present is enough for a named country.
  if (states.empty()) return true;
  return std::any_of(states.begin(), states.end(),
                     [&](WorldEventCountryState state) { return MatchesCountryState(country, state); });
}

// ALLIED tests membership and the others test the political state, so one country can match both
// DEMOCRATIC and ALLIED.
bool WorldEventRuleService::MatchesCountryState(const Country* country, WorldEventCountryState state) {
  if (!country) return false;
  switch (state) {
    case WorldEventCountryState::CORRUPTED: return country->GetMyState() == PoliticalState::CORRUPTED;
    case WorldEventCountryState::DEMOCRATIC: return country->GetMyState() == PoliticalState::DEMOCRATIC;
    case WorldEventCountryState::LOST: return country->GetMyState() == PoliticalState::LOST;
    case WorldEventCountryState::ALLIED: return country->IsAlliance();
  }
  return false;
}

// Only the relative order of these numbers matters. Unlisted types and null rules sort last, after
// the rules that might already have settled the answer.
int WorldEventRuleService::GetRuleCost(const WorldEventRule* rule) {
  if (!rule) return INT_MAX;
  switch (rule->ruleType) {
    case WorldEventRuleType::Year:
    case WorldEventRuleType::Month: return 0;
    case WorldEventRuleType::Money: return 1;
    case WorldEventRuleType::CorruptionPercentage:
    case WorldEventRuleType::CountriesCorrupted:
    case WorldEventRuleType::CountriesDemocratic:
    case WorldEventRuleType::CountriesLost:
    case WorldEventRuleType::CountriesAllied: return 10;
    case WorldEventRuleType::SpecificCountries: return 15;
  }
  return 100;
}

int WorldEventRuleService::GetIntValue(WorldEventRuleType ruleType, const std::string& sessionId) {
  const StoredValue value = GetOrResolveValue(ruleType, sessionId);
  if (const int* v = std::get_if<int>(&value)) return *v;
  engine::Log::Warning(engine::Format("WorldEventRuleService: Cached value for '{0}' was not an int.",
                                      engine::EnumName(ruleType)));
  return 0;
}

// The first lookup in a session fixes the value, so a month change or a payment made later in that
// session is not seen until a new id is used.
WorldEventRuleService::StoredValue WorldEventRuleService::GetOrResolveValue(WorldEventRuleType ruleType,
                                                                            const std::string& sessionId) {
  auto& values = g_rules->sessionCache[sessionId];
  if (auto it = values.find(ruleType); it != values.end()) return it->second;
  StoredValue value = ResolveValue(ruleType);
  values.emplace(ruleType, value);
  return value;
}

WorldEventRuleService::StoredValue WorldEventRuleService::ResolveValue(WorldEventRuleType ruleType) {
  switch (ruleType) {
    case WorldEventRuleType::Year: return TimeService::GetCurrentYear();
    case WorldEventRuleType::Month: return TimeService::GetCurrentMonth();
    case WorldEventRuleType::Money: {
      // Money is 64-bit; the rules compare 32-bit values, so it is held at the int range.
      auto* data = PlayerService::GetPlayerData();
      const long long money = data ? data->money : 0;
      // Without the clamp, 3,000,000,000 would wrap to -1,294,967,296 and fail a rule asking for
      // more than 1,000; clamped, it is 2,147,483,647 and passes. With no player data the amount
      // counts as 0.
      return static_cast<int>(std::clamp<long long>(money, INT_MIN, INT_MAX));
    }
    default: break;
  }
  engine::Log::Warning(engine::Format("WorldEventRuleService: No scalar resolver implemented for '{0}'.",
                                      engine::EnumName(ruleType)));
  return 0;
}

// The reference points into a std::map, so adding other sessions leaves it valid, but ClearSession
// for this id ends its life.
const WorldEventCountryStats& WorldEventRuleService::GetCountryStats(const std::string& sessionId) {
  auto& cache = g_rules->countryStatsCache;
  if (auto it = cache.find(sessionId); it != cache.end()) return it->second;
  return cache.emplace(sessionId, BuildCountryStats()).first->second;
}

// A country without data still counts under its political state, using its scene object's name,
// but cannot count as allied. States outside the three cases appear only in allCountries.
WorldEventCountryStats WorldEventRuleService::BuildCountryStats() {
  WorldEventCountryStats stats;
  for (Country* country : WorldService::GetCountries()) {
    if (!country) continue;
    stats.allCountries.push_back(country);
    const std::string name = country->data ? country->data->formatName : country->gameObject()->name();
    switch (country->GetMyState()) {
      case PoliticalState::CORRUPTED:
        stats.corruptedCountries.push_back(country);
        stats.corruptedCountryNames.insert(name);
        break;
      case PoliticalState::DEMOCRATIC:
        stats.democraticCountries.push_back(country);
        stats.democraticCountryNames.insert(name);
        break;
      case PoliticalState::LOST:
        stats.lostCountries.push_back(country);
        stats.lostCountryNames.insert(name);
        break;
      default: break;
    }
    // Kept apart from the switch because the groups overlap: a democratic ally is counted by both
    // CountriesDemocratic and CountriesAllied.
    if (country->data && country->IsAlliance()) {
      stats.alliedCountries.push_back(country);
      stats.alliedCountryNames.insert(name);
    }
  }
  stats.corruptionPercentage = static_cast<float>(WorldService::GetCorruptedCountriesPercent(true));
  return stats;
}

// A blank id is ignored, so sessions need a non-blank one for their entries to be released.
void WorldEventRuleService::ClearSession(const std::string& sessionId) {
  if (engine::IsBlank(sessionId)) return;
  g_rules->sessionCache.erase(sessionId);
  g_rules->countryStatsCache.erase(sessionId);
}

}  // namespace graft
