// The shipped world event definitions: each reads, names real countries and pictures, asks
// only for the tuning its kind reads, and its rules can hold. A run of decades needs them
// gated by year, so they open across the years of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/records/WorldEventSpecification.h"
#include "engine/assets/Assets.h"

namespace graft {
namespace {
namespace fs = std::filesystem;
// Fixed when the test is compiled. The country list, the event definitions and the asset lookups
// all start from this one root.
const fs::path kAssets = GRAFT_ASSET_DIR;

using T = WorldEventTypes;

// A file that cannot be opened leaves the text empty, and parsing empty text throws, so a missing
// file fails the test instead of passing as a blank definition.
nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// Names come from each file's formatName, not from the file name, and at() throws when the field
// is absent. Lookups against this set are exact, including letter case.
std::set<std::string> DefinedCountries() {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(kAssets / "countrydata"))
    if (e.path().extension() == ".json") names.insert(ReadJson(e.path()).at("formatName").get<std::string>());
  return names;
}

// The problems of one definition, each naming the field.
std::vector<std::string> Problems(const fs::path& file, const std::set<std::string>& countries) {
  // Findings pile up rather than stopping at the first, so one run lists everything wrong with a
  // definition. ABrokenDefinitionIsNamed depends on this, since it expects a dozen findings from a
  // single file.
  std::vector<std::string> out;
  const auto json = ReadJson(file);
  WorldEventSpecification d;
  std::string error;
  // The one early return: after a failed read the fields of d mean nothing, so the later checks
  // would only add noise.
  if (!ReadWorldEventSpecification(json, d, error)) return {"does not read: " + error};
  if (d.identifier != file.stem().string()) out.push_back("identifier differs from the file name");
  // Looks at the raw JSON because the reader also takes a number here, and once read the two forms
  // look alike.
  if (!json.contains("worldEventType") || !json["worldEventType"].is_string())
    out.push_back("worldEventType is not written by name");
  const bool bomb = d.worldEventType == T::DemocraticBomb;
  // Both sides are booleans, so this catches two mistakes at once: a DemocraticBomb that names
  // countries, and any other kind that names none.
  if (bomb != d.countryFormatNames.empty()) out.push_back("countryFormatNames: only DemocraticBomb goes without");
  for (const auto& n : d.countryFormatNames)
    if (!countries.count(n)) out.push_back("countryFormatNames: no country " + n);
  if (d.probability < 0 || d.probability > 100) out.push_back("probability out of 0..100");
  if (d.title.empty()) out.push_back("title is empty");
  if (d.descriptionLeft.empty() || d.descriptionLeft.back() == '\n') out.push_back("descriptionLeft");
  if (!engine::Assets::HasKey(d.picture)) out.push_back("picture: no asset " + d.picture);
  const bool lunatic = d.worldEventType == T::LunaticInspiration;
  const bool bothButtons = !d.primaryButtonText.empty() && !d.secondaryButtonText.empty();
  const bool noButtons = d.primaryButtonText.empty() && d.secondaryButtonText.empty();
  // LunaticInspiration needs both texts and every other kind needs neither. A single text fails in
  // both branches, because it is neither both nor none.
  if (lunatic ? !bothButtons : !noButtons)
    out.push_back("button texts: LunaticInspiration only, and both");
  bool countryRule = false;
  for (const auto& r : d.rules) {
    if (!engine::EnumIsValid(r.ruleType) || !engine::EnumIsValid(r.comparison)) out.push_back("rules: enum range");
    // With minValue 5 and maxValue 1 no number lies between the bounds, so the rule could never
    // hold and the event would never open.
    if (r.comparison == WorldEventComparison::BetweenInclusive && r.minValue > r.maxValue)
      out.push_back("rules: minValue above maxValue");
    // intValue is checked whatever the comparison, so a Year rule written with BetweenInclusive
    // must still carry an intValue inside these years.
    if (r.ruleType == WorldEventRuleType::Year && (r.intValue < 1960 || r.intValue > 1985))
      out.push_back("rules: year gate outside 1960..1985");
    // Everything below in this loop applies to country rules only; the checks above apply to every
    // rule.
    if (r.ruleType != WorldEventRuleType::SpecificCountries) continue;
    countryRule = true;
    if (r.countryMatchMode != WorldEventCountryMatchMode::Any) out.push_back("rules: country rule not Any");
    for (const auto& n : r.countries)
      if (!countries.count(n)) out.push_back("rules: no country " + n);
  }
  // DemocraticBomb is exempt here for the same reason it may leave countryFormatNames empty: it is
  // not tied to named countries.
  if (!bomb && !countryRule) out.push_back("rules: no SpecificCountries rule");
  // Tuning only for the kinds that read it, with their own keys, in range.
  static const std::map<T, std::set<std::string>> kKeys = {
      {T::DemocraticBomb, {"maxAffected", "reductionDivider"}},
      {T::DevelopmentDecrease, {"moneyAmount", "affectedCountries", "developmentDecrease"}},
      {T::DisciplineChaos, {"disciplineLoss", "disciplineLossWithPayment"}},
      {T::OligarchMoney, {"moneyAmount", "suspicionSteps", "suspicionStrength"}}};
  // Leaving data out is fine for every kind, and so is giving only some of the keys listed for it.
  if (d.data) {
    auto keys = kKeys.find(d.worldEventType);
    if (keys == kKeys.end()) {
      out.push_back("data: this kind reads none");
    } else {
      // The order of the tests matters: get<long long>() throws on a string, so the integer check
      // must come first. A value of "lots", 1.5 or 0 is reported under its key.
      for (const auto& [k, v] : d.data->items())
        if (!keys->second.count(k) || !v.is_number_integer() || v.get<long long>() < 1) out.push_back("data: " + k);
    }
  }
  return out;
}

TEST(WorldEventContent, EveryDefinitionPassesItsChecks) {
  // Must come before Problems, which looks pictures up through Assets.
  engine::Assets::SetRoot(kAssets);
  const auto countries = DefinedCountries();
  std::map<T, int> perKind;
  std::set<int> years;
  int files = 0;
  for (const auto& e : fs::directory_iterator(kAssets / "worldevent")) {
    if (e.path().extension() != ".json") continue;
    ++files;
    // ADD_FAILURE does not end the test, so the loop goes on to report the problems of the
    // remaining files too.
    for (const auto& p : Problems(e.path(), countries)) ADD_FAILURE() << e.path().filename() << ": " << p;
    WorldEventSpecification d;
    std::string error;
    // Read again because Problems keeps its specification to itself. A definition that does not
    // read ends the test here, before its kind and years are counted.
    ASSERT_TRUE(ReadWorldEventSpecification(ReadJson(e.path()), d, error));
    ++perKind[d.worldEventType];
    for (const auto& r : d.rules)
      if (r.ruleType == WorldEventRuleType::Year) years.insert(r.intValue);
  }
  // Without a minimum count, an empty or misplaced folder would run the loop zero times and pass.
  EXPECT_GE(files, 9);
  // Indexing the map creates a zero for a kind that was never counted, so a kind without any
  // definition fails here by name.
  for (const auto& entry : engine::EnumInfo<T>::entries) EXPECT_GE(perKind[entry.value], 1) << entry.name;
  // Has to be fatal: the next two checks dereference the ends of the set. The set is sorted, so
  // begin is the earliest gate and rbegin the latest.
  ASSERT_FALSE(years.empty());
  EXPECT_LE(*years.begin(), 1961);
  EXPECT_GE(*years.rbegin(), 1975);  // something still opens late in a long run
}

// Proves that the checks can fail. One file breaks many of them at once, and each must leave its
// own message.
TEST(WorldEventContent, ABrokenDefinitionIsNamed) {
  // The process id keeps test processes running side by side out of each other's folder.
  const auto dir = fs::temp_directory_path() / ("graft-events-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const auto file = dir / "broken.json";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Problems opens the file. The definition must still be readable, or only the early "does not
  // read" message would come back.
  std::ofstream(file) << R"({"identifier": "other", "worldEventType": 1, "countryFormatNames": ["ATLANTIS"],
    "probability": 120, "title": "", "descriptionLeft": "x\n", "picture": "eventart/none.png",
    "primaryButtonText": "Yes", "rules": [{"ruleType": "Year", "comparison": "BetweenInclusive",
    "minValue": 5, "maxValue": 1}], "data": {"moneyAmount": 5}})";
  engine::Assets::SetRoot(kAssets);
  const auto problems = Problems(file, DefinedCountries());
  // Removed before the checks, which need only the collected strings, so failed expectations leave
  // no folder behind.
  fs::remove_all(dir);
  // Fragments of the messages in Problems; rewording a message there means changing its fragment
  // here.
  for (const char* expected : {"identifier differs", "by name", "no country ATLANTIS", "probability", "title",
                               "descriptionLeft", "picture", "button texts", "minValue above", "year gate",
                               "no SpecificCountries", "data: this kind"}) {
    bool found = false;
    for (const auto& p : problems) found |= p.find(expected) != std::string::npos;
    EXPECT_TRUE(found) << expected;
  }
}

}  // namespace
}  // namespace graft
