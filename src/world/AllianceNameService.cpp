/*
 * Draws a name for a new alliance from a fixed pool and turns stored names into display form. A
 * draw filters the pool by the founders' continents, picks one fitting entry at random and numbers
 * it if dissolved alliances already carried the acronym. The generated name has no dots; they are
 * added only for display, so the bare acronym can still be cut from it and matched.
 */
#include "world/AllianceNameService.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Random.h"

namespace graft {

const std::vector<AllianceNameService::AllianceNameDefinition>& AllianceNameService::AllianceNames() {
  using C = ContinentNames;
  // Built on the first call and constant afterwards, so pointers to entries stay valid. Acronyms
  // need to be unique and free of blanks and dots, because lookups compare them whole and a number
  // follows the first blank.
  static const std::vector<AllianceNameDefinition> pool{
      {"NATTO", "North Atlantic Treaty for Tactical Omission", {C::NORTH_AMERICA, C::EUROPE}},
      {"UUN", "United Useless Nations", {}},
      {"BREAD", "Bureau of Radical Economic Alliance and Defense", {}},
      {"SNAK", "Strategic Network of Allied Kingdoms", {C::ASIA, C::SOUTH_EAST_ASIA}},
      {"PEAS", "Protective Enclave Against Serious Situations", {C::EUROPE}},
      {"KABAB", "Koalition of Asymmetric Borders and Arbitrary Blockades", {C::ASIA, C::WEST_ASIA}},
      {"TACO", "Trans-American Coalition for Over-reacting", {C::NORTH_AMERICA, C::SOUTH_AMERICA}},
      {"SPAM", "Sovereign Pact of Allied Monarchies", {C::EUROPE, C::ASIA}},
      {"COFFEE", "Confederation of Fragile Economies and Endless Excuses", {C::AFRICA, C::SOUTH_AMERICA}},
      {"FALAFEL", "Federation of Autonomous Leaders Against Foreign Economic Laws", {C::AFRICA, C::WEST_ASIA}},
      {"RAMEN", "Regional Alliance for Managing External Nonsense", {C::SOUTH_EAST_ASIA, C::ASIA}},
      {"SAHARA", "Strategic Alliance of Highly Anxious Regional Actors", {C::AFRICA}},
      {"LLAMA", "League of Latin American Military Agreements", {C::SOUTH_AMERICA}},
      {"FREEDOM", "Free Democratic Order Maybeocracy", {C::NORTH_AMERICA}},
      {"KWNGS", "Kebab Will Never Go Sour", {C::WEST_ASIA}},
      {"PANIC", "Peaceful Alliances Needing Immediate Crisis", {}},
      {"TOAST", "Treaty Organization for Absurdly Specific Threats", {}},
      {"WIFI", "World Initiative For Inaction", {}},
      {"FOMO", "Federation of Militarily Obsolute Nations", {}},
  };
  return pool;
}

std::pair<std::string, std::string> AllianceNameService::GenerateAllianceName(
    const std::set<ContinentNames>& founderContinents, const std::vector<std::string>& dissolved) {
  std::vector<const AllianceNameDefinition*> fitting;
  // std::includes needs both ranges sorted, which std::set gives. Two founders from Europe make
  // the set {EUROPE}, so PEAS fits but NATTO, which also needs NORTH_AMERICA, does not.
  for (const auto& entry : AllianceNames())
    if (std::includes(founderContinents.begin(), founderContinents.end(), entry.RequiredContinents.begin(),
                      entry.RequiredContinents.end()))
      fitting.push_back(&entry);
  // The entries without a requirement always fit, so the list is never empty.
  const auto& picked = *fitting[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(fitting.size())))];
  // Compares whole strings, so the dissolved list must hold bare acronyms; an entry stored as
  // "NATTO 2" would not count.
  const auto k = std::count(dissolved.begin(), dissolved.end(), picked.Acronym);
  std::string name = k == 0 ? picked.Acronym : picked.Acronym + " " + std::to_string(k + 1);
  return {std::move(name), picked.Meaning};
}

std::string AllianceNameService::FormatAllianceNameForDisplay(const std::string& storedName) {
  // Also true for an empty name. The unsigned char parameter keeps std::isspace defined for bytes
  // above 127.
  if (std::all_of(storedName.begin(), storedName.end(), [](unsigned char c) { return std::isspace(c); }))
    return storedName;
  const auto blank = storedName.find(' ');
  const std::string first = storedName.substr(0, blank);
  // A dot marks a name already in display form, so formatting it twice adds no second set of dots.
  if (first.find('.') != std::string::npos) return storedName;
  std::string display;
  for (char letter : first) {
    display += letter;
    display += '.';
  }
  if (blank != std::string::npos) display += " " + storedName.substr(blank + 1);
  return display;
}

}  // namespace graft
