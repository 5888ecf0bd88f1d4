#include "leaders/StatusService.h"

#include <algorithm>

#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderStatuses.h"
#include "world/Country.h"

namespace graft {
namespace {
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
  list.erase(it);
  return true;
}
}  // namespace

bool StatusService::AddStatus(WorldLeader* leader, LeaderStatuses status) {
  if (!leader || !leader->data || !AddOnce(leader->data->statuses, status)) return false;
  Refresh(leader);
  return true;
}

bool StatusService::AddStatus(Country* country, CountryStatuses status) {
  if (!country || !country->data || !AddOnce(country->data->statuses, status)) return false;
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
  if (!leader || !leader->data || !leader->data->alive) return;
  if (auto* statuses = leader->Statuses()) statuses->Refresh();
}

}  // namespace graft
