/*
 * Changes the status lists in leader and country records and lets the icon row follow. An add or
 * remove first edits the list through AddOnce or RemoveIfHeld, and only a real change goes on to
 * Refresh, which finds the row through RowOf. The definitions are kept apart in two lazily filled
 * registries, and the query methods filter those by what the record holds.
 */
#include "leaders/StatusService.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderStatuses.h"
#include "world/Country.h"

namespace graft {
namespace {
// Keeps the list free of duplicates, and its answer tells the caller whether a refresh is due.
template <class E>
bool AddOnce(std::vector<E>& list, E status) {
  if (std::find(list.begin(), list.end(), status) != list.end()) return false;
  list.push_back(status);
  return true;
}
template <class E>
bool RemoveIfHeld(std::vector<E>& list, E status) {
  auto it = std::find(list.begin(), list.end(), status);
  if (it == list.end()) return false;
  // Erasing the first match is enough because AddOnce lets no status in twice; the others keep
  // their order.
  list.erase(it);
  return true;
}

template <class Definition>
struct Registry {
  // Owns the definitions, while the view holds plain pointers to the same objects in the same
  // order.
  std::vector<std::unique_ptr<const Definition>> owned;
  std::vector<const Definition*> view;

  template <class... Kinds>
  const std::vector<const Definition*>& Get() {
    // The kinds count only on the first call after a clear; later calls return the stored view, so
    // each registry must always be asked with the same list.
    if (owned.empty()) {
      (owned.push_back(std::make_unique<const Kinds>()), ...);
      // Runs after the fold above has created the kinds from left to right, which fixes the order
      // of the view.
      for (const auto& d : owned) view.push_back(d.get());
    }
    return view;
  }
  void Clear() {
    // The view goes first, so it never points at destroyed definitions. Pointers obtained earlier
    // must not be used after this.
    view.clear();
    owned.clear();
  }
};

struct StatusRegistries {
  Registry<CountryStatus> country;
  Registry<WorldLeaderStatus> leader;
};
engine::StaticState<StatusRegistries> g_registries;

WorldLeaderStatuses* RowOf(WorldLeader* leader) {
  // A leader who is not alive keeps his statuses in the record, but his row is no longer touched.
  if (!leader || !leader->data || !leader->data->alive) return nullptr;
  return leader->Statuses();
}
}  // namespace

bool StatusService::AddStatus(WorldLeader* leader, LeaderStatuses status) {
  if (!leader || !leader->data || !AddOnce(leader->data->statuses, status)) return false;
  Refresh(leader);
  return true;
}

bool StatusService::AddStatus(Country* country, CountryStatuses status) {
  if (!country || !country->data || !AddOnce(country->data->statuses, status)) return false;
  // The leader may be null here; RowOf absorbs that and the status stays stored.
  Refresh(country->GetMyWorldLeader());
  return true;
}

bool StatusService::RemoveStatus(WorldLeader* leader, LeaderStatuses status) {
  if (!leader || !leader->data || !RemoveIfHeld(leader->data->statuses, status)) return false;
  Refresh(leader);
  return true;
}

bool StatusService::RemoveStatus(Country* country, CountryStatuses status) {
  if (!country || !country->data || !RemoveIfHeld(country->data->statuses, status)) return false;
  Refresh(country->GetMyWorldLeader());
  return true;
}

void StatusService::Refresh(WorldLeader* leader) {
  if (auto* row = RowOf(leader)) row->Refresh();
}

void StatusService::RefreshSuperCorruptedRankNumber(WorldLeader* leader) {
  if (auto* row = RowOf(leader)) row->RefreshSuperCorruptedRankNumber();
}

const std::vector<const CountryStatus*>& StatusService::GetAllCountryStatusDefinitions() {
  // Adding a country status kind means adding it here, in the order the player reads them.
  return g_registries->country.Get<StatusAlliance, StatusLostDisciplineLocked, StatusLostPopulationLocked,
                                   StatusLowDiscipline, StatusMinerals, StatusPlantedLeader, StatusSuperDemocracy>();
}

const std::vector<const WorldLeaderStatus*>& StatusService::GetAllWorldLeaderStatusDefinitions() {
  return g_registries->leader.Get<StatusAssassinating, StatusSuperCorrupted, StatusSuspicious, StatusWanted>();
}

std::vector<const CountryStatus*> StatusService::GetCountryStatuses(const Country* country) {
  std::vector<const CountryStatus*> held;
  if (!country || !country->data) return held;
  // Walks the registry and not the held list, so the result has a fixed order whatever the order
  // in which statuses were gained.
  for (const CountryStatus* definition : GetAllCountryStatusDefinitions())
    if (country->HasStatus(definition->countryStatus)) held.push_back(definition);
  return held;
}

std::vector<const WorldLeaderStatus*> StatusService::GetWorldLeaderStatuses(const WorldLeader* leader) {
  std::vector<const WorldLeaderStatus*> held;
  if (!leader || !leader->data) return held;
  for (const WorldLeaderStatus* definition : GetAllWorldLeaderStatusDefinitions())
    if (leader->HasStatus(definition->worldLeaderStatus)) held.push_back(definition);
  return held;
}

void StatusService::InvalidateCaches() {
  g_registries->country.Clear();
  g_registries->leader.Clear();
}

}  // namespace graft
