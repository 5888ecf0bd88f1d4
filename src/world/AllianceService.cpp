/*
 * Forms, grows and dissolves the single world alliance, whose member list, name and dissolved
 * acronyms live in the world record. Creation and growth take the same shortlist of militarily
 * strong democratic countries and shuffle it; joins go through AddToAlliance, which updates the
 * record and the country object together. A removal that leaves one member ends the alliance and
 * stores its acronym, so a later alliance drawing the same one gets a number. The chance checks
 * are separate from the actions, so callers ask first and act after.
 */
#include "world/AllianceService.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/Phases.h"
#include "core/WorldTimer.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "narration/TutorialService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/AllianceNameService.h"
#include "world/Country.h"
#include "world/World.h"
#include "world/WorldConfig.h"
#include "world/WorldService.h"

namespace graft {
namespace {
struct AllianceState {
  // Empty unless SetShuffleKeySource installed one; NextKey then falls back to fresh GUIDs.
  AllianceService::ShuffleKeySource keys;
};
engine::StaticState<AllianceState> g_alliance;

// Null when there is no world or the world holds no record, so callers test it before use.
WorldData* Record() {
  auto* world = WorldService::GetWorld();
  return world ? world->data.get() : nullptr;
}

// Falls back to the format name when the country has no record, so a message still names it.
std::string CountryName(const std::string& formatName) {
  auto* record = WorldService::GetCountryData(formatName);
  return record ? record->name : formatName;
}

std::string NextKey() {
  auto& keys = g_alliance->keys;
  return keys ? keys() : engine::NewGuidHex();
}

// A uniform order: every candidate gets a fresh key and the list is sorted by the keys.
std::vector<CountryData*> Shuffled(std::vector<CountryData*> candidates) {
  std::vector<std::pair<std::string, CountryData*>> keyed;
  for (CountryData* c : candidates) keyed.emplace_back(NextKey(), c);
  // Compares only the keys, as strings, so "10" sorts before "9". Equal keys keep the incoming
  // order, so a source that repeats one key leaves the list as it was.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CountryData*> out;
  for (auto& [key, c] : keyed) out.push_back(c);
  return out;
}

std::string JoinWithAnd(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  std::string text = names.front();
  // The last name is left for the "and" below: A, B, C gives "A, B and C", and two names skip this
  // loop.
  for (std::size_t i = 1; i + 1 < names.size(); ++i) text += ", " + names[i];
  if (names.size() > 1) text += " and " + names.back();
  return text;
}
}  // namespace

// Besides answering, this unlocks the phase the first time aggression, pause and months all permit
// it. After that the month test is skipped, but aggression at or below the threshold, or a nonzero
// pause, still refuses.
bool AllianceService::IsAlliancesAllowed() {
  const WorldData* record = Record();
  if (!record) return false;
  if (WorldService::GetWorldAggression() <= WorldConfig::AggressionUntilAlliances() ||
      record->pauseAllianceCreation != 0)
    return false;
  if (PhaseService::IsUnlocked(Phases::ALLIANCES)) return true;
  if (!TimeService::HasMonthsPassed(WorldConfig::MonthsUntilAlliances())) return false;
  PhaseService::Unlock(Phases::ALLIANCES);
  return true;
}

// The random draw is made only when no alliance exists, so a standing one uses up no number of the
// generator.
bool AllianceService::ShouldCreateAlliance() {
  if (AllianceExists()) return false;
  return engine::Random::Value() <= WorldConfig::GetChanceToCreateAlliance(WorldService::GetWorldAggression());
}

void AllianceService::CreateWorldPoliceAlliance() {
  WorldData* record = Record();
  if (!record || AllianceExists()) return;
  auto candidates = GetAllianceCandidates();
  if (candidates.size() < 2) return;
  candidates = Shuffled(std::move(candidates));
  // Records live as long as their countries; the pointers stay good across the joins.
  const CountryData& a = *candidates[0];
  const CountryData& b = *candidates[1];
  auto [name, meaning] =
      AllianceNameService::GenerateAllianceName({a.continent, b.continent}, record->dissolvedAlliances);
  // Stored undotted and with its number, since RemoveFromAlliance cuts the acronym at the first
  // blank; the texts and the tutorial get the dotted form.
  record->allianceName = name;
  const std::string display = AllianceNameService::FormatAllianceNameForDisplay(name);
  AddToAlliance(a.formatName);
  AddToAlliance(b.formatName);
  const std::string text = GetInstabilityDescription(WorldService::GetCorruptedCountriesPercent(false)) +
                           ", the <color=#" + ColorService::ToHex(ColorService::AlliedColor) +
                           ">ALLIANCE</color> <b>" + display + "</b> (<b>" + meaning +
                           "</b>) has been formed by <b>" + a.name + "</b> and <b>" + b.name + "</b>.";
  NotificationService::Intel("<b>" + display + "</b> has been formed", text, "", "", 0, std::nullopt, true, 1,
                             false);
  TutorialService::ShowAllianceTutorial(display);
}

bool AllianceService::ShouldGrowAlliance() {
  if (!AllianceExists()) return false;
  return engine::Random::Value() <= WorldConfig::ChanceToExpandAlliance();
}

// Adds one member without checking that an alliance exists, so ShouldGrowAlliance must have agreed
// first. Military rank decides who is shortlisted, but not who is picked from the shortlist.
void AllianceService::GrowAlliance() {
  auto candidates = GetAllianceCandidates();
  if (candidates.empty()) return;
  const std::string joining = Shuffled(std::move(candidates)).front()->formatName;
  AddToAlliance(joining);
}

bool AllianceService::AllianceExists() {
  const WorldData* record = Record();
  return record && !record->alliance.empty();
}

// Gives the record's live list, not a copy: joins and removals change it, so a loop that causes
// either needs its own copy. The static empty list keeps the reference valid when there is no
// record.
const std::vector<std::string>& AllianceService::GetAlliance() {
  static const std::vector<std::string> kNone;
  const WorldData* record = Record();
  return record ? record->alliance : kNone;
}

std::vector<CountryData*> AllianceService::GetAllianceCandidates() {
  std::vector<CountryData*> candidates;
  for (CountryData* c : WorldService::GetCountriesData(PoliticalState::DEMOCRATIC, true))
    if (std::find(c->statuses.begin(), c->statuses.end(), CountryStatuses::HAS_ALLIANCE) == c->statuses.end())
      candidates.push_back(c);
  const int n = static_cast<int>(candidates.size());
  // Fewer than four all stay, unsorted: halving three would leave one, too few to found an
  // alliance.
  if (n < 4) return candidates;
  // Keeps the strongest half, third or quarter, rounded down: 10 candidates leave 5, 11 leave 3,
  // 20 leave 6 and 21 leave 5. From four upward at least two remain.
  const int k = n <= 10 ? 2 : n <= 20 ? 3 : 4;
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const CountryData* x, const CountryData* y) { return x->militaryLevel > y->militaryLevel; });
  candidates.resize(static_cast<std::size_t>(n / k));
  return candidates;
}

