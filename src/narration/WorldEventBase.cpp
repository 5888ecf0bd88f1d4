/*
 * Holds what the world event kinds share: filling the modal's presentation from the definition,
 * choosing target countries, guarding the HQ country and joining names for the text. Setup has to
 * come first, because BuildPresentation and the seeded pick read the stored specification through
 * Spec(). Kinds then use the target helpers during set-up, extend the base presentation, and
 * consult the conversion guard when the player's choice is applied. Country pointers are checked
 * for a record before use, so a null country drops out.
 */
#include "narration/WorldEventBase.h"

#include <algorithm>
#include <set>

#include "engine/async/Task.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "headquarters/HQService.h"
#include "narration/WorldEventService.h"
#include "presentation/CameraService.h"
#include "world/Country.h"
#include "world/NeighbourService.h"
#include "world/WorldService.h"

namespace graft {

void WorldEventBase::Setup(std::shared_ptr<const WorldEventSpecification> specification) {
  worldEventSpecification = std::move(specification);
}

// Returns null before Setup has stored a specification, which is why the kinds test the result
// before appending. The texts are copied into a new object, so appending to them leaves the
// shared, const definition as it was.
std::unique_ptr<WorldEventPresentation> WorldEventBase::BuildPresentation() {
  if (!worldEventSpecification) return nullptr;
  auto p = std::make_unique<WorldEventPresentation>();
  p->title = Spec()->title;
  p->descriptionLeft = Spec()->descriptionLeft;
  p->pictureKey = Spec()->picture;
  p->primaryButtonText = Spec()->primaryButtonText;
  p->secondaryButtonText = Spec()->secondaryButtonText;
  return p;
}

Country* WorldEventBase::PickOneCountry(const std::vector<std::string>& names, PoliticalState state,
                                        bool excludeHQ) const {
  std::vector<Country*> candidates;
  for (const auto& name : names) {
    if (engine::IsBlank(name)) continue;
    Country* c = WorldService::GetCountry(name);
    if (!c || !c->data || c->GetMyState() != state) continue;
    if (excludeHQ && IsHQCountry(c)) continue;
    candidates.push_back(c);
  }
  // The state name is part of the ordering key, so picks for different states from one definition
  // use different keys. With no candidate left the result is null, and callers must handle that.
  const auto ordered = WorldEventService::OrderDeterministically(
      candidates, Spec(), "target-country:" + std::string(engine::EnumName(state)));
  return ordered.empty() ? nullptr : ordered.front();
}

std::vector<Country*> WorldEventBase::GetNeighbourCandidates(Country* source, bool excludeHQ,
                                                             const std::vector<PoliticalState>& allowed) const {
  std::vector<Country*> out;
  if (!source || !source->data) return out;
  std::set<std::string> seen;
  for (Country* n : NeighbourService::GetNeighbourCountries(source->data->formatName)) {
    // A neighbour is marked as seen by format name, so one listed twice is added once.
    if (!n || !n->data || !seen.insert(n->data->formatName).second) continue;
    if (excludeHQ && IsHQCountry(n)) continue;
    if (std::find(allowed.begin(), allowed.end(), n->GetMyState()) == allowed.end()) continue;
    out.push_back(n);
  }
  // Sorting by display name makes the order independent of the neighbour list; equal names keep
  // their relative order.
  std::stable_sort(out.begin(), out.end(), [](Country* a, Country* b) { return a->data->name < b->data->name; });
  return out;
}

bool WorldEventBase::CanWorldEventConvertCountry(Country* country, PoliticalState targetState) const {
  if (!country || !country->data) return false;
  // An HQ country passes when it is already in the target state: a CORRUPTED one is refused for
  // DEMOCRATIC but accepted for CORRUPTED.
  if (!IsHQCountry(country) || country->GetMyState() == targetState) return true;
  engine::Log::Warning("Blocked world event '" + (Spec() ? Spec()->identifier : std::string()) +
                       "' from converting HQ country: " + country->data->formatName);
  return false;
}

bool WorldEventBase::IsHQCountry(const Country* country) {
  return country && country->data && country->HasHeadQuarter();
}

std::string WorldEventBase::JoinCountryNames(const std::vector<Country*>& countries) {
  std::vector<std::string> names;
  for (const Country* c : countries) {
    if (!c || !c->data) continue;
    if (std::find(names.begin(), names.end(), c->data->name) == names.end()) names.push_back(c->data->name);
  }
  if (names.empty()) return "";
  if (names.size() == 1) return names[0];
  std::string out;
  // Stops before the last name, which " and " joins afterwards.
  for (std::size_t i = 0; i + 1 < names.size(); ++i) out += (i ? ", " : "") + names[i];
  return out + " and " + names.back();
}

std::string WorldEventBase::NameOf(const Country* country) {
  return country && country->data ? country->data->name : std::string();
}

void WorldEventBase::FocusCountry(const Country* country) {
  if (country && country->data) engine::Forget(CameraService::FocusCountryLeaderAsync(country->data->formatName));
}

}  // namespace graft
