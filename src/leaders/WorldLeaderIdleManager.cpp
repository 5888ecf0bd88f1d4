/*
 * Adds up frame time and, once checkInterval is reached, walks the registered leaders, drawing a
 * chance for each. The list and the generator are static and shared.
 */
#include "leaders/WorldLeaderIdleManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "leaders/WorldLeaderIdle.h"

namespace graft {
namespace {
struct IdleRegistry {
  std::vector<WorldLeaderIdle*> leaders;
  // The fixed seed repeats the same sequence on each start until Reseed.
  engine::SeededRandom rng{0x49444C45};
};
engine::StaticState<IdleRegistry> g_idle;
}  // namespace

std::vector<WorldLeaderIdle*>& WorldLeaderIdleManager::Leaders() { return g_idle->leaders; }

void WorldLeaderIdleManager::Register(WorldLeaderIdle* leader) {
  auto& leaders = Leaders();
  // A leader listed twice would get two chances per check.
  if (!leader || std::find(leaders.begin(), leaders.end(), leader) != leaders.end()) return;
  leaders.push_back(leader);
}

void WorldLeaderIdleManager::Unregister(WorldLeaderIdle* leader) {
  auto& leaders = Leaders();
  leaders.erase(std::remove(leaders.begin(), leaders.end(), leader), leaders.end());
}

float WorldLeaderIdleManager::Draw() { return static_cast<float>(g_idle->rng.NextDouble()); }

void WorldLeaderIdleManager::Reseed(int seed) { g_idle->rng = engine::SeededRandom(seed); }

void WorldLeaderIdleManager::Update() {
  timer += static_cast<float>(engine::Time::deltaTime());
  if (timer < checkInterval) return;
  // The overshoot is dropped: 2.6 restarts at 0, not 0.1.
  timer = 0;
  int started = 0;
  // A look-around never unregisters anyone, so the list holds still during the walk.
  for (WorldLeaderIdle* leader : Leaders()) {
    if (!leader) continue;
    if (Draw() > chancePerLeader) continue;
    // Refused offers do not count towards the limit.
    if (leader->TryPlayIdleLookAround() && ++started >= maxAnimationsPerTick) return;
  }
}

}  // namespace graft
