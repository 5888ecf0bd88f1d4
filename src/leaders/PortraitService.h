#pragma once
// Leader portraits: a leader's layered portrait object (made on first request, cached on
// the piece), detached portraits of saved records (prisoners), and the re-renders when a
// leader's state or mood changes.
//
// Every flow keeps weak handles across its awaits: a leader or parent destroyed meanwhile
// ends it with null.
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "leaders/Portrait.h"
#include "leaders/PortraitRenderService.h"

namespace engine {
class GameObject;
}

namespace graft {

class WorldLeader;
struct WorldLeaderData;

class PortraitService {
 public:
  static constexpr const char* kTemplateKey = "prefab_leaderportrait";
  // The portrait of the country's leader; null when the country has none.
  static engine::Task<std::shared_ptr<Portrait>> GetPortraitByWorldLeaderFormatName(std::string formatName);
  static engine::Task<std::shared_ptr<Portrait>> GeneratePortrait(WorldLeader* leader);
  // A portrait of a saved record filling `parent`, drawn exactly as stored.
  static engine::Task<std::shared_ptr<Portrait>> GeneratePortraitFromData(engine::GameObject* parent,
                                                                          const WorldLeaderData& worldLeaderData,
                                                                          bool hideBackground);
  // Both return at once; the re-render runs on its own.
  static void ChangeStatePortrait(WorldLeader* leader);
  static void ChangeMoodPortrait(WorldLeader* leader);
  static engine::GameObject* FindChild(engine::GameObject* root, std::string_view name);
};

}  // namespace graft
