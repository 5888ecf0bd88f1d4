/*
 * Decides when a democratic leader faces an election, whether he falls, and how planting a leader
 * brings the vote forward. All of it rests on two numbers: the period M in the country record and
 * the months in power p in the leader's record. The monthly democracy step asks IsElectionDue
 * first, then ShouldElectNewLeader, then calls ElectAndNotify. The planting methods reuse the same
 * forecast and move the vote by rewriting p, leaving M alone.
 */
#include "world/ElectionService.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "leaders/WorldLeader.h"
#include "core/records/WorldLeaderConfig.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "core/records/CountryConfig.h"

namespace graft {
namespace {
// One key for all countries, so the long explanation is told once and not once per country.
constexpr const char* kElectionKey = "DemocraticReplacedThroughElection";

// The leader piece with its record on a country with a record; null otherwise.
WorldLeader* LeaderOf(Country* country) {
  if (!country || !country->data) return nullptr;
  WorldLeader* leader = country->GetMyWorldLeader();
  return leader && leader->data ? leader : nullptr;
}
}  // namespace

int ElectionService::GetRandomizedMonthsBetweenElection() {
  const int n = CountryConfig::MonthsUntilDemocraticCountryChangeLeader();
  // The upper bound is left out, hence n + 1: N = 48 draws from 38 to 48. The floor of 1 keeps a
  // small N from giving a period of 0, which would make an election due at once.
  return engine::Random::Range(std::max(1, n - 10), n + 1);
}

bool ElectionService::IsElectionDue(Country* country) {
  WorldLeader* leader = LeaderOf(country);
  if (!leader) return false;
  const int m = country->data->monthsBetweenElection;
  const int p = leader->data->monthsInPower;
  // With M = 40, an election is due at 40, not from 41 to 79, and again in each month from 80. A p
  // that jumps over M has no election until 2M.
  return p == m || p >= 2 * m;
}

// Ask once per election: at p = M each call draws anew and may answer differently.
bool ElectionService::ShouldElectNewLeader(Country* country) {
  WorldLeader* leader = LeaderOf(country);
  if (!leader) return false;
  const int m = country->data->monthsBetweenElection;
  const int p = leader->data->monthsInPower;
  if (p == m) return engine::Random::Value() > 0.5f;
  return p >= 2 * m;
}

void ElectionService::ElectAndNotify(Country* country) {
  WorldLeader* leader = LeaderOf(country);
  if (!leader) return;
  const std::string fullName = leader->GetFullName();
  const std::string coloured = ColorService::StateColoredText(country->data->name, country->GetMyState(), true);
  std::string title;
  std::string text;
  float focusTime = 0;
  std::optional<glm::vec3> focus;
  // Asked before the message goes out under the same key; afterwards it would no longer tell a
  // first election from a later one.
  if (NotificationService::HasBeenNotifiedBefore(kElectionKey)) {
    title = fullName + " Replaced!";
    text = "<b>" + fullName + "</b> leader of " + coloured + " has been replaced in an election.";
  } else {
    title = leader->GetFancyName() + " is being replaced!";
    text = "<b>" + fullName + "</b> leader of " + coloured +
           " has been replaced in an election! You see, in democratic countries they have steering elections, "
           "bwhahaha! \n\n .. anyways, replacement is good for us, they forget a little about the past and have to "
           "sort of start over.";
    focusTime = 1;
    focus = leader->transform().position();
  }
  NotificationService::BossMessage(title, text, kElectionKey, "", focusTime, focus, false, 1, true, nullptr, false,
                                   false);
  // Comes last, because the texts and the focus above are read from the outgoing leader.
  country->ReplaceLeader(leader->data->state);
}

// With M = 40, p = 30 gives 10 and p = 85 gives 0. At p = 40 it gives 40, counting this month's
// election as already held.
int ElectionService::GetMonthsUntilNextElection(Country* country) {
  WorldLeader* leader = LeaderOf(country);
  if (!leader) return 0;
  const int m = country->data->monthsBetweenElection;
  const int p = leader->data->monthsInPower;
  if (p < m) return m - p;
  return std::max(0, 2 * m - p);
}

int ElectionService::GetMonthsUntilElectionAfterPlanting(Country* country, int rank) {
  const int u = GetMonthsUntilNextElection(country);
  const float x =
      std::clamp(static_cast<float>(rank) / static_cast<float>(WorldLeaderConfig::MaxRank()), 0.0f, 1.0f);
  // In floats on purpose: a rank-20 leader with 20 months to go waits 3 months, not 4.
  const float share = 0.4f - 0.25f * x;
  // With rank 0 the share is 0.4: 12 months to go give 4.8, so 5, while 30 give 12, cut to 6.
  const int v = std::clamp(static_cast<int>(std::ceil(share * static_cast<float>(u))), 1,
                           MaximumMonthsUntilElectionAfterPlanting);
  // When the election is already due, u is 0 and wins over the lower bound of 1.
  return std::min(u, v);
}

// With M = 40, p = 25 and rank 0, 15 months remain, the wait becomes 6 and p is set to 34. From p
// = 50 the target is 80, so p becomes 74. A p beyond 2M is set to exactly 2M and stays due.
void ElectionService::ShortenElectionTimeAfterPlanting(Country* country, int rank) {
  WorldLeader* leader = LeaderOf(country);
  if (!leader) return;
  // The wait must be worked out before p is overwritten, since it is derived from p.
  const int a = GetMonthsUntilElectionAfterPlanting(country, rank);
  const int m = country->data->monthsBetweenElection;
  const int next = leader->data->monthsInPower >= m ? 2 * m : m;
  leader->data->monthsInPower = std::max(0, next - a);
}

}  // namespace graft
