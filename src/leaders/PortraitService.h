#pragma once
// Leader portraits. (Stand-in until the portraits land: no portrait is made; the state and
// mood re-renders have nothing to draw.)
#include <memory>

#include "engine/async/Task.h"
#include "leaders/Portrait.h"

namespace graft {

class WorldLeader;

class PortraitService {
 public:
  static engine::Task<std::shared_ptr<Portrait>> GeneratePortrait(WorldLeader* leader);
  // Both return at once; the re-render runs on its own.
  static void ChangeStatePortrait(WorldLeader* leader);
  static void ChangeMoodPortrait(WorldLeader* leader);
};

class PortraitRenderService {
 public:
  // Chooses the leader's parts when it has none yet and loads their textures (accessories
  // only when asked) into the cache.
  static engine::Task<void> PreloadLeaderPortraitTexturesAsync(WorldLeader* leader, bool includeAccessories);
};

}  // namespace graft
