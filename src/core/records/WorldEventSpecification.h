#pragma once
// A world event's built-in definition: one JSON object per "worldevent" text asset, read
// once per process and never changed. A key missing from the text keeps the default here;
// unknown keys are ignored. The event kinds read their tuning from the free-form `data`
// object, which is kept as it was written.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Record.h"

namespace graft {

GRAFT_ENUM(WorldEventTypes, CorruptedNeighbourSpread = 0, CorruptedTakeover = 1, DemocraticNeighbourSpread = 2,
           DemocraticBomb = 3, DemocraticTakeover = 4, DevelopmentDecrease = 5, DisciplineChaos = 6,
           LunaticInspiration = 7, OligarchMoney = 8)
GRAFT_ENUM(WorldEventRuleType, Year = 0, Month = 1, CorruptionPercentage = 2, CountriesCorrupted = 3,
           CountriesDemocratic = 4, CountriesLost = 5, CountriesAllied = 6, Money = 7, SpecificCountries = 8)
GRAFT_ENUM(WorldEventComparison, Equal = 0, GreaterThan = 1, GreaterThanOrEqual = 2, LessThan = 3,
           LessThanOrEqual = 4, BetweenInclusive = 5)
GRAFT_ENUM(WorldEventCountryMatchMode, All = 0, Any = 1)
// Not PoliticalState: here CORRUPTED is 0 and DEMOCRATIC 1.
GRAFT_ENUM(WorldEventCountryState, CORRUPTED = 0, DEMOCRATIC = 1, LOST = 2, ALLIED = 3)

// One condition of a definition; all of a definition's rules must hold for it to be tried.
struct WorldEventRule {
  WorldEventRuleType ruleType = WorldEventRuleType::Year;
  WorldEventComparison comparison = WorldEventComparison::Equal;
  int intValue = 0;
  int minValue = 0;
  int maxValue = 0;
  bool target = false;  // accepted, never read
  std::vector<std::string> countries;  // SpecificCountries: format names, any letter case
  WorldEventCountryMatchMode countryMatchMode = WorldEventCountryMatchMode::All;
  std::vector<WorldEventCountryState> allowedCountryStates;  // empty: any state

  static constexpr auto Fields() {
    using R = WorldEventRule;
    return engine::Fields(engine::Field("ruleType", &R::ruleType), engine::Field("comparison", &R::comparison),
                          engine::Field("intValue", &R::intValue), engine::Field("minValue", &R::minValue),
                          engine::Field("maxValue", &R::maxValue), engine::Field("target", &R::target),
                          engine::Field("countries", &R::countries),
                          engine::Field("countryMatchMode", &R::countryMatchMode),
                          engine::Field("allowedCountryStates", &R::allowedCountryStates));
  }
};

// The event kinds' tuning records, read from a definition's `data` object. A key that is
// missing keeps the default; a definition without `data` gives none, and the kind then
// uses fallbacks of its own.
struct WorldEventData {};

struct DemocraticBombData : WorldEventData {
  int maxAffected = 10;
  int reductionDivider = 2;
  static constexpr auto Fields() {
    using D = DemocraticBombData;
    return engine::Fields(engine::Field("maxAffected", &D::maxAffected),
                          engine::Field("reductionDivider", &D::reductionDivider));
  }
};

struct DevelopmentDecreaseData : WorldEventData {
  int moneyAmount = 3000000;
  int affectedCountries = 3;
  int developmentDecrease = 1;
  static constexpr auto Fields() {
    using D = DevelopmentDecreaseData;
    return engine::Fields(engine::Field("moneyAmount", &D::moneyAmount),
                          engine::Field("affectedCountries", &D::affectedCountries),
                          engine::Field("developmentDecrease", &D::developmentDecrease));
  }
};

struct DisciplineChaosData : WorldEventData {
  int disciplineLoss = 5;
  int disciplineLossWithPayment = 2;
  static constexpr auto Fields() {
    using D = DisciplineChaosData;
    return engine::Fields(engine::Field("disciplineLoss", &D::disciplineLoss),
                          engine::Field("disciplineLossWithPayment", &D::disciplineLossWithPayment));
  }
};

struct OligarchMoneyData : WorldEventData {
  int moneyAmount = 1000000;
  int suspicionSteps = 2;  // accepted; the event always spreads two steps
  int suspicionStrength = 1;
  static constexpr auto Fields() {
    using D = OligarchMoneyData;
    return engine::Fields(engine::Field("moneyAmount", &D::moneyAmount),
                          engine::Field("suspicionSteps", &D::suspicionSteps),
                          engine::Field("suspicionStrength", &D::suspicionStrength));
  }
};

struct WorldEventSpecification {
  std::string name;        // for authors; the game never reads it
  std::string identifier;  // unique; blank makes the definition unusable
  WorldEventTypes worldEventType = WorldEventTypes::CorruptedNeighbourSpread;
  std::vector<std::string> countryFormatNames;
  int probability = 0;  // percent; 0 means the world-event tuning's base probability
  std::string title;
  std::string descriptionLeft;
  std::string picture;  // asset key; blank hides the picture
  std::string primaryButtonText;
  std::string secondaryButtonText;
  std::vector<WorldEventRule> rules;
  // The event kind's tuning object as written; absent when the text has none. Not in the
  // field list: it is free-form until an event kind reads its own record from it.
  std::optional<nlohmann::json> data;

  // The kind's record from `data`: none without a `data` object; the record's defaults
  // where a key is missing, and all of them when a value does not read.
  template <class T>
  std::optional<T> GetData() const {
    if (!data) return std::nullopt;
    T record;
    if (!engine::FromJson(*data, record)) return T{};
    return record;
  }

  static constexpr auto Fields() {
    using S = WorldEventSpecification;
    return engine::Fields(
        engine::Field("name", &S::name), engine::Field("identifier", &S::identifier),
        engine::Field("worldEventType", &S::worldEventType),
        engine::Field("countryFormatNames", &S::countryFormatNames), engine::Field("probability", &S::probability),
        engine::Field("title", &S::title), engine::Field("descriptionLeft", &S::descriptionLeft),
        engine::Field("picture", &S::picture), engine::Field("primaryButtonText", &S::primaryButtonText),
        engine::Field("secondaryButtonText", &S::secondaryButtonText), engine::Field("rules", &S::rules));
  }
};

// Reads one definition from a parsed text, `data` included. False with `error` set when
// a field does not read.
inline bool ReadWorldEventSpecification(const nlohmann::json& json, WorldEventSpecification& out,
                                        std::string& error) {
  if (auto result = engine::FromJson(json, out); !result) {
    error = result.error;
    return false;
  }
  if (auto it = json.find("data"); it != json.end() && it->is_object()) out.data = *it;
  return true;
}

}  // namespace graft
