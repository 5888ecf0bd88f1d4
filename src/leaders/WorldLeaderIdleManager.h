#pragma once
// The one scheduler of the leaders' look-arounds: every few seconds of game time it offers
// each registered leader a look-around by chance and starts at most a few per check. The
// leaders keep no timers of their own. Its draws come from a generator of its own, so the
// look-arounds never move the simulation's random sequence.
#include <vector>

#include "engine/scene/Component.h"

namespace graft {

class WorldLeaderIdle;

class WorldLeaderIdleManager : public engine::Component {
 public:
  float checkInterval = 2.5f;  // game seconds
  int maxAnimationsPerTick = 2;
  float chancePerLeader = 0.15f;
  float timer = 0;

  // Registered idle components in the order they registered, each once.
  static std::vector<WorldLeaderIdle*>& Leaders();
  static void Register(WorldLeaderIdle* leader);
  static void Unregister(WorldLeaderIdle* leader);
  // Uniform in [0, 1) from the look-arounds' own generator.
  static float Draw();
  static void Reseed(int seed);

 protected:
  void Update() override;
};

}  // namespace graft