// Does not look for duplicates; it relies on GetAllianceCandidates having left out countries that
// carry HAS_ALLIANCE.
void AllianceService::AddToAlliance(const std::string& formatName) {
  WorldData* record = Record();
  if (!record) return;
  record->alliance.push_back(formatName);
  if (Country* country = WorldService::GetCountry(formatName)) country->AddToAllianceAndUpdateColor();
}

// Dissolves the alliance when exactly one member is left: three down to two goes on, two down to
// one ends it. The leaving country's own status is not changed here, only that of the last member.
void AllianceService::RemoveFromAlliance(const std::string& formatName) {
  WorldData* record = Record();
  if (!record) return;
  // A country that was not listed changes nothing (and dissolves nothing).
  if (std::erase(record->alliance, formatName) == 0 || record->alliance.size() != 1) return;

  const std::string remaining = record->alliance.front();
  Country* last = WorldService::GetCountry(remaining);
  if (last) last->RemoveAllianceStatusAndUpdateColor();
  record->alliance.clear();

  const std::string display = AllianceNameService::FormatAllianceNameForDisplay(record->allianceName);
  // Drops the number, so "NATTO 2" is stored as "NATTO". With one NATTO already listed, the next
  // draw of it counts two and gives "NATTO 3".
  const std::string acronym = record->allianceName.substr(0, record->allianceName.find(' '));
  record->dissolvedAlliances.push_back(acronym);
  std::string meaning = record->allianceName;
  for (const auto& entry : AllianceNameService::AllianceNames())
    if (entry.Acronym == acronym) {
      meaning = entry.Meaning;
      break;
    }
  NotificationService::NewsWithPortrait(display + " is no more",
                                        "The exit of <b>" + CountryName(formatName) + "</b> caused <b>" + display +
                                            "</b> to dissolve, leaving <b>" + CountryName(remaining) +
                                            "</b> alone. RIP <b>" + meaning + "</b>.",
                                        remaining, "", remaining, 0, std::nullopt, true, 1, false);
  // Cleared only now, because the display name, acronym and fallback meaning above are all read
  // from it.
  record->allianceName = "";
  WorldService::DelayAllianceCreation(PauseAfterDissolving);
}

std::string AllianceService::GetCurrentAllianceName() {
  const WorldData* record = Record();
  return AllianceNameService::FormatAllianceNameForDisplay(record ? record->allianceName : "");
}

std::string AllianceService::GetAllianceAsString() {
  std::vector<std::string> names;
  for (const std::string& formatName : GetAlliance()) names.push_back(CountryName(formatName));
  return JoinWithAnd(names);
}

// Takes a percentage; each upper bound is exclusive, so 14 gives the first phrase, 15 the second,
// and 95 or more the last.
std::string AllianceService::GetInstabilityDescription(int p) {
  if (p < 15) return "In response to early signs of global friction";
  if (p < 30) return "In response to isolated incidents of political decay";
  if (p < 45) return "In response to growing instability across borders";
  if (p < 60) return "In response to widespread institutional rot";
  if (p < 75) return "In response to the alarming collapse of international trust";
  if (p < 85) return "In response to the critical failure of sovereign integrity";
  if (p < 95) return "In response to severe global instability and near-total corruption";
  return "In response to the absolute collapse of the old world order";
}

// Passing an empty source brings back the GUID keys.
void AllianceService::SetShuffleKeySource(ShuffleKeySource source) { g_alliance->keys = std::move(source); }

}  // namespace graft
